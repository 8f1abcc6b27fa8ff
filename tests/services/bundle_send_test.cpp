// The manifests of the sends: of one programme as given, of a weekly schedule and a split screen
// built from the programmes the store holds, and what stops them.
#include "services/players/bundle_send.h"

#include "config/api_keys.h"
#include "models/playlist.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "utils/user_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using test::awaitTask;

// The fixed clock's time and every programme's update time; build times below are derived from it
// with addSecs.
const QDateTime stamp(QDate(2025, 3, 7), QTime(15, 5, 9));

// Only the id, the name and the update time are set; everything else keeps its default value.
SavedPlaylist programme(const char *id, const char *name)
{
    return SavedPlaylist{
        .localId = QString::fromLatin1(id), .name = QString::fromUtf8(name), .updatedAt = stamp};
}

// Summaries can name programmes that are never saved, such as "z" and "y", to stand for programmes
// removed from the store.
std::optional<ProgrammeSummary> zone(const char *id, const char *name)
{
    return ProgrammeSummary::named(programme(id, name));
}

// Collects the id of each entry in order, so the comparisons also check order and duplicates.
std::vector<std::string> idsOf(const Json &programs)
{
    std::vector<std::string> ids;
    for (const Json &p : programs)
        ids.push_back(p.at("id").get<std::string>());
    return ids;
}

// The message of the UserError `work` throws; empty when it throws none.
QString failureOf(const ManifestWork &work)
{
    // The built manifest is discarded. Exceptions that are not UserError propagate and fail the
    // test.
    try {
        work.build();
    } catch (const UserError &error) {
        return error.message();
    }
    return {};
}

class BundleSendTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Every test starts from three stored programmes, "c" with an empty name.
        awaitTask(store.savePlaylists(
            {programme("a", "Vitrine"), programme("b", "Menu"), programme("c", "")}));
    }

    test::MemoryPreferences preferences;
    ApiKeys keys;
    test::FixedClock clock{stamp};
    // Declared after preferences, keys and clock because members are constructed in declaration
    // order, and the store is built from all three.
    LocalStore store{preferences, keys, clock};
};

TEST_F(BundleSendTest, OneProgrammeIsSentAsGivenAndDatedWhenTheWorkWasMade)
{
    // Not stored, and changed once the work is made: the work keeps its own copy.
    SavedPlaylist draft = programme("z", "Brouillon");
    // The version comes from the time passed here (stamp plus 60 s), not from the clock, which
    // still reads stamp.
    const std::shared_ptr<const ManifestWork> work =
        BundleSend::programmeWork(draft, keys, stamp.addSecs(60));
    draft.name = QStringLiteral("Autre");
    const SendManifest sent = work->build();
    EXPECT_EQ(sent.manifest.at("name"), "Brouillon");
    EXPECT_EQ(sent.version, Playlist::newVersion(stamp.addSecs(60)));
    EXPECT_EQ(sent.manifest.at("version"), sent.version.toStdString());
}

TEST_F(BundleSendTest, AScheduleLeavesOutAProgrammeGoneAndStopsWhenNoneIsLeft)
{
    const DeviceSchedule schedule{.deviceId = QStringLiteral("d"),
                                  .programIds = {QStringLiteral("b"), QStringLiteral("a")},
                                  .defaultProgramId = QStringLiteral("b"),
                                  .updatedAt = stamp};
    const QStringList ids = {QStringLiteral("b"), QStringLiteral("a")};
    awaitTask(store.removePlaylist(QStringLiteral("a")));
    // "a" is removed before building, so only "b" is sent, and it remains the default.
    const SendManifest sent = BundleSend::scheduleWork(store, ids, schedule, keys, stamp)->build();
    EXPECT_EQ(idsOf(sent.manifest.at("programs")), (std::vector<std::string>{"b"}));
    EXPECT_EQ(sent.manifest.at("defaultProgramId"), "b");
    EXPECT_FALSE(sent.version.isEmpty());

    // With both gone nothing is left to send, and build throws a UserError instead of producing an
    // empty manifest.
    awaitTask(store.removePlaylist(QStringLiteral("b")));
    EXPECT_EQ(failureOf(*BundleSend::scheduleWork(store, ids, schedule, keys, stamp)),
              QStringLiteral("Les programmes de ce planning ne sont plus enregistrés sur cet "
                             "appareil."));
}

TEST_F(BundleSendTest, ZonesKeepTheirPlacesAndAProgrammeGoneStopsTheSend)
{
    // Empty zones keep their position with a placeholder id: the nullopt at index 1 becomes
    // "zone-1-vide". A programme used in two zones is sent twice. A missing programme stops the
    // send and is named in the message, and an empty name is shown as "Programme sans nom".
    const struct
    {
        const char *label;
        QList<std::optional<ProgrammeSummary>> zones;
        std::vector<std::string> sent;
        QString failure;
    } cases[] = {
        {"an empty zone stays empty",
         {zone("a", "Vitrine"), std::nullopt, zone("b", "Menu")},
         {"a", "zone-1-vide", "b"},
         {}},
        {"one programme in two zones", {zone("b", "Menu"), zone("b", "Menu")}, {"b", "b"}, {}},
        {"a programme gone is named",
         {zone("a", "Vitrine"), zone("z", "Ancien")},
         {},
         QStringLiteral("« Ancien » n'est plus enregistré sur cet appareil : il a sans doute été "
                        "supprimé entre-temps.")},
        {"a programme gone without a name",
         {zone("y", "")},
         {},
         QStringLiteral("« Programme sans nom » n'est plus enregistré sur cet appareil : il a sans "
                        "doute été supprimé entre-temps.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const std::shared_ptr<const ManifestWork> work =
            BundleSend::zonesWork(store, c.zones, QStringLiteral("split_v3"), keys, stamp);
        EXPECT_EQ(failureOf(*work), c.failure);
        // A failing work throws on build, so there is no manifest to inspect.
        if (!c.failure.isEmpty()) continue;
        const SendManifest sent = work->build();
        // The template name passes through to the manifest unchanged.
        EXPECT_EQ(sent.manifest.at("zones").at("template"), "split_v3");
        EXPECT_EQ(idsOf(sent.manifest.at("zones").at("programs")), c.sent);
    }
}

} // namespace
} // namespace vp
