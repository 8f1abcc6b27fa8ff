/*
 * Builds the program's single light colour scheme once from the seed colour and maps its roles
 * onto a Qt palette. appColorScheme() keeps the scheme in a function-local static, so every caller
 * shares one instance. appPalette() reads that scheme and fills a fresh QPalette on each call. It
 * sets all colour groups alike first, then overrides the disabled ink and highlight.
 */
#include "widgets/app_theme.h"

namespace vp {

const ColorScheme &appColorScheme()
{
    // Built on the first call; C++ initialises a function-local static once, and the returned
    // reference stays valid until the program exits.
    static const ColorScheme scheme = ColorScheme::lightFromSeed(QColor::fromRgba(kSeedColor));
    return scheme;
}

QPalette appPalette()
{
    const ColorScheme &s = appColorScheme();
    QPalette palette;
    // Writes into the All group so active, inactive and disabled start identical; the Disabled
    // overrides further down must come after these calls or they would be overwritten.
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(QPalette::All, role, color);
    };
    setAll(QPalette::Window, s.surface);
    setAll(QPalette::WindowText, s.onSurface);
    setAll(QPalette::Base, s.surfaceContainerLowest);
    setAll(QPalette::AlternateBase, s.surfaceContainerLow);
    setAll(QPalette::ToolTipBase, s.inverseSurface);
    setAll(QPalette::ToolTipText, s.inverseOnSurface);
    setAll(QPalette::PlaceholderText, s.onSurfaceVariant);
    setAll(QPalette::Text, s.onSurface);
    setAll(QPalette::Button, s.surfaceContainer);
    setAll(QPalette::ButtonText, s.onSurface);
    setAll(QPalette::BrightText, s.onPrimary);
    setAll(QPalette::Light, s.surfaceContainerLowest);
    setAll(QPalette::Midlight, s.surfaceContainerLow);
    setAll(QPalette::Mid, s.outlineVariant);
    setAll(QPalette::Dark, s.outline);
    setAll(QPalette::Shadow, QColor(0, 0, 0));
    setAll(QPalette::Highlight, s.primary);
    setAll(QPalette::HighlightedText, s.onPrimary);
    setAll(QPalette::Link, s.primary);
    setAll(QPalette::LinkVisited, s.tertiary);

    // Disabled controls: the Material 38 % ink over the same surfaces.
    QColor disabledInk = s.onSurface;
    disabledInk.setAlphaF(0.38f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::PlaceholderText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, disabledInk);
    }
    QColor disabledHighlight = s.onSurface;
    disabledHighlight.setAlphaF(0.12f);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledHighlight);
    return palette;
}

} // namespace vp
