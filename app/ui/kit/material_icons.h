#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QPainter;
class QRectF;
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

// The embedded Material Design Icons font, written by code point. It brings the outlined glyphs
// that the Material Icons font lacks.
QString materialDesignIconFamily();

// One glyph of either icon font. `solid` fills every contour of the glyph: the filled form of an
// outlined drawing (a screen frame becomes a lit screen) where neither font has one.
struct IconGlyph
{
    QString family;
    QString text;
    bool solid = false;

    friend bool operator==(const IconGlyph &, const IconGlyph &) = default;
};

// A Material Icons glyph by ligature name ("tv").
IconGlyph materialGlyph(const QString &name, bool solid = false);
// A Material Design Icons glyph by code point (0xF40B, "play-box-outline").
IconGlyph materialDesignGlyph(char32_t codePoint, bool solid = false);

// Draws `glyph` centred in `box`, its em square `box`'s height.
void drawIconGlyph(QPainter &painter, const QRectF &box, const IconGlyph &glyph,
                   const QColor &color);

} // namespace vp
