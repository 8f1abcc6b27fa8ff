#pragma once

#include "models/players/device.h"
#include "models/saved_playlist.h"

#include <QDateTime>
#include <QString>

namespace vp {

// What the store keeps of `programme` once it reached `device` as `version` at `now`: the player
// and version it was last sent as, dated then. With `takeRoundShape` (a send from the editor), a
// programme sent to a round player is round from then on; otherwise it keeps its shape.
SavedPlaylist sentRecord(const SavedPlaylist &programme, const Device &device,
                         const QString &version, const QDateTime &now, bool takeRoundShape);

} // namespace vp
