// The copy "Dupliquer" makes of a programme.
#include "models/programme_duplicate.h"

#include "config/api_keys.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

// The original is stamped with `before`. The copy must carry `now`, the time handed to
// duplicateProgramme, rather than the original's time.
const QDateTime before(QDate(2025, 3, 1), QTime(8, 0));
const QDateTime now(QDate(2025, 3, 7), QTime(15, 5, 9, 123));

// Every photo lasts 5 s, so the copy can only match if each item's content is carried over
// unchanged.
PlaylistItem photo(const char *id, const char *path)
{
    return PlaylistItem::image(
        {.id = QString::fromUtf8(id), .durationSec = 5, .localFilePath = QString::fromUtf8(path)});
}

// Every slide lasts 8 s with the given text. Only its id may differ in the copy.
PlaylistItem slide(const char *id, const char *text)
{
    return PlaylistItem::textSlide(
        {.id = QString::fromUtf8(id), .durationSec = 8, .text = QString::fromUtf8(text)});
}

} // namespace

// The id source is called in turn: the first id goes to the programme and the next ones to the
// items in order. The name always gets " (copie)" appended, even when it is empty. The three cases
// compare toJson output under the same ApiKeys, so every written key counts.
TEST(ProgrammeDuplicate, CopiesWhatPlaysUnderNewIdsAndStartsItsOwnHistory)
{
    ProgramOverlay overlay;
    overlay.enabled = true;
    overlay.logoLocalPath = QStringLiteral("/m/logo.png");
    overlay.clockFormat = QStringLiteral("HH'h'mm");
    const struct
    {
        const char *label;
        SavedPlaylist original;
        SavedPlaylist copy; // the ids given in turn are id-1, id-2…
    } cases[] = {
        {"a plain programme",
         {.localId = QStringLiteral("p"),
          .name = QStringLiteral("Accueil"),
          .items = {photo("a", "/m/a.jpg"), slide("b", "Bienvenue")},
          .updatedAt = before},
         {.localId = QStringLiteral("id-1"),
          .name = QStringLiteral("Accueil (copie)"),
          .items = {photo("id-2", "/m/a.jpg"), slide("id-3", "Bienvenue")},
          .updatedAt = now}},
        {"no name, no items",
         {.localId = QStringLiteral("p"), .updatedAt = before},
         {.localId = QStringLiteral("id-1"), .name = QStringLiteral(" (copie)"), .updatedAt = now}},
        // The loop, the overlay and the round screen go with it; the last send and the theme do
        // not.
        {"sent, round, with an overlay and a theme",
         {.localId = QStringLiteral("p"),
          .name = QStringLiteral("Vitrine"),
          .loop = false,
          .items = {photo("a", "/m/a.jpg")},
          .overlay = overlay,
          .theme = QStringLiteral("clair"),
          .updatedAt = before,
          .lastSentToDeviceId = QStringLiteral("d1"),
          .lastSentVersion = QStringLiteral("v3"),
          .roundScreen = true},
         {.localId = QStringLiteral("id-1"),
          .name = QStringLiteral("Vitrine (copie)"),
          .loop = false,
          .items = {photo("id-2", "/m/a.jpg")},
          .overlay = overlay,
          .updatedAt = now,
          .roundScreen = true}},
    };
    const ApiKeys keys;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The counter restarts for each case, so every copy's ids begin at id-1.
        int given = 0;
        const SavedPlaylist copy = duplicateProgramme(
            c.original, now, [&given] { return QStringLiteral("id-%1").arg(++given); });
        EXPECT_EQ(copy.toJson(keys), c.copy.toJson(keys));
    }
}

// Without an id source, fresh ids are drawn. The original's two items share the id "a", yet the
// set of five ids has five members. So the copy's programme id and both item ids differ from each
// other, from "p" and from "a".
TEST(ProgrammeDuplicate, EveryIdIsFreshByDefault)
{
    const SavedPlaylist original{.localId = QStringLiteral("p"),
                                 .items = {photo("a", "/m/a.jpg"), photo("a", "/m/b.jpg")}};
    const SavedPlaylist copy = duplicateProgramme(original, now);
    const QSet<QString> ids{copy.localId, copy.items.at(0).id, copy.items.at(1).id,
                            original.localId, QStringLiteral("a")};
    EXPECT_EQ(ids.size(), 5);
}
