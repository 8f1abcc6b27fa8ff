/*
 * Shrinks a font until a single line of text fits a box, and draws with it. drawFittedText() sets
 * the fitted font between save() and restore(), so the painter's own font is left as it was.
 */
#include "ui/kit/fitted_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vp {

QFont fittedFont(const QFont &font, const QString &text, double width, double height)
{
    QFont fitted = font;
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text);
    const double textHeight = metrics.height();
    double scale = 1.0;
    // The scale is the smaller of the width and height ratios and never above 1. For example, text
    // 200 wide in a box 150 wide gives 0.75, so a 16 px font becomes 12 px.
    if (textWidth > width && textWidth > 0) scale = std::min(scale, width / textWidth);
    if (textHeight > height && textHeight > 0) scale = std::min(scale, height / textHeight);
    if (scale < 1.0) {
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        const double smaller = std::max(1.0, size * scale);
        if (font.pixelSize() > 0) {
            fitted.setPixelSize(std::max(1, int(smaller)));
        } else {
            fitted.setPointSizeF(smaller);
        }
    }
    return fitted;
}

void drawFittedText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                    Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(fittedFont(font, text, box.width(), box.height()));
    painter.drawText(box, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace vp
