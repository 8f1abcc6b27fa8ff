/*
 * Builds the deferred manifest jobs of a send to a player. Each factory copies what it is given
 * into an immutable ManifestWork, and the send later calls build() on it. build() is const and
 * reads only those copies, plus, for schedules and split screens, the programmes fetched through a
 * LocalStore reader at that moment. Each work freezes the clock at `now` with a StoppedClock, so
 * its manifest is dated the same however late it runs.
 */
#include "services/players/bundle_send.h"

#include "config/api_keys.h"
#include "platform/stopped_clock.h"
#include "services/players/manifest_builder.h"
#include "services/storage/local_store.h"
#include "utils/user_error.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vp {

namespace {

class ProgrammeWork final : public ManifestWork
{
  public:
    ProgrammeWork(SavedPlaylist programme, ApiKeys keys, QDateTime now)
        : m_programme(std::move(programme)), m_keys(std::move(keys)), m_clock(std::move(now))
    {}

    SendManifest build() const override
    {
        // The programme copied at creation is sent, not a fresh read from the store.
        return SendManifest::fromProgramme(ManifestBuilder::build(m_programme, m_clock), m_keys);
    }

  private:
    const SavedPlaylist m_programme;
    const ApiKeys m_keys;
    // Fixed at `now`, so the manifest's dates do not depend on when build gets to run.
    const StoppedClock m_clock;
};

class ScheduleWork final : public ManifestWork
{
  public:
    ScheduleWork(LocalStore::PlaylistsReader read, DeviceSchedule schedule, ApiKeys keys,
                 QDateTime now)
        : m_read(std::move(read)), m_schedule(std::move(schedule)), m_keys(std::move(keys)),
          m_clock(std::move(now))
    {}

    SendManifest build() const override
    {
        // Read when build runs: programmes deleted since creation are simply missing from the
        // result.
        const QList<SavedPlaylist> programmes = m_read();
        // An empty read, for example when every id was deleted, would give a schedule with nothing
        // to play, so the send stops with a message instead.
        if (programmes.isEmpty()) {
            throw UserError(QStringLiteral("Les programmes de ce planning ne sont plus "
                                           "enregistrés sur cet appareil."));
        }
        return SendManifest::fromBundle(
            ManifestBuilder::buildBundle(programmes, m_schedule, m_keys, m_clock));
    }

  private:
    const LocalStore::PlaylistsReader m_read;
    const DeviceSchedule m_schedule;
    const ApiKeys m_keys;
    const StoppedClock m_clock;
};

class ZonesWork final : public ManifestWork
{
  public:
    ZonesWork(LocalStore::PlaylistsReader read, QList<std::optional<ProgrammeSummary>> zones,
              QString templateId, ApiKeys keys, QDateTime now)
        : m_read(std::move(read)), m_zones(std::move(zones)), m_templateId(std::move(templateId)),
          m_keys(std::move(keys)), m_clock(std::move(now))
    {}

    SendManifest build() const override
    {
        const QList<SavedPlaylist> programmes = m_read();
        QList<std::optional<SavedPlaylist>> played;
        // Zones keep their positions: an empty zone is nullopt at the same index in `played`, so
        // the second zone of a three-zone layout stays the second.
        for (const std::optional<ProgrammeSummary> &zone : m_zones) {
            if (!zone) {
                played.append(std::nullopt);
                continue;
            }
            // Matched by localId; if two stored programmes share an id, the first one is used.
            const auto stored = std::find_if(
                programmes.cbegin(), programmes.cend(),
                [&zone](const SavedPlaylist &p) { return p.localId == zone->localId; });
            // A zone whose programme is gone stops the build at the first such zone instead of
            // leaving that zone empty.
            if (stored == programmes.cend()) {
                throw UserError(QStringLiteral("« ") + zone->displayName() +
                                QStringLiteral(" » n'est plus enregistré sur cet appareil : il a "
                                               "sans doute été supprimé entre-temps."));
            }
            played.append(*stored);
        }
        return SendManifest::fromBundle(
            ManifestBuilder::buildZones(played, m_templateId, m_keys, m_clock));
    }

  private:
    const LocalStore::PlaylistsReader m_read;
    const QList<std::optional<ProgrammeSummary>> m_zones;
    const QString m_templateId;
    const ApiKeys m_keys;
    const StoppedClock m_clock;
};

} // namespace

std::shared_ptr<const ManifestWork>
BundleSend::programmeWork(const SavedPlaylist &programme, const ApiKeys &keys, const QDateTime &now)
{
    return std::make_shared<const ProgrammeWork>(programme, keys, now);
}

std::shared_ptr<const ManifestWork>
BundleSend::scheduleWork(LocalStore &store, const QStringList &programmeIds,
                         const DeviceSchedule &schedule, const ApiKeys &keys, const QDateTime &now)
{
    // The reader is taken now, and ScheduleWork keeps it rather than the store.
    return std::make_shared<const ScheduleWork>(store.playlistsReader(programmeIds), schedule, keys,
                                                now);
}

std::shared_ptr<const ManifestWork>
BundleSend::zonesWork(LocalStore &store, const QList<std::optional<ProgrammeSummary>> &zones,
                      const QString &templateId, const ApiKeys &keys, const QDateTime &now)
{
    // Only filled zones are read; the reader gets their ids, duplicates included, while ZonesWork
    // keeps the full zone list to place the programmes.
    QStringList ids;
    for (const std::optional<ProgrammeSummary> &zone : zones) {
        if (zone) ids.append(zone->localId);
    }
    return std::make_shared<const ZonesWork>(store.playlistsReader(ids), zones, templateId, keys,
                                             now);
}

} // namespace vp
