/*
 * Guesses a screen type from what a player tells about itself. inferScreenType is the single rule,
 * and the two other functions feed it, one from a network announcement and one from device
 * information.
 */
#include "models/players/screen_type_inference.h"

#include <QtGlobal>

namespace vp {

namespace {

constexpr double kBannerRatio = 2.5;

bool sizeKnown(int width, int height)
{
    return width > 0 && height > 0;
}

} // namespace

std::optional<ScreenType> inferScreenType(const ScreenFacts &facts)
{
    if (const std::optional<ScreenType> named = screenTypeFromWire(facts.screenType)) return named;
    if (facts.faceCount >= 2) return ScreenType::doubleFace;
    if (!sizeKnown(facts.width, facts.height)) return std::nullopt;
    // Equal sides count as round, so a square 1080 × 1080 picture becomes round, not landscape.
    if (facts.width == facts.height) return ScreenType::round;
    const bool wide = facts.width > facts.height;
    // 1920 × 1080 gives 1.78, landscape; 3840 × 1080 gives 3.56, a horizontal banner; 1080 × 2700
    // gives exactly 2.5, a vertical banner.
    const double ratio =
        static_cast<double>(qMax(facts.width, facts.height)) / qMin(facts.width, facts.height);
    if (ratio >= kBannerRatio) {
        return wide ? ScreenType::bannerHorizontal : ScreenType::bannerVertical;
    }
    return wide ? ScreenType::landscape : ScreenType::portrait;
}

std::optional<ScreenType> announcedScreenType(const std::optional<DiscoveredDevice> &announced)
{
    if (!announced) return std::nullopt;
    // Without a size, faceCount is not looked at, whereas inferScreenType alone would call two
    // faces a double face.
    if (!sizeKnown(announced->width, announced->height)) {
        return screenTypeFromWire(announced->screenType);
    }
    return inferScreenType(
        {announced->screenType, announced->width, announced->height, announced->faceCount});
}

ScreenType screenTypeFromInfo(const DeviceInfo &info)
{
    return inferScreenType({info.screenType, info.width, info.height, info.faceCount})
        .value_or(ScreenType::landscape);
}

} // namespace vp
