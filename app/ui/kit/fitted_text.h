#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace vp {

// `font` made smaller, when needed, until `text` fits within `width` and `height` on one line;
// never larger than it is. The previews draw sample lines this way so that a long date or name
// never spills out of its box.
QFont fittedFont(const QFont &font, const QString &text, double width, double height);

// Draws `text` on one line in `box` with the font shrunk to fit it, aligned as asked.
void drawFittedText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                    Qt::Alignment alignment);

} // namespace vp
