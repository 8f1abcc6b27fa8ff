/*
 * Maps orientation modes to and from the text players use, through one table indexed by the enum's
 * value. Reading compares the text with each entry in turn.
 */
#include "models/players/screen_orientation_mode.h"

namespace vp {

namespace {

// Indexed by ScreenOrientationMode.
constexpr std::array<const char16_t *, allScreenOrientationModes.size()> wireNames = {
    u"auto",
    u"portrait",
    u"landscape",
};

} // namespace

QString wireName(ScreenOrientationMode mode)
{
    // at() throws std::out_of_range for a value outside the three enumerators instead of reading
    // past the table.
    return QString::fromUtf16(wireNames.at(static_cast<std::size_t>(mode)));
}

std::optional<ScreenOrientationMode> orientationModeFromWire(QStringView wire)
{
    for (const ScreenOrientationMode mode : allScreenOrientationModes) {
        if (wire == QStringView(wireNames[static_cast<std::size_t>(mode)])) return mode;
    }
    return std::nullopt;
}

} // namespace vp
