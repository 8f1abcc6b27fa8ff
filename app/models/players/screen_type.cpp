/*
 * Keeps the wire name and French name of each screen type in one table indexed by the enum, so a
 * new type needs a row at the same position. wireName and screenTypeLabel read that table, and
 * screenTypeFromWire scans it. The zone layouts are listed here too and are built once, on first
 * use.
 */
#include "models/players/screen_type.h"

#include <numeric>

namespace vp {

namespace {

struct ScreenTypeNames
{
    const char16_t *wire;
    const char16_t *label;
};

// Indexed by ScreenType.
constexpr std::array<ScreenTypeNames, allScreenTypes.size()> screenTypeNames = {{
    {u"landscape", u"Paysage"},
    {u"portrait", u"Portrait"},
    {u"round", u"Rond"},
    {u"banner_horizontal", u"Bandeau horizontal"},
    {u"banner_vertical", u"Bandeau vertical"},
    {u"double_face", u"Double face"},
}};

const ScreenTypeNames &namesOf(ScreenType type)
{
    return screenTypeNames.at(static_cast<std::size_t>(type));
}

} // namespace

QString wireName(ScreenType type)
{
    return QString::fromUtf16(namesOf(type).wire);
}

std::optional<ScreenType> screenTypeFromWire(const std::optional<QString> &wire)
{
    if (!wire) return std::nullopt;
    for (const ScreenType type : allScreenTypes) {
        // The comparison is case-sensitive: "Round" or " round" gives none.
        if (*wire == QStringView(namesOf(type).wire)) return type;
    }
    return std::nullopt;
}

QString screenTypeLabel(ScreenType type)
{
    return QString::fromUtf16(namesOf(type).label);
}

int ZoneTemplateOption::zoneCount() const
{
    // Sums the rows: quad's {2, 2} gives 4 and split_h3's {1, 1, 1} gives 3.
    return std::accumulate(rows.begin(), rows.end(), 0);
}

std::span<const ZoneTemplateOption> zoneTemplateOptions()
{
    // A function-local static, built on the first call and kept for the program's life, so the
    // span and the pointers findZoneTemplate returns stay valid.
    static const std::array<ZoneTemplateOption, 6> options = {{
        {QStringLiteral("single"), QStringLiteral("Plein écran"), {1}},
        {QStringLiteral("split_v2"), QStringLiteral("2 zones côte à côte"), {2}},
        {QStringLiteral("split_h2"), QStringLiteral("2 zones empilées"), {1, 1}},
        {QStringLiteral("split_v3"), QStringLiteral("3 zones côte à côte"), {3}},
        {QStringLiteral("split_h3"), QStringLiteral("3 zones empilées"), {1, 1, 1}},
        {QStringLiteral("quad"), QStringLiteral("4 zones (grille)"), {2, 2}},
    }};
    return options;
}

const ZoneTemplateOption *findZoneTemplate(QStringView id)
{
    for (const ZoneTemplateOption &option : zoneTemplateOptions()) {
        // Exact comparison; the first match is returned.
        if (option.id == id) return &option;
    }
    return nullptr;
}

} // namespace vp
