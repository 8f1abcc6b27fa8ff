#include "services/players/bundle_send.h"

#include "config/api_keys.h"
#include "platform/clock.h"
#include "services/players/manifest_builder.h"
#include "services/storage/local_store.h"
#include "utils/user_error.h"

#include <algorithm>

namespace vp {

ManifestWork BundleSend::programmeWork(const SavedPlaylist &programme, const ApiKeys &keys,
                                       const QDateTime &now)
{
    return [programme, keys, clock = StoppedClock(now)] {
        return SendManifest::fromProgramme(ManifestBuilder::build(programme, clock), keys);
    };
}

ManifestWork BundleSend::scheduleWork(LocalStore &store, const QStringList &programmeIds,
                                      const DeviceSchedule &schedule, const ApiKeys &keys,
                                      const QDateTime &now)
{
    return [read = store.playlistsReader(programmeIds), schedule, keys, clock = StoppedClock(now)] {
        const QList<SavedPlaylist> programmes = read();
        if (programmes.isEmpty()) {
            throw UserError(QStringLiteral("Les programmes de ce planning ne sont plus "
                                           "enregistrés sur cet appareil."));
        }
        return SendManifest::fromBundle(
            ManifestBuilder::buildBundle(programmes, schedule, keys, clock));
    };
}

ManifestWork BundleSend::zonesWork(LocalStore &store,
                                   const QList<std::optional<ProgrammeSummary>> &zones,
                                   const QString &templateId, const ApiKeys &keys,
                                   const QDateTime &now)
{
    QStringList ids;
    for (const std::optional<ProgrammeSummary> &zone : zones) {
        if (zone) ids.append(zone->localId);
    }
    return [read = store.playlistsReader(ids), zones, templateId, keys, clock = StoppedClock(now)] {
        const QList<SavedPlaylist> programmes = read();
        QList<std::optional<SavedPlaylist>> played;
        for (const std::optional<ProgrammeSummary> &zone : zones) {
            if (!zone) {
                played.append(std::nullopt);
                continue;
            }
            const auto stored = std::find_if(
                programmes.cbegin(), programmes.cend(),
                [&zone](const SavedPlaylist &p) { return p.localId == zone->localId; });
            if (stored == programmes.cend()) {
                throw UserError(QStringLiteral("« ") + zone->displayName() +
                                QStringLiteral(" » n'est plus enregistré sur cet appareil : il a "
                                               "sans doute été supprimé entre-temps."));
            }
            played.append(*stored);
        }
        return SendManifest::fromBundle(
            ManifestBuilder::buildZones(played, templateId, keys, clock));
    };
}

} // namespace vp
