/*
 * Gives the French texts and the orientation needs of each screen type and orientation mode, each
 * through a switch with a case for every enumerator.
 */
#include "models/players/screen_type_info.h"

namespace vp {

QString screenTypeDescription(ScreenType type)
{
    switch (type) {
    case ScreenType::landscape:
        return QStringLiteral("16:9, plus large que haut");
    case ScreenType::portrait:
        return QStringLiteral("9:16, plus haut que large");
    case ScreenType::round:
        return QStringLiteral("Écran circulaire (image carrée)");
    case ScreenType::bannerHorizontal:
        return QStringLiteral("Très large et peu haut");
    case ScreenType::bannerVertical:
        return QStringLiteral("Très haut et étroit (ex. 1080 × 3840)");
    case ScreenType::doubleFace:
        return QStringLiteral("2 écrans dos à dos, un programme par face");
    }
    // Reached only with a value outside the enumerators, which gives empty text.
    return {};
}

std::optional<ScreenOrientationMode> requiredOrientation(ScreenType type)
{
    switch (type) {
    case ScreenType::landscape:
    case ScreenType::bannerHorizontal:
        return ScreenOrientationMode::landscape;
    case ScreenType::portrait:
    case ScreenType::bannerVertical:
    case ScreenType::doubleFace:
        // A double face counts as portrait, so orientationChangeFor asks a player showing
        // landscape to turn when it is given this type.
        return ScreenOrientationMode::portrait;
    case ScreenType::round:
        // A round screen shows a square picture and needs neither orientation, so
        // orientationChangeFor never asks for a change for it.
        break;
    }
    return std::nullopt;
}

QString orientationWord(ScreenOrientationMode mode)
{
    switch (mode) {
    case ScreenOrientationMode::portrait:
        return QStringLiteral("portrait");
    case ScreenOrientationMode::landscape:
        return QStringLiteral("paysage");
    case ScreenOrientationMode::automatic:
        break;
    }
    // Automatic ends here, as does any value outside the enumerators; both give "auto".
    return QStringLiteral("auto");
}

} // namespace vp
