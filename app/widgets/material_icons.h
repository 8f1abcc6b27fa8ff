#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace vp {

// The embedded Material Icons font. Icons are written by name ("tv", "north_east"): the font
// turns each name into its glyph through a ligature, so texts such as "tv" render as the icon.
QString materialIconFamily();

// The icon font at `pixelSize` pixels (the glyph fills a square of that side).
QFont materialIconFont(qreal pixelSize);

// A label that shows one icon in `color`, sized to the glyph's square.
QLabel *makeIconLabel(const QString &name, qreal pixelSize, const QColor &color,
                      QWidget *parent = nullptr);

// The icon as a QIcon for buttons and tabs, drawn at `pixelSize` in `color`.
QIcon materialIcon(const QString &name, const QColor &color, int pixelSize = 24);

} // namespace vp
