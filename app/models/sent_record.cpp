/*
 * Builds the record the store keeps after a send, as a copy of the programme dated `now` and
 * stamped with the device's id and the version.
 */
#include "models/sent_record.h"

namespace vp {

SavedPlaylist sentRecord(const SavedPlaylist &programme, const Device &device,
                         const QString &version, const QDateTime &now, bool takeRoundShape)
{
    // Roundness only ever turns on: a programme already round stays round, even when it is sent to
    // a flat player or without takeRoundShape.
    const bool round =
        programme.roundScreen || (takeRoundShape && device.screenType == ScreenType::round);
    return programme.copyWith({
        .updatedAt = PreciseDateTime(now),
        .lastSentToDeviceId = device.id,
        .lastSentVersion = version,
        .roundScreen = round,
    });
}

} // namespace vp
