#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace vp {

// Shapes of a player's screen. The order is the order of the type selector's tiles.
enum class ScreenType {
    landscape,
    portrait,
    round,
    bannerHorizontal,
    bannerVertical,
    doubleFace,
};

inline constexpr std::array<ScreenType, 6> allScreenTypes = {
    ScreenType::landscape,        ScreenType::portrait,       ScreenType::round,
    ScreenType::bannerHorizontal, ScreenType::bannerVertical, ScreenType::doubleFace,
};

// The text that players, their DNS-SD announcement and our stored player records use:
// "landscape", "portrait", "round", "banner_horizontal", "banner_vertical", "double_face".
QString wireName(ScreenType type);

// The type whose wire name equals `wire` exactly (case-sensitive); none for any other text and
// for no text. A stored record keeps whatever text it was given, so callers go through this.
std::optional<ScreenType> screenTypeFromWire(const std::optional<QString> &wire);

// French name of the shape shown to the user ("Paysage", "Bandeau vertical", ...).
QString screenTypeLabel(ScreenType type);

// One way of splitting a screen into zones: the number of zones of each row, top row first.
struct ZoneTemplateOption
{
    QString id;
    QString label;
    std::vector<int> rows;

    int zoneCount() const;
};

// The six layouts offered by the zone screen, in their order; "single" comes first and is the
// one selected when the screen opens.
std::span<const ZoneTemplateOption> zoneTemplateOptions();

// The layout with that identifier, or nullptr.
const ZoneTemplateOption *findZoneTemplate(QStringView id);

} // namespace vp
