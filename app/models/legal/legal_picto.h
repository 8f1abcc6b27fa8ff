#pragma once

#include <QString>

#include <span>

namespace vp {

// A pictogram a rubric can show: its glyph key, French name and colour name in the palette.
struct LegalPictoEntry
{
    const char *id;
    const char *label; // UTF-8
    const char *colorName;

    QString idText() const { return QString::fromLatin1(id); }
    QString labelText() const { return QString::fromUtf8(label); }
};

// A named colour of the rubrics' palette ("#" and six upper-case hexadecimal digits).
struct LegalPaletteColor
{
    const char *name;
    const char *color;
};

// The pictogram catalogue of the legal board's rubrics and the suggestion of one from a name.
struct LegalPicto
{
    // The 30 pictograms in the order they are offered.
    static std::span<const LegalPictoEntry> all();
    // The ten colours in the order they are offered; "marine" is also the colour of a rubric that
    // has none.
    static std::span<const LegalPaletteColor> palette();
    // The colour of a palette name; empty for a name that is not in the palette.
    static QString color(const char *name);
    // Lower case with the French accented letters folded to their base letter; every other
    // character is kept as it is.
    static QString plain(const QString &text);
    // The pictogram of the first keyword found in the folded name; none for a blank name or when
    // no keyword is found.
    static const LegalPictoEntry *suggest(const QString &name);
    // Exact, case-sensitive lookup; none when no pictogram has that id.
    static const LegalPictoEntry *byId(const QString &id);
};

} // namespace vp
