#pragma once

#include "models/players/device_schedule.h"
#include "models/programme_summary.h"
#include "models/saved_playlist.h"
#include "services/players/send_manifest.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vp {

struct ApiKeys;
class LocalStore;

// The manifests of the sends to a player: of one programme, and of several stored programmes at
// once, a weekly schedule or a split screen. The work of one attempt runs on the worker of the
// send and builds the manifest, dated `now`; for several programmes, it reads them as the store
// has them when it runs, through the store's reader taken when the work is made, which holds
// nothing of the store. It holds copies of what it is given, so the caller may change them, and
// the store may be gone, meanwhile.
class BundleSend
{
  public:
    // `programme` as it is given, not as the store has it: the one being edited is sent as the
    // user sees it.
    static std::shared_ptr<const ManifestWork>
    programmeWork(const SavedPlaylist &programme, const ApiKeys &keys, const QDateTime &now);

    // `schedule` with its programmes `programmeIds`, in that order. A programme deleted meanwhile
    // is left out; the work fails with a UserError when none is left.
    static std::shared_ptr<const ManifestWork>
    scheduleWork(LocalStore &store, const QStringList &programmeIds, const DeviceSchedule &schedule,
                 const ApiKeys &keys, const QDateTime &now);

    // The layout `templateId` with a programme per zone, none leaving the zone empty. A zone is
    // never left black in place of a programme deleted meanwhile: the work fails with a
    // UserError naming the first one gone.
    static std::shared_ptr<const ManifestWork>
    zonesWork(LocalStore &store, const QList<std::optional<ProgrammeSummary>> &zones,
              const QString &templateId, const ApiKeys &keys, const QDateTime &now);
};

} // namespace vp
