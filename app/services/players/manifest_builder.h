#pragma once

#include "models/players/device_schedule.h"
#include "models/saved_playlist.h"
#include "platform/clock.h"
#include "services/players/bundle_build_result.h"
#include "services/players/manifest_build_error.h"
#include "services/players/manifest_build_result.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// Turns programmes kept on this computer into what a player receives: every local file gets a
// name on the player, items are rewritten to use those names, and the overlay is added. Reads
// no file and talks to no player.
//
// Within one call, a local path gets one name and one upload however many items (or programmes)
// use it. Names of files travelling with modules ("_legalFiles") are kept as they stand; the
// names made here ("media_N", "meeting_bg_N", "logo_N") step aside from them, so two different
// files never share a name on the player.
//
// Every operation throws ManifestBuildError, before building anything, when a module file name
// could leave the player's media folder or break its manifest.
class ManifestBuilder
{
  public:
    static ManifestBuildResult build(const SavedPlaylist &programme, const Clock &clock);

    // Programmes in the given order with the slots of `schedule` that play one of them.
    static BundleBuildResult buildBundle(const QList<SavedPlaylist> &programmes,
                                         const DeviceSchedule &schedule, const ApiKeys &keys,
                                         const Clock &clock);

    // One entry per zone of the layout `templateId`, none for a zone left empty.
    static BundleBuildResult buildZones(const QList<std::optional<SavedPlaylist>> &zones,
                                        const QString &templateId, const ApiKeys &keys,
                                        const Clock &clock);
};

} // namespace vp
