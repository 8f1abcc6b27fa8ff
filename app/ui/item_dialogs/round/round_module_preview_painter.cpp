/*
 * Draws a round module's preview from a RoundModulePreview value: a filled background, an optional
 * ring, then either a brand's inner disc or a column of text lines with an optional QR square
 * below them. paintRoundModulePreview measures every line with heightOf first, then draws them top
 * to bottom with drawLine, so the whole stack is centred vertically on the disc. Each line's fit
 * mode decides how drawLine handles text wider than the column: shrink it, elide it, clip it or
 * wrap it. The brand disc shows a decoded logo, a drawn shop-front symbol when the logo reads as a
 * null image, or a single label line.
 */
#include "ui/item_dialogs/round/round_module_preview_painter.h"

#include "ui/kit/fitted_text.h"
#include "ui/kit/picture_reader.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vp {

namespace {

using Line = RoundModulePreview::Line;
using Fit = Line::Fit;
using BrandDisc = RoundModulePreview::BrandDisc;

// The QR square is this 56-pixel symbol plus a 4-pixel white border on each side, 64 pixels a side
// in all.
constexpr double kQrSymbol = 56;
constexpr double kQrMargin = 4;
constexpr double kQrRadius = 6;
constexpr double kGap = 4;

// Builds the font from the line's pixel size and numeric weight, cast straight to a QFont::Weight.
QFont fontOf(const Line &line)
{
    QFont font;
    font.setPixelSize(line.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(line.weight));
    return font;
}

double lineHeight(const Line &line)
{
    return line.pixelSize * RoundModulePreview::kLineHeight;
}

// Only a wrapping line allowed more than one line can be taller than one line box. Its text is
// laid out in a box 10000 high, and the result is rounded up to whole font heights, kept between 1
// and maxLines. Example: a text needing 2.4 font heights with maxLines 2 gives ceil 3, clamped to
// 2, so two line heights. The painter measures and draws with this same function, so the centring
// matches what is drawn.
double heightOf(const Line &line, double width)
{
    if (line.fit != Fit::wrap || line.maxLines <= 1) return lineHeight(line);
    const QFontMetricsF metrics(fontOf(line));
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 10000),
                                               Qt::AlignHCenter | Qt::TextWordWrap, line.text);
    const int lines = std::clamp(static_cast<int>(std::ceil(needed.height() / metrics.height())), 1,
                                 line.maxLines);
    return lines * lineHeight(line);
}

void drawLine(QPainter &painter, const QRectF &box, const Line &line)
{
    // The clip and opacity set below are undone by restore, so they never reach the next line.
    painter.save();
    painter.setOpacity(line.opacity);
    painter.setPen(line.color);
    const QFont font = fontOf(line);
    painter.setFont(font);
    switch (line.fit) {
    case Fit::shrink: {
        // Shrunk for the width only: the line box is 1.1 times the size, shorter than the font's
        // own height, and a short text keeps its full size.
        const double height = std::max(box.height(), QFontMetricsF(font).height());
        const QRectF tall(box.left(), box.center().y() - height / 2, box.width(), height);
        drawFittedText(painter, tall, line.text, font, Qt::AlignCenter);
        break;
    }
    case Fit::elide:
        painter.drawText(box, Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(line.text, Qt::ElideRight, box.width()));
        break;
    case Fit::oneLine: {
        // Centred while it fits; a longer line starts at the left and is cut where it ends.
        painter.setClipRect(box, Qt::IntersectClip);
        const bool fits = QFontMetricsF(font).horizontalAdvance(line.text) <= box.width();
        painter.drawText(
            box, (fits ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
            line.text);
        break;
    }
    case Fit::wrap:
        if (line.maxLines <= 1) {
            // A one-line figure slightly wider than the column ("7 512,40" in a wide font) runs
            // into the margin, inside the disc, rather than losing all but its first word.
            const QRectF wide(box.center().x() - box.width(), box.top(), 2 * box.width(),
                              box.height());
            painter.drawText(wide, Qt::AlignCenter | Qt::TextSingleLine, line.text);
            break;
        }
        // A wrapped text longer than maxLines lines is cut at the box edge, not drawn below it.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, line.text);
        break;
    }
    painter.restore();
}

// A fixed QR-like pattern: three finder squares and a sprinkle of modules.
void drawQrSymbol(QPainter &painter, const QRectF &box)
{
    // The box is split into 21 units a side, and each finder is 7 units square. Its black, white
    // and black nested squares are 7, 5 and 3 units wide, each inset by one unit.
    constexpr int kModules = 21;
    const double unit = box.width() / kModules;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const auto finder = [&](int col, int row) {
        painter.drawRect(
            QRectF(box.left() + col * unit, box.top() + row * unit, 7 * unit, 7 * unit));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(box.left() + (col + 1) * unit, box.top() + (row + 1) * unit,
                                5 * unit, 5 * unit));
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(box.left() + (col + 2) * unit, box.top() + (row + 2) * unit,
                                3 * unit, 3 * unit));
    };
    finder(0, 0);
    finder(kModules - 7, 0);
    finder(0, kModules - 7);
    for (int row = 0; row < kModules; ++row) {
        for (int col = 0; col < kModules; ++col) {
            // The skipped zone is 8 units, the finder plus one unit, so no module touches a
            // finder. Of the remaining cells, a cell is drawn only when the sum is a multiple of
            // 3. Example: row 8, col 8 gives 56+24+64=144 and is drawn; row 8, col 9 gives 155 and
            // is skipped.
            const bool inFinder = (row < 8 && col < 8) || (row < 8 && col >= kModules - 8) ||
                                  (row >= kModules - 8 && col < 8);
            if (inFinder || (row * 7 + col * 3 + row * col) % 3 != 0) continue;
            painter.drawRect(QRectF(box.left() + col * unit, box.top() + row * unit, unit, unit));
        }
    }
}

void drawShopFront(QPainter &painter, const QRectF &box, const QColor &color)
{
    QPen pen(color, 2.0);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double w = box.width();
    const double h = box.height();
    // The awning takes the 10% to 38% band of the height. The body below it is 80% wide and 55%
    // high. The door starts 20% below the awning and is 35% high, so the body and the door both
    // end at 93% of the height.
    const QRectF awning(box.left(), box.top() + h * 0.1, w, h * 0.28);
    painter.drawRect(awning);
    painter.drawRect(QRectF(box.left() + w * 0.1, awning.bottom(), w * 0.8, h * 0.55));
    painter.drawRect(QRectF(box.left() + w * 0.55, awning.bottom() + h * 0.2, w * 0.2, h * 0.35));
}

void drawBrand(QPainter &painter, const QRectF &disc, const BrandDisc &brand)
{
    // The inner disc has a fixed size, centred on the preview disc whatever the disc's own size.
    const QRectF inner(disc.center().x() - BrandDisc::kSize / 2.0,
                       disc.center().y() - BrandDisc::kSize / 2.0, BrandDisc::kSize,
                       BrandDisc::kSize);
    painter.setPen(QPen(brand.outline, 1.0));
    painter.setBrush(brand.fill);
    painter.drawEllipse(inner);
    const QRectF content = inner.adjusted(BrandDisc::kMargin, BrandDisc::kMargin,
                                          -BrandDisc::kMargin, -BrandDisc::kMargin);
    if (!brand.logoPath.isEmpty()) {
        // The logo is requested at the size it will cover in device pixels, after the painter's
        // transform and the screen's pixel ratio. This keeps it sharp on scaled or high-density
        // displays.
        const QSizeF shown = painter.combinedTransform().mapRect(content).size() *
                             painter.device()->devicePixelRatioF();
        const std::optional<QImage> read =
            PictureReader::shared().picture(brand.logoPath, shown.toSize(), PictureShape::inside);
        // The disc stays plain while the logo is decoded; the preview is drawn again then.
        if (!read) return;
        const QImage &logo = *read;
        // A logo that is read but is null is replaced by the shop-front symbol in the brand's
        // symbol colour.
        if (logo.isNull()) {
            const double side = BrandDisc::kSymbolSize;
            drawShopFront(
                painter,
                QRectF(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side),
                brand.symbol);
            return;
        }
        // The logo is fitted inside the content square keeping its aspect ratio, then centred, so
        // a wide logo leaves bands above and below.
        const QSizeF fitted = QSizeF(logo.size()).scaled(content.size(), Qt::KeepAspectRatio);
        const QRectF target(content.center().x() - fitted.width() / 2,
                            content.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, logo);
        return;
    }
    // With neither a logo path nor a label, only the inner disc is drawn.
    if (brand.label) {
        const double height = heightOf(*brand.label, content.width());
        drawLine(painter,
                 QRectF(content.left(), content.center().y() - height / 2, content.width(), height),
                 *brand.label);
    }
}

} // namespace

void paintRoundModulePreview(QPainter &painter, const QRectF &disc,
                             const RoundModulePreview &preview)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(disc, preview.background);
    // The ellipse is inset by half the pen width, so the whole stroke stays inside the disc.
    // Example: a 6-pixel edge is drawn on an ellipse inset by 3.
    if (preview.edge && preview.edgeWidth > 0) {
        const double half = preview.edgeWidth / 2.0;
        painter.setPen(QPen(*preview.edge, preview.edgeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(half, half, -half, -half));
    }
    // A brand preview ignores the lines and the QR code. restore must come before this early
    // return to keep the painter balanced.
    if (preview.brand) {
        drawBrand(painter, disc, *preview.brand);
        painter.restore();
        return;
    }

    const QRectF column = disc.adjusted(RoundModulePreview::kMargin, RoundModulePreview::kMargin,
                                        -RoundModulePreview::kMargin, -RoundModulePreview::kMargin);
    const double qrSide = kQrSymbol + 2 * kQrMargin;
    double total = 0;
    for (const Line &line : preview.lines)
        total += heightOf(line, column.width());
    if (preview.qrCode) total += kGap + qrSide;

    // The stack of lines plus any gap and QR square is centred on the column's middle.
    double y = column.center().y() - total / 2;
    for (const Line &line : preview.lines) {
        const double height = heightOf(line, column.width());
        drawLine(painter, QRectF(column.left(), y, column.width(), height), line);
        y += height;
    }
    if (preview.qrCode) {
        y += kGap;
        const QRectF square(column.center().x() - qrSide / 2, y, qrSide, qrSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(square, kQrRadius, kQrRadius);
        drawQrSymbol(painter, square.adjusted(kQrMargin, kQrMargin, -kQrMargin, -kQrMargin));
    }
    painter.restore();
}

} // namespace vp
