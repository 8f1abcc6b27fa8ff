/*
 * Builds the sample preview for a day information form. The theme picks a palette, and a custom
 * background replaces the palette's background colour. A fixed heading and today's date in French
 * come first, then one sample line for each ticked block that has one.
 */
#include "models/modules/day_info_preview.h"

#include "models/modules/day_info_form.h"
#include "utils/french_dates.h"

namespace vp {

namespace {

constexpr int kBold = 700;
constexpr int kExtraBold = 800;

struct Palette
{
    QColor background;
    QColor start;
    QColor text;
    QColor accent;
    QColor fete;
};

Palette paletteOf(const DayInfoForm &form)
{
    Palette palette =
        form.isNavy()
            ? Palette{QColor(0x0B, 0x1C, 0x30), QColor(0x24, 0x47, 0x6E), QColor(Qt::white),
                      QColor(0xF6, 0xC4, 0x53), QColor(0xF6, 0xC4, 0x53)}
            : Palette{QColor(0xF6, 0xE7, 0xCF), QColor(0xFF, 0xF8, 0xEC), QColor(0x3A, 0x2A, 0x14),
                      QColor(0xB0, 0x7A, 0x2A), QColor(0xB0, 0x47, 0x2A)};
    // Only the gradient's end takes the custom colour; `start` keeps the theme's colour.
    if (form.customBg) palette.background = form.bg;
    return palette;
}

} // namespace

DayInfoPreview DayInfoPreview::describe(const DayInfoForm &form, const QDate &today)
{
    const Palette palette = paletteOf(form);
    DayInfoPreview preview;
    preview.round = form.round;
    preview.start = palette.start;
    preview.end = palette.background;
    // The fields follow Line's order (text, colour, pixel size, weight, italic, letter spacing),
    // so this heading alone gets a spacing of 2.
    preview.lines.append({QStringLiteral("AUJOURD'HUI"), palette.accent, 9, kExtraBold, false, 2});
    preview.lines.append({frenchLongDate(today), palette.text, 16, kExtraBold});
    if (form.fete) preview.lines.append({QStringLiteral("Fête du jour"), palette.fete, 13, kBold});
    // The on-this-day block gets no sample line, in either shape.
    if (form.quote) {
        preview.lines.append({QStringLiteral("« Une citation… »"), palette.text, 11, 400, true});
    }
    // On the circle the anecdote only takes the quote's place.
    if (form.fact && !(form.round && form.quote)) {
        preview.lines.append({QStringLiteral("Le saviez-vous ?"), palette.accent, 10, kBold});
    }
    return preview;
}

} // namespace vp
