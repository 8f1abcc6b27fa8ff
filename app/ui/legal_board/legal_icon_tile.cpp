/*
 * Draws a rubric's rounded square tile, clipped to its shape. The ground is filled according to
 * `iconBg`. On it goes the customer's picture, decoded by the shared `PictureReader` at the drawn
 * size in device pixels, or else a white pictogram or the name's initial. `paint` is static, so
 * the folder header draws tiles without a widget, while `LegalIconTile` and `LegalRubricIcon` wrap
 * it as widgets. `LegalRubricIcon` builds its `Look` from a rubric and the board's list of file
 * names and local paths. `repaintWhenDecoded` ties the reader's ready signal to repaints of the
 * widget that holds the look.
 */
#include "ui/legal_board/legal_icon_tile.h"

#include "services/storage/media_store.h"
#include "ui/kit/picture_reader.h"
#include "ui/legal_board/picto_glyph.h"
#include "utils/color_hex.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vp {

namespace {

QColor lightened(const QColor &color)
{
    // Lightness is raised by 0.12 and capped at 1. For example, 0.35 becomes 0.47. This lighter
    // shade starts the gradient at the top-left corner.
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                            std::min(1.0f, hsl.lightnessF() + 0.12f), hsl.alphaF());
}

// `size` scaled to fit inside `box` (or to cover it), centred on it.
QRectF placed(const QSizeF &size, const QRectF &box, Qt::AspectRatioMode mode)
{
    // For example, a 100 × 50 size in a 30 × 30 box gives 30 × 15 when fitting inside, or 60 × 30
    // when covering, before centring.
    const QSizeF scaled = size.scaled(box.size(), mode);
    QRectF rect(QPointF(), scaled);
    rect.moveCenter(box.center());
    return rect;
}

} // namespace

QColor legalDefaultRubricColor()
{
    return QColor(0x2C, 0x5D, 0x8A);
}

LegalIconTile::LegalIconTile(Look look, int size, QWidget *parent)
    : QWidget(parent), m_look(std::move(look))
{
    setFixedSize(size, size);
    repaintWhenDecoded(this, m_look);
}

void LegalIconTile::repaintWhenDecoded(QWidget *widget, const Look &look)
{
    connect(&PictureReader::shared(), &PictureReader::ready, widget,
            [widget, &look](const QString &path) {
                if (look.imagePath == path) widget->update();
            });
}

void LegalIconTile::setLook(Look look)
{
    m_look = std::move(look);
    update();
}

LegalIconTile::Shown LegalIconTile::shownFor(const Look &look)
{
    // The image is chosen only when a path is set and `MediaStore` has the file; otherwise the
    // choice falls to the pictogram, then to the initial.
    if (look.imagePath && MediaStore::hasFile(*look.imagePath)) return Shown::image;
    return PictoGlyph::has(look.picto) ? Shown::picto : Shown::initial;
}

QString LegalIconTile::initialOf(const QString &name)
{
    if (name.isEmpty()) return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // Moving from the start to the next grapheme boundary gives the length of the first visible
    // character. For example, an "e" followed by a combining accent has length 2 and becomes "É".
    // A failure gives −1, which falls back to one code unit.
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

void LegalIconTile::paint(QPainter &painter, const QRectF &box, const Look &look)
{
    const qreal size = std::min(box.width(), box.height());
    QPainterPath tile;
    // The corner radius is 28% of the shorter side, for example 8.4 px for a 30 px tile.
    tile.addRoundedRect(box, 0.28 * size, 0.28 * size);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, lightened(look.color));
    gradient.setColorAt(1, look.color);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(tile);
    const qreal inset = 0.12 * size;
    const bool white = look.iconBg == QLatin1String("white");
    const bool bare = look.iconBg == QLatin1String("none");
    // The picture is read at the size it is drawn, in device pixels, once for that size.
    const QRectF frame = bare ? box : box.adjusted(inset, inset, -inset, -inset);
    // On a 2× screen, the 22.8 px frame is requested as 46 × 46 pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // An empty optional means the picture is still being decoded, and a null image means it could
    // not be read. A look that shows no image gets a null image, so it takes the
    // pictogram-or-initial branch below.
    const std::optional<QImage> image =
        shownFor(look) == Shown::image
            ? PictureReader::shared().picture(*look.imagePath, (frame.size() * ratio).toSize(),
                                              bare ? PictureShape::cover : PictureShape::inside)
            : std::optional(QImage());
    // The ground is drawn while the picture is pending or once it has been read. A null image
    // means nothing to show, so the tile falls back to pictogram or initial.
    if (!image || !image->isNull()) {
        if (white)
            painter.fillPath(tile, Qt::white);
        else if (!bare)
            painter.fillPath(tile, gradient);
        // While the picture is being decoded, the tile's ground alone.
        if (image) {
            const auto mode = bare ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
            painter.drawImage(placed(image->size(), frame, mode), *image, QRectF(image->rect()));
        }
        if (white) {
            // The clip is lifted so that the 1 px border is not cut in half by the tile's own
            // edge.
            painter.setClipping(false);
            painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
            painter.drawPath(tile);
        }
    } else {
        painter.fillPath(tile, gradient);
        // Without a picture, or with one that cannot be read (a damaged file), the pictogram
        // when the table holds it, else the initial.
        if (PictoGlyph::has(look.picto)) {
            QRectF glyph(0, 0, 0.64 * size, 0.64 * size);
            glyph.moveCenter(box.center());
            PictoGlyph::paint(painter, glyph, PictoGlyph::shapes(*look.picto), Qt::white);
        } else {
            QFont font = painter.font();
            // The letter is 45% of the side, at least 1 px. For example, a 30 px tile gives 13.5,
            // rounded to 14.
            font.setPixelSize(std::max(1, qRound(0.45 * size)));
            font.setWeight(QFont::ExtraBold);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, initialOf(look.name));
        }
    }
    painter.restore();
}

void LegalIconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_look);
}

LegalRubricIcon::LegalRubricIcon(const LegalRubric &rubric,
                                 const QList<std::pair<QString, QString>> &files, int size,
                                 QWidget *parent)
    : LegalIconTile(lookOf(rubric, files), size, parent)
{}

LegalIconTile::Look LegalRubricIcon::lookOf(const LegalRubric &rubric,
                                            const QList<std::pair<QString, QString>> &files)
{
    return {.picto = rubric.picto,
            .imagePath = localPath(files, rubric.iconFileName),
            .iconBg = rubric.iconBg,
            .color = colorFromHex(rubric.color, legalDefaultRubricColor()),
            .name = rubric.name};
}

std::optional<QString> LegalRubricIcon::localPath(const QList<std::pair<QString, QString>> &files,
                                                  const std::optional<QString> &fileName)
{
    if (!fileName) return std::nullopt;
    for (const auto &[name, path] : files) {
        // When names repeat, the first entry wins.
        if (name == *fileName) return path;
    }
    return std::nullopt;
}

} // namespace vp
