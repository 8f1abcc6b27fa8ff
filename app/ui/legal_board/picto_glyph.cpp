/*
 * Turns the pictogram table's number lists into painter paths and draws them. shapes() builds the
 * paths of an id through glyphPath() on first request and caches them for the whole run. paint()
 * scales the paths from the 24 × 24 box into any rectangle, then fills and strokes each one in a
 * single colour. The widget keeps a pointer to the cached list and repaints only when its colour
 * changes.
 */
#include "ui/legal_board/picto_glyph.h"

#include "models/legal/legal_glyphs.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace vp {

namespace {

// Numbers that each opcode takes after it.
constexpr int kOperands[] = {2, 2, 6, 4, 0, 4, 6};

} // namespace

QPainterPath glyphPath(std::span<const double> shape)
{
    QPainterPath path;
    // Positions 0 and 1 hold the fill and stroke values that shapes() reads, so the commands start
    // at 2.
    std::size_t at = 2;
    while (at < shape.size()) {
        const double code = shape[at];
        // Read as an integer, the way the table stores it; NaN and far values end the shape.
        if (!std::isfinite(code) || code <= -1 || code >= 7) break;
        const int op = static_cast<int>(code);
        const std::size_t count = static_cast<std::size_t>(kOperands[op]);
        // The remaining count is compared without adding to `at`, so nothing can overflow; e.g. a
        // size of 5 with opcode 1 at position 2 leaves 5 − 2 − 1 = 2 operands, which is enough.
        if (shape.size() - at - 1 < count) break;
        const double *v = shape.data() + at + 1;
        switch (op) {
        case 0:
            path.moveTo(v[0], v[1]);
            break;
        case 1:
            path.lineTo(v[0], v[1]);
            break;
        case 2:
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case 3:
            path.quadTo(v[0], v[1], v[2], v[3]);
            break;
        case 4:
            path.closeSubpath();
            break;
        case 5:
            path.addEllipse(QPointF(v[0], v[1]), v[2], v[3]);
            break;
        case 6:
            path.addRoundedRect(QRectF(v[0], v[1], v[2], v[3]), v[4], v[5]);
            break;
        default:
            break;
        }
        // Skips the opcode and its operands; e.g. a cubic at position 2 moves `at` to 2 + 1 + 6 =
        // 9.
        at += 1 + count;
    }
    return path;
}

bool PictoGlyph::has(const std::optional<QString> &picto)
{
    return picto && LegalGlyphs::of(*picto) != nullptr;
}

const QList<PictoShape> &PictoGlyph::shapes(const QString &picto)
{
    // A map's entries never move, so the lists handed out stay valid for the whole run.
    static std::map<QString, QList<PictoShape>> cache;
    // A cached id returns its list without another lookup in the table.
    if (const auto found = cache.find(picto); found != cache.end()) return found->second;
    QList<PictoShape> built;
    if (const std::vector<LegalGlyphShape> *glyph = LegalGlyphs::of(picto)) {
        for (const LegalGlyphShape &shape : *glyph) {
            // A list shorter than two numbers has no fill and stroke values and is skipped.
            if (shape.size() < 2) continue;
            PictoShape made{shape[0], shape[1], glyphPath(shape)};
            // Winding fill keeps the overlapping subpaths of one shape filled, where the default
            // odd-even rule would cut overlaps out.
            made.path.setFillRule(Qt::WindingFill);
            built.append(std::move(made));
        }
    }
    // Ids the table lacks are cached too, as empty lists.
    return cache.emplace(picto, std::move(built)).first->second;
}

void PictoGlyph::paint(QPainter &painter, const QRectF &box, const QList<PictoShape> &shapes,
                       const QColor &color)
{
    if (shapes.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Maps the 24 × 24 box onto `box`, stroke widths included; e.g. a 48 px box doubles every
    // coordinate and line width.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    for (const PictoShape &shape : shapes) {
        if (shape.fill > 0) {
            QColor fill = color;
            // The shape's fill factor scales the colour's own alpha, clamped to 0..1; e.g. alpha
            // 0.8 with fill 0.5 gives 0.4.
            fill.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * shape.fill, 0.0, 1.0)));
            painter.fillPath(shape.path, fill);
        }
        if (shape.stroke > 0) {
            painter.strokePath(
                shape.path, QPen(color, shape.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    painter.restore();
}

// Keeps a pointer into the cache, whose map entries stay at a fixed address for the whole run.
PictoGlyph::PictoGlyph(const QString &picto, int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_shapes(&shapes(picto)), m_color(color)
{
    setFixedSize(size, size);
    // Mouse events go to the widget beneath instead of the glyph.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictoGlyph::setColor(const QColor &color)
{
    if (color == m_color) return;
    m_color = color;
    update();
}

void PictoGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), *m_shapes, m_color);
}

} // namespace vp
