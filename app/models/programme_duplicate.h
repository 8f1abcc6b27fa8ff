#pragma once

#include "models/saved_playlist.h"
#include "utils/uuid.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace vp {

// The copy that "Dupliquer" stores beside `original`: a programme of its own under a new id
// (from `newId`), named after it with " (copie)", changed at `now`. It plays the same items,
// each under a new id of its own, in a loop or not, with the same overlay and for the same
// screen shape; it has never been sent, and keeps the default theme.
SavedPlaylist duplicateProgramme(const SavedPlaylist &original, const QDateTime &now,
                                 const std::function<QString()> &newId = newUuid);

} // namespace vp
