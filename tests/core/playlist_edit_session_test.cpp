// The programme editor's working copy without its widgets: edits of one item, batches and
// moves, what counts as unsaved, when the programme is for a round screen, and where a send goes.
#include "models/playlist_edit_session.h"
#include "models/sent_record.h"

#include "config/api_keys.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// A fixed time, so updatedAt can be compared exactly after toSaved and sentRecord.
const QDateTime kNow = QDateTime(QDate(2024, 5, 6), QTime(9, 30), Qt::UTC);

// A five-second photo; photos given the same group form one batch, which moves as a unit.
PlaylistItem photo(const QString &id, std::optional<QString> group = std::nullopt)
{
    return PlaylistItem::image({.id = id,
                                .durationSec = 5,
                                .localFilePath = u"/photos/"_s + id + u".jpg"_s,
                                .batchGroupId = std::move(group)});
}

// Without seconds the video plays in full; a stored one with seconds reads as cut.
PlaylistItem video(const QString &id, std::optional<int> seconds = std::nullopt)
{
    PlaylistItem item = PlaylistItem::video({.id = id, .localFilePath = u"/films/"_s + id});
    item.durationSec = seconds;
    return item;
}

PlaylistItem text(const QString &id)
{
    return PlaylistItem::textSlide({.id = id, .durationSec = 8, .text = u"Annonce"_s});
}

// The shape is set through its wire form, and std::nullopt leaves it unknown.
Device player(const QString &id, std::optional<QString> screenType)
{
    Device device{.id = id, .name = u"Accueil"_s, .ip = u"127.0.0.1"_s};
    device.setScreenTypeWire(screenType);
    return device;
}

// A stored programme: a photo shown whole, a batch of two photos, a cut video of 25 s, a video
// played in full, a text.
SavedPlaylist storedProgramme()
{
    SavedPlaylist saved;
    saved.localId = u"prog-1"_s;
    saved.name = u"Accueil"_s;
    // The cases rely on these indexes: 0 p1, 1 b1, 2 b2, 3 v1 (25 s), 4 v2 (no duration), 5 t1.
    // Six items, so 6 is one past the last.
    saved.items = {photo(u"p1"_s),     photo(u"b1"_s, u"g"_s), photo(u"b2"_s, u"g"_s),
                   video(u"v1"_s, 25), video(u"v2"_s),         text(u"t1"_s)};
    // p1 is stored as "contain", so setKeepAspect(0, false) is a real change to "cover".
    saved.items[0].fit = u"contain"_s;
    saved.updatedAt = PreciseDateTime(kNow.addDays(-1));
    // toSaved must keep these sent fields, and lastSentToDeviceId is the player
    // playerToCheckForShape reports.
    saved.lastSentToDeviceId = u"player-1"_s;
    saved.lastSentVersion = u"v7"_s;
    return saved;
}

QStringList idsOf(const QList<PlaylistItem> &items)
{
    QStringList ids;
    for (const PlaylistItem &item : items)
        ids << item.id;
    return ids;
}

class PlaylistEditSessionTest : public ::testing::Test
{
  protected:
    ApiKeys keys;
};

TEST_F(PlaylistEditSessionTest, EditsChangeOneItemOrNothing)
{
    using Edit = std::function<bool(PlaylistEditSession &)>;
    using Check = std::function<void(const PlaylistEditSession &)>;
    struct Case
    {
        const char *name;
        Edit edit;
        bool applied;
        Check check;
    };
    // Each edit reports whether it was applied; a refused one must leave the items exactly as
    // stored and nothing unsaved.
    const QList<Case> cases = {
        {"transition", [](auto &s) { return s.setTransition(0, u"slide"_s); }, true,
         [](const auto &s) { EXPECT_EQ(s.items().at(0).transition, u"slide"_s); }},
        {"keep aspect", [](auto &s) { return s.setKeepAspect(1, true); }, true,
         [](const auto &s) { EXPECT_EQ(s.items().at(1).fit, u"contain"_s); }},
        {"fill", [](auto &s) { return s.setKeepAspect(0, false); }, true,
         [](const auto &s) { EXPECT_EQ(s.items().at(0).fit, u"cover"_s); }},
        {"duration", [](auto &s) { return s.setDuration(5, 12); }, true,
         [](const auto &s) { EXPECT_EQ(s.items().at(5).durationSec, 12); }},
        {"zero duration", [](auto &s) { return s.setDuration(5, 0); }, false, nullptr},
        {"negative duration", [](auto &s) { return s.setDuration(5, -3); }, false, nullptr},
        {"no duration", [](auto &s) { return s.setDuration(5, std::nullopt); }, false, nullptr},
        {"cutting a video played in full", [](auto &s) { return s.setTrimmed(4, true); }, true,
         [](const auto &s) {
             // Cutting a video that had no duration gives it 10 s.
             EXPECT_EQ(s.items().at(4).durationSec, 10);
             EXPECT_TRUE(s.isTrimmed(u"v2"_s));
         }},
        {"cutting a video that came with a duration keeps it",
         [](auto &s) {
             // The added video lands at index 6, after the six stored items.
             s.addItems({video(u"v3"_s, 30)});
             return s.setTrimmed(6, true);
         },
         true, [](const auto &s) { EXPECT_EQ(s.items().at(6).durationSec, 30); }},
        {"playing in full", [](auto &s) { return s.setTrimmed(3, false); }, true,
         [](const auto &s) {
             EXPECT_EQ(s.items().at(3).durationSec, std::nullopt);
             EXPECT_FALSE(s.isTrimmed(u"v1"_s));
         }},
        {"replacing the item still there",
         [](auto &s) { return s.replaceItem(5, u"t1"_s, text(u"t9"_s)); }, true,
         [](const auto &s) { EXPECT_EQ(s.items().at(5).id, u"t9"_s); }},
        {"replacing an item moved since",
         [](auto &s) { return s.replaceItem(4, u"t1"_s, text(u"t9"_s)); }, false, nullptr},
        {"removing an item", [](auto &s) { return s.removeItem(0); }, true,
         [](const auto &s) {
             EXPECT_EQ(idsOf(s.items()),
                       QStringList({u"b1"_s, u"b2"_s, u"v1"_s, u"v2"_s, u"t1"_s}));
         }},
        {"removing a batch", [](auto &s) { return s.removeItems(1, 2); }, true,
         [](const auto &s) {
             EXPECT_EQ(idsOf(s.items()), QStringList({u"p1"_s, u"v1"_s, u"v2"_s, u"t1"_s}));
         }},
        {"removing past the end", [](auto &s) { return s.removeItems(5, 2); }, false, nullptr},
        {"removing nothing", [](auto &s) { return s.removeItems(1, 0); }, false, nullptr},
        {"item before the first", [](auto &s) { return s.setTransition(-1, u"fade"_s); }, false,
         nullptr},
        {"item after the last", [](auto &s) { return s.setTrimmed(6, true); }, false, nullptr},
        {"removing after the last", [](auto &s) { return s.removeItem(6); }, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case, so no edit leaks into the next.
        PlaylistEditSession session(keys, storedProgramme(), std::nullopt);
        EXPECT_EQ(c.edit(session), c.applied);
        EXPECT_EQ(session.hasUnsavedChanges(), c.applied);
        if (c.check) c.check(session);
        if (!c.applied) {
            EXPECT_EQ(session.items(), storedProgramme().items);
        }
        // An item keeps its stamp while it stays as it was; one changed or new gets a stamp of
        // its own.
        const PlaylistEditSession before(keys, storedProgramme(), std::nullopt);
        QSet<quint64> stamps;
        for (int i = 0; i < session.items().size(); ++i) {
            const PlaylistItem &item = session.items().at(i);
            const qsizetype was = idsOf(before.items()).indexOf(item.id);
            // An item counts as unchanged when an item with its id was there before and is equal
            // to it; any other item must differ from every opening stamp.
            if (was >= 0 && before.items().at(was) == item) {
                EXPECT_EQ(session.itemStamp(i), before.itemStamp(int(was))) << i;
            } else {
                for (int k = 0; k < before.items().size(); ++k)
                    EXPECT_NE(session.itemStamp(i), before.itemStamp(k)) << i;
            }
            stamps.insert(session.itemStamp(i));
        }
        // As many distinct stamps as items, so no two items share one.
        EXPECT_EQ(stamps.size(), session.items().size());
    }
}

TEST_F(PlaylistEditSessionTest, VideosPlayInFullUntilCut)
{
    PlaylistEditSession session(keys, storedProgramme(), std::nullopt);
    // Stored: cut when it has a duration.
    EXPECT_TRUE(session.isTrimmed(u"v1"_s));
    EXPECT_FALSE(session.isTrimmed(u"v2"_s));
    // Added: in full, whatever duration it came with.
    session.addItems({video(u"v3"_s, 30), photo(u"p2"_s)});
    EXPECT_FALSE(session.isTrimmed(u"v3"_s));
    EXPECT_EQ(idsOf(session.items()).mid(6), QStringList({u"v3"_s, u"p2"_s}));
}

TEST_F(PlaylistEditSessionTest, MovesCarryBatchesWhole)
{
    PlaylistEditSession session(keys, storedProgramme(), std::nullopt);
    QHash<QString, quint64> stamps;
    for (int i = 0; i < session.items().size(); ++i)
        stamps.insert(session.items().at(i).id, session.itemStamp(i));
    // The items keep their stamps wherever they go.
    const auto expectStampsFollow = [&] {
        for (int i = 0; i < session.items().size(); ++i)
            EXPECT_EQ(session.itemStamp(i), stamps.value(session.items().at(i).id)) << i;
    };
    // Moving b1 up one row carries b2 with it, since both are in batch "g": b1, b2, p1.
    session.moveRow(1, -1);
    EXPECT_EQ(idsOf(session.items()).mid(0, 3), QStringList({u"b1"_s, u"b2"_s, u"p1"_s}));
    expectStampsFollow();
    // The batch now at row 0 ends up starting at row 4 with both of its photos, behind the other
    // four items.
    session.moveRowTo(0, 4);
    EXPECT_EQ(idsOf(session.items()),
              QStringList({u"p1"_s, u"v1"_s, u"v2"_s, u"t1"_s, u"b1"_s, u"b2"_s}));
    expectStampsFollow();
    EXPECT_TRUE(session.hasUnsavedChanges());
    // Moved back where it was stored: nothing left to save.
    session.moveRowTo(4, 0);
    session.moveRow(0, 1);
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(PlaylistEditSessionTest, UnsavedIsWhatTheStoredFormWouldChange)
{
    using Change = std::function<void(PlaylistEditSession &)>;
    struct Case
    {
        const char *name;
        bool isNew;
        Change change;
        bool unsaved;
    };
    // A name is compared trimmed, and a new programme named as an unnamed one is saved counts as
    // unchanged.
    const QList<Case> cases = {
        {"as opened", false, [](auto &) {}, false},
        {"new, as opened", true, [](auto &) {}, false},
        {"name with spaces around", false, [](auto &s) { s.setName(u"  Accueil "_s); }, false},
        {"renamed", false, [](auto &s) { s.setName(u"Hall"_s); }, true},
        {"new, named as an unnamed one is", true,
         [](auto &s) { s.setName(u"Programme sans nom"_s); }, false},
        {"loop off", false, [](auto &s) { s.setLoop(false); }, true},
        {"loop off and on again", false,
         [](auto &s) {
             s.setLoop(false);
             s.setLoop(true);
         },
         false},
        {"round", false, [](auto &s) { s.setRound(true); }, true},
        {"overlay", false,
         [](auto &s) {
             ProgramOverlay overlay = s.overlay();
             overlay.showClock = !overlay.showClock;
             s.setOverlay(overlay);
         },
         true},
        {"item added", true, [](auto &s) { s.addItems({text(u"t"_s)}); }, true},
        {"saved after a change", false,
         [](auto &s) {
             s.setName(u"Hall"_s);
             // markStored makes the saved form the new reference, so the rename no longer counts
             // as unsaved.
             s.markStored(s.toSaved(kNow));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistEditSession session(
            keys, c.isNew ? std::nullopt : std::optional<SavedPlaylist>(storedProgramme()),
            std::nullopt);
        c.change(session);
        EXPECT_EQ(session.hasUnsavedChanges(), c.unsaved);
    }
}

TEST_F(PlaylistEditSessionTest, StoredFormKeepsWhatTheEditorDoesNotShow)
{
    PlaylistEditSession opened(keys, storedProgramme(), std::nullopt);
    // A blank name is saved as "Programme sans nom"; the id, the sent fields and the items are
    // kept as stored.
    opened.setName(u"  "_s);
    const SavedPlaylist saved = opened.toSaved(kNow);
    EXPECT_EQ(saved.localId, u"prog-1"_s);
    EXPECT_EQ(saved.name, u"Programme sans nom"_s);
    EXPECT_EQ(saved.updatedAt, PreciseDateTime(kNow));
    EXPECT_EQ(saved.lastSentToDeviceId, u"player-1"_s);
    EXPECT_EQ(saved.lastSentVersion, u"v7"_s);
    EXPECT_EQ(saved.items, storedProgramme().items);

    // A new programme gets a non-empty localId of its own, the "noir" theme, looping on and no
    // sent player.
    const SavedPlaylist fresh = PlaylistEditSession(keys, std::nullopt, std::nullopt).toSaved(kNow);
    EXPECT_FALSE(fresh.localId.isEmpty());
    EXPECT_EQ(fresh.theme, u"noir"_s);
    EXPECT_TRUE(fresh.loop);
    EXPECT_EQ(fresh.lastSentToDeviceId, std::nullopt);
}

TEST_F(PlaylistEditSessionTest, RoundWhenStoredSoOrForARoundPlayer)
{
    struct Case
    {
        const char *name;
        bool storedRound;
        std::optional<Device> target;
        bool round;
        // The player to look up for its shape once opened.
        std::optional<QString> toCheck;
    };
    // Round when stored so or when the target's shape is "round". Without a target on a
    // rectangular programme, the last player it was sent to is named so its shape can be looked
    // up.
    const QList<Case> cases = {
        {"stored round", true, std::nullopt, true, std::nullopt},
        {"for a round player", false, player(u"x"_s, u"round"_s), true, std::nullopt},
        {"for a landscape player", false, player(u"x"_s, u"landscape"_s), false, std::nullopt},
        {"for a player of unknown shape", false, player(u"x"_s, std::nullopt), false, std::nullopt},
        {"from the list, sent before", false, std::nullopt, false, u"player-1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SavedPlaylist stored = storedProgramme();
        stored.roundScreen = c.storedRound;
        PlaylistEditSession session(keys, stored, c.target);
        EXPECT_EQ(session.isRound(), c.round);
        EXPECT_EQ(session.playerToCheckForShape(), c.toCheck);
        EXPECT_EQ(session.target(), c.target);
    }
    // Never sent: there is no player whose shape could be checked.
    SavedPlaylist neverSent = storedProgramme();
    neverSent.lastSentToDeviceId.reset();
    EXPECT_EQ(PlaylistEditSession(keys, neverSent, std::nullopt).playerToCheckForShape(),
              std::nullopt);
}

TEST_F(PlaylistEditSessionTest, TakesTheShapeOfTheLastPlayerOnlyWhenRound)
{
    struct Case
    {
        const char *name;
        QList<Device> devices;
        bool turned;
    };
    // Only the player with the given id counts, and only the exact text "round"; "Round" and a
    // round player with another id leave the programme rectangular.
    const QList<Case> cases = {
        {"last player round",
         {player(u"other"_s, u"landscape"_s), player(u"player-1"_s, u"round"_s)},
         true},
        {"last player landscape", {player(u"player-1"_s, u"landscape"_s)}, false},
        {"shape named otherwise", {player(u"player-1"_s, u"Round"_s)}, false},
        {"another player round", {player(u"other"_s, u"round"_s)}, false},
        {"no players", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistEditSession session(keys, storedProgramme(), std::nullopt);
        EXPECT_EQ(session.takeShapeFrom(c.devices, u"player-1"_s), c.turned);
        EXPECT_EQ(session.isRound(), c.turned);
    }
    // Already round: nothing to turn.
    PlaylistEditSession round(keys, storedProgramme(), std::nullopt);
    round.setRound(true);
    EXPECT_FALSE(round.takeShapeFrom({player(u"player-1"_s, u"round"_s)}, u"player-1"_s));
}

TEST_F(PlaylistEditSessionTest, CountsItemsARoundScreenWouldCut)
{
    // Of the six stored items only the text t1 would be cut, and each added text adds one to the
    // count.
    PlaylistEditSession session(keys, storedProgramme(), std::nullopt);
    // The photos and videos fit, the text does not.
    EXPECT_EQ(session.unfitForRound(), 1);
    session.addItems({text(u"t2"_s)});
    EXPECT_EQ(session.unfitForRound(), 2);
}

TEST_F(PlaylistEditSessionTest, SendGoesToTheGivenPlayerAndRecordsIt)
{
    // A session with no items cannot be sent; one item is enough.
    PlaylistEditSession empty(keys, std::nullopt, player(u"x"_s, u"landscape"_s));
    EXPECT_FALSE(empty.canSend());
    EXPECT_EQ(empty.target()->id, u"x"_s);
    empty.addItems({text(u"t"_s)});
    EXPECT_TRUE(empty.canSend());

    struct Case
    {
        const char *name;
        bool savedRound;
        std::optional<QString> playerShape;
        bool recordedRound;
    };
    const QList<Case> cases = {
        {"rectangular to a landscape player", false, u"landscape"_s, false},
        {"rectangular to a round player", false, u"round"_s, true},
        {"round to a landscape player", true, u"landscape"_s, true},
        {"rectangular to a player of unknown shape", false, std::nullopt, false},
    };
    // The record is round when the programme is saved round or the player is round. An unknown
    // shape counts as not round, and items and name are copied unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SavedPlaylist saved = storedProgramme();
        saved.roundScreen = c.savedRound;
        // The record names the player, the version and the time of this send.
        const SavedPlaylist record =
            sentRecord(saved, player(u"player-2"_s, c.playerShape), u"v8"_s, kNow, true);
        EXPECT_EQ(record.roundScreen, c.recordedRound);
        EXPECT_EQ(record.lastSentToDeviceId, u"player-2"_s);
        EXPECT_EQ(record.lastSentVersion, u"v8"_s);
        EXPECT_EQ(record.updatedAt, PreciseDateTime(kNow));
        EXPECT_EQ(record.items, saved.items);
        EXPECT_EQ(record.name, saved.name);
    }
}

} // namespace
} // namespace vp
