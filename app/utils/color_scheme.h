#pragma once

#include <QColor>

namespace vp {

// The roles of a light Material-style colour scheme. Each colour is a tone (CIE L*, 0 black to
// 100 white) of one of five tonal palettes that share the hue of one seed colour, so every
// surface, text and accent of the program agrees with the brand colour.
struct ColorScheme
{
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor outline;
    QColor outlineVariant;
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor inversePrimary;

    // The light scheme of `seed`. Only the seed's hue and chroma matter; the tones are fixed.
    static ColorScheme lightFromSeed(const QColor &seed);

    // The colour of `hue` (degrees, CIE LCh) and `tone` (L*) with the largest chroma up to
    // `chroma` that sRGB can show.
    static QColor tone(double hue, double chroma, double tone);
};

} // namespace vp
