// The item tiles of the programme editor, driven as a user would: buttons, the duration field,
// the fit box, the transition list and the video tile's folding settings.
#include "support/fixed_clock.h"
#include "support/item_builders.h"
#include "support/qstring_printers.h"
#include "ui/editor/playlist_item_tile.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/duration_field.h"
#include "ui/kit/elided_label.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>

using namespace vp;
using namespace Qt::StringLiterals;
using vp::test::itemOfKind;
using vp::test::moduleWith;

namespace {

// Fixture shared by the tile tests: it finds a tile's parts by object name and hands every tile
// the same clock, built from 10 May at 9:00, which the birthday case below counts from when it
// expects 11 May as the next date.
class TileTest : public ::testing::Test
{
  protected:
    // findChild searches all descendants, not only direct children, and returns null when no child
    // has that name or the named child is not a T, so callers that dereference the result rely on
    // the tile always building that part.
    template <typename T> static T *child(const QWidget &tile, const char *name)
    {
        return tile.findChild<T *>(QString::fromLatin1(name));
    }
    // isVisibleTo asks whether the widget would show if the tile were shown, so this works on
    // tiles that are never shown; a part the tile did not create counts as hidden.
    static bool shown(const QWidget &tile, const char *name)
    {
        const QWidget *widget = child<QWidget>(tile, name);
        return widget && widget->isVisibleTo(&tile);
    }

    // Every tile in the fixture gets this clock; ItemTileFace further down is given the same date
    // directly.
    test::FixedClock m_clock{QDateTime(QDate(2026, 5, 10), QTime(9, 0))};
};

} // namespace

// The delete button is expected on every kind, while the edit button depends on the kind or module
// name.
TEST_F(TileTest, EditButtonOnlyForKindsThatHaveAnEditor)
{
    // Each pair holds an item and whether its edit button should show; the unknown module name
    // weird_thing gets no edit button, like a plain image.
    const std::pair<PlaylistItem, bool> cases[] = {
        {itemOfKind(PlaylistItemType::image), false},
        {itemOfKind(PlaylistItemType::text), true},
        {itemOfKind(PlaylistItemType::horoscope), true},
        {itemOfKind(PlaylistItemType::meetingRoom), true},
        {moduleWith("legal_board"), true},
        {moduleWith("round_clock"), true},
        {moduleWith("round_world_clock"), true},
        {moduleWith("world_clock"), true},
        {moduleWith("availability"), true},
        {moduleWith("queue"), true},
        {moduleWith("weird_thing"), false},
    };
    for (const auto &[item, editable] : cases) {
        // The two false flags leave the programme rectangular and the video untrimmed, the same
        // two flags that the round and trim cases below set to true.
        const PlaylistItemTile tile(item, false, false, m_clock);
        // The streamed title names the failing case, since every case runs inside the same loop.
        EXPECT_EQ(shown(tile, "editButton"), editable)
            << PlaylistItemTile::titleOf(item).toStdString();
        EXPECT_TRUE(shown(tile, "deleteButton"));
    }
    const PlaylistItemTile video(itemOfKind(PlaylistItemType::video), false, false, m_clock);
    // A video tile is checked for null rather than for hidden, because its edit button is never
    // created at all.
    EXPECT_EQ(child<QToolButton>(video, "editButton"), nullptr);
}

TEST_F(TileTest, ButtonsReportEditAndDelete)
{
    PlaylistItemTile tile(itemOfKind(PlaylistItemType::text), false, false, m_clock);
    // The counters are captured by reference; since the tile and the lambdas live in one thread
    // the signals are delivered directly, so the counts are up to date as soon as each click
    // returns.
    int edits = 0, deletes = 0;
    QObject::connect(&tile, &PlaylistItemTile::editRequested, [&] { ++edits; });
    QObject::connect(&tile, &PlaylistItemTile::deleteRequested, [&] { ++deletes; });
    QTest::mouseClick(child<QToolButton>(tile, "editButton"), Qt::LeftButton);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(deletes, 0);
    QTest::mouseClick(child<QToolButton>(tile, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
    // The tooltips are checked as exact French strings.
    EXPECT_EQ(child<QToolButton>(tile, "editButton")->toolTip(), u"Modifier"_s);
    EXPECT_EQ(child<QToolButton>(tile, "deleteButton")->toolTip(), u"Supprimer"_s);
}

TEST_F(TileTest, CardShowsTitleSubtitleAndTheRowsOfItsKind)
{
    // One person in the round data gives the singular "1 personne" in the title.
    PlaylistItem birthdays = moduleWith("round_birthdays");
    birthdays.extra["round"] =
        Json::parse(R"({"people": [{"name": "Léa", "day": 11, "month": 5}]})");
    // The first flag is true here, so this is a round programme.
    const PlaylistItemTile tile(birthdays, true, false, m_clock);
    EXPECT_EQ(child<ElidedLabel>(tile, "itemTitle")->text(),
              u"Anniversaires (rond) — 1 personne"_s);
    // The expected subtitle goes through the same withNonBreakingSpaces helper, so it matches
    // whatever spacing the tile applies to French punctuation.
    EXPECT_EQ(child<QLabel>(tile, "itemSubtitle")->text(),
              withNonBreakingSpaces(
                  u"Pour écran rond · prochain : Léa, 11 mai · sauté les autres jours"_s));
    // Because the programme is round, the fit box stays hidden and the unfit note does not show
    // for this round module.
    EXPECT_FALSE(shown(tile, "roundUnfitNote")); // round modules fit
    EXPECT_TRUE(shown(tile, "durationRow"));
    // The test sets no duration, yet the field is expected to show 5.
    EXPECT_EQ(child<DurationField>(tile, "durationField")->text(), u"5"_s);
    EXPECT_FALSE(shown(tile, "keepAspectCheck"));
    EXPECT_TRUE(shown(tile, "transitionRow"));

    // A text item on a round programme shows the unfit note and loses its transition row; the same
    // item on a rectangular programme shows no note.
    const PlaylistItemTile text(itemOfKind(PlaylistItemType::text), true, false, m_clock);
    EXPECT_TRUE(shown(text, "roundUnfitNote"));
    EXPECT_FALSE(shown(text, "transitionRow"));
    const PlaylistItemTile flat(itemOfKind(PlaylistItemType::text), false, false, m_clock);
    EXPECT_FALSE(shown(flat, "roundUnfitNote"));

    // A legal board has no duration row; a fixed note saying it stays on screen takes its place.
    const PlaylistItemTile board(moduleWith("legal_board"), false, false, m_clock);
    EXPECT_FALSE(shown(board, "durationRow"));
    EXPECT_EQ(child<QLabel>(board, "boardDurationNote")->text(),
              u"Reste affiché (borne tactile)"_s);
    EXPECT_TRUE(shown(board, "boardDurationNote"));

    // A temporary tile is enough here because shown only needs a const reference for the length of
    // the call.
    EXPECT_TRUE(
        shown(PlaylistItemTile(moduleWith("finance"), false, false, m_clock), "transitionRow"));
    EXPECT_FALSE(
        shown(PlaylistItemTile(moduleWith("canva"), false, false, m_clock), "transitionRow"));
}

// Long addresses should be cut in the middle of a single line rather than wrapped, whichever field
// of whichever kind holds them.
TEST_F(TileTest, AddressSubtitleStaysOnOneLineShortenedInItsMiddle)
{
    const QString address =
        u"https://intranet.example.org/affichage/accueil/planning-de-la-semaine-prochaine-"
        "version-definitive?service=comptabilite&etage=3"_s;
    // The round QR module keeps its address in its round JSON data, and its subtitle puts a
    // round-screen lead before the address.
    PlaylistItem roundQr = moduleWith("round_qr");
    roundQr.extra["round"] = Json{{"url", address.toStdString()}};
    const QString roundLead = withNonBreakingSpaces(u"Pour écran rond · "_s);
    // Each case pairs a name for the trace, an item holding the address, and the expected text
    // before the address (empty for the flat kinds).
    const struct
    {
        const char *name;
        PlaylistItem item;
        QString lead; // what the subtitle says before the address
    } cases[] = {
        {"web page",
         itemOfKind(PlaylistItemType::html, [&](auto &item) { item.url = address; }),
         {}},
        {"touch web page",
         itemOfKind(PlaylistItemType::html,
                    [&](auto &item) {
                        item.url = address;
                        item.htmlInteractive = true;
                    }),
         {}},
        {"feed",
         itemOfKind(PlaylistItemType::rss, [&](auto &item) { item.feedUrl = address; }),
         {}},
        {"QR code",
         itemOfKind(PlaylistItemType::qrCode, [&](auto &item) { item.qrUrl = address; }),
         {}},
        {"round QR code", roundQr, roundLead},
    };
    // SCOPED_TRACE tags every failure inside the loop with the case name.
    for (const auto &[name, item, lead] : cases) {
        SCOPED_TRACE(name);
        PlaylistItemTile tile(item, false, false, m_clock);
        // About the width of a tile in a window of 1024 × 640.
        tile.resize(360, 240);
        // The tile must be shown so its layout gives the label a real width; the elision depends
        // on that width.
        tile.show();
        auto *subtitle = child<ElidedLabel>(tile, "itemSubtitle");
        ASSERT_NE(subtitle, nullptr);
        // text() still holds the whole subtitle, while shownText() below is what fits on the line.
        EXPECT_TRUE(subtitle->text().startsWith(lead + address)) << subtitle->text().toStdString();
        const QString shown = subtitle->shownText();
        EXPECT_TRUE(subtitle->isElided());
        EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
        // Since the cut falls in the middle, the first 16 characters of lead plus address must
        // survive intact.
        EXPECT_TRUE(shown.startsWith((lead + address).left(16))) << shown.toStdString();
        // The elided text has to fit inside the label's actual width.
        EXPECT_LE(subtitle->fontMetrics().horizontalAdvance(shown), subtitle->width());

        // The same tile given a text keeps wrapping its subtitle again.
        tile.setItem(itemOfKind(PlaylistItemType::text), false, false);
        // The subtitle is looked up again because setItem replaces it: the null qobject_cast shows
        // the new one is a plain wrapping QLabel, not an ElidedLabel.
        auto *wrapped = child<QLabel>(tile, "itemSubtitle");
        ASSERT_NE(wrapped, nullptr);
        EXPECT_EQ(qobject_cast<ElidedLabel *>(wrapped), nullptr);
        EXPECT_TRUE(wrapped->wordWrap());
    }
}

// Every edit emits the parsed value, and an unreadable text emits nullopt; the field text is left
// as typed.
TEST_F(TileTest, DurationFieldReportsWholeNumbersOrNothing)
{
    PlaylistItemTile tile(itemOfKind(PlaylistItemType::text, [](auto &i) { i.durationSec = 8; }),
                          false, false, m_clock);
    std::vector<std::optional<int>> reported;
    QObject::connect(&tile, &PlaylistItemTile::durationChanged,
                     [&](std::optional<int> seconds) { reported.push_back(seconds); });
    auto *field = child<DurationField>(tile, "durationField");
    EXPECT_EQ(field->text(), u"8"_s);

    // Worked trace starting from 8: selecting all and typing 1 gives 1, then 2 gives 12, then a
    // gives "12a" and nullopt, Backspace gives 12 again, and deleting the selection leaves an
    // empty field and nullopt, which makes five reports.
    field->selectAll();
    QTest::keyClicks(field, u"12a"_s);
    QTest::keyClick(field, Qt::Key_Backspace);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    const std::vector<std::optional<int>> expected = {1, 12, std::nullopt, 12, std::nullopt};
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(field->text().isEmpty()); // never corrected

    // parse trims outer spaces and accepts a leading plus, but rejects a lone minus, decimals,
    // hex, a value too large for an int, and a non-ASCII digit.
    for (const auto &[text, value] :
         std::vector<std::pair<QString, std::optional<int>>>{{u" 7 "_s, 7},
                                                             {u"+3"_s, 3},
                                                             {u"-"_s, std::nullopt},
                                                             {u"1.5"_s, std::nullopt},
                                                             {u"0x10"_s, std::nullopt},
                                                             {u"99999999999"_s, std::nullopt},
                                                             {u"٣"_s, std::nullopt}})
        EXPECT_EQ(DurationField::parse(text), value) << text.toStdString();
}

// The field is made before the theme gives it its padding and border: four digits still show
// whole, in the field alone and in a tile.
TEST_F(TileTest, DurationFieldShowsFourDigitsInTheTheme)
{
    // The subclass exists only to reach the protected initStyleOption and textMargins of the line
    // edit.
    struct Field : DurationField
    {
        using DurationField::DurationField;
        // Room the line edit leaves for its text, as it lays the text out.
        int textRoom()
        {
            QStyleOptionFrame option;
            initStyleOption(&option);
            // SE_LineEditContents gives the area inside the frame and padding that the current
            // style, here the stylesheet, leaves; the text margins are removed from it, then two
            // more pixels on each side.
            const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
            return inner.marginsRemoved(textMargins()).width() - 2 * 2;
        }
    };
    QWidget themed;
    themed.setStyleSheet(appStyleSheet());
    // The field is owned by its parent, which deletes it; 3600 is the four-digit value shown.
    auto *field = new Field(3600, &themed);
    themed.show();
    // Waiting for exposure lets the stylesheet polish and lay out the field before anything is
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&themed));
    // The four digits of 3600 must fit in the room left for text.
    EXPECT_GE(field->textRoom(), field->fontMetrics().horizontalAdvance(u"3600"_s));

    PlaylistItemTile tile(itemOfKind(PlaylistItemType::text, [](auto &i) { i.durationSec = 3600; }),
                          false, false, m_clock);
    tile.setStyleSheet(appStyleSheet());
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    auto *shownField = child<DurationField>(tile, "durationField");
    // The field inside a tile must be as wide as the lone field, so four digits fit there as well.
    EXPECT_EQ(shownField->width(), field->width());
}

// While the field has focus, setItem leaves both the widget and the user's text alone; once focus
// is lost, the next setItem writes the value back into the field.
TEST_F(TileTest, NewDurationWaitsUntilTheUserLeavesTheField)
{
    PlaylistItem item = itemOfKind(PlaylistItemType::text, [](auto &i) { i.durationSec = 5; });
    PlaylistItemTile tile(item, false, false, m_clock);
    tile.show();
    // Without an active window, setFocus does not give the field real focus, and the check below
    // would fail.
    QApplication::setActiveWindow(&tile);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tile));
    auto *field = child<DurationField>(tile, "durationField");
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    field->selectAll();
    QTest::keyClicks(field, u"4"_s);
    // The editor stores each typed value and hands the changed item back.
    tile.setItem(item.copyWith({.durationSec = 45}), false, false);
    // The same field object survives setItem while focused, and it keeps the typed 4 rather than
    // showing the 45 it was handed.
    EXPECT_EQ(child<DurationField>(tile, "durationField"), field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), u"4"_s);

    field->clearFocus();
    // With the focus gone, the stored value replaces the field's text.
    tile.setItem(item.copyWith({.durationSec = 30}), false, false);
    EXPECT_EQ(field->text(), u"30"_s);
}

// The keep-aspect box is checked for contain, reports clicks, follows setItem silently, and is
// hidden on round programmes.
TEST_F(TileTest, FitBoxOnlyForPicturesOfARectangularProgramme)
{
    const PlaylistItem contained =
        itemOfKind(PlaylistItemType::image, [](auto &i) { i.fit = u"contain"_s; });
    PlaylistItemTile tile(contained, false, false, m_clock);
    auto *box = child<QCheckBox>(tile, "keepAspectCheck");
    ASSERT_TRUE(shown(tile, "keepAspectCheck"));
    EXPECT_TRUE(box->isChecked());
    std::vector<bool> reported;
    QObject::connect(&tile, &PlaylistItemTile::keepAspectToggled,
                     [&](bool keep) { reported.push_back(keep); });
    // One click unchecks the box and reports false, the new state.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(reported, std::vector<bool>{false});

    // The editor's answer refreshes the box without reporting it again.
    tile.setItem(contained.copyWith({.fit = u"cover"_s}), false, false);
    EXPECT_FALSE(box->isChecked());
    // Still one report: a refresh from setItem must not echo back to the editor as if it were a
    // user choice.
    EXPECT_EQ(reported.size(), 1u);

    // With the round flag set, the fit box disappears even for an image.
    EXPECT_FALSE(shown(PlaylistItemTile(contained, true, false, m_clock), "keepAspectCheck"));
}

TEST_F(TileTest, TransitionListShowsStillForUnknownNamesAndReportsTheChoice)
{
    // zoom is not one of the ten entries, so the list falls back to the Immobile entry.
    PlaylistItemTile tile(
        itemOfKind(PlaylistItemType::image, [](auto &i) { i.transition = u"zoom"_s; }), false,
        false, m_clock);
    auto *list = child<QComboBox>(tile, "transitionBox");
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->currentText(), u"Immobile"_s);
    QStringList reported;
    QObject::connect(&tile, &PlaylistItemTile::transitionChanged,
                     [&](const QString &wire) { reported << wire; });
    // Down moves from Immobile to the next entry, whose wire name is fade, and End jumps to the
    // last, random; the signal carries the wire names, not the French labels.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(reported, (QStringList{u"fade"_s, u"random"_s}));

    // setItem selects iris in the list without adding a third report.
    tile.setItem(itemOfKind(PlaylistItemType::image, [](auto &i) { i.transition = u"iris"_s; }),
                 false, false);
    EXPECT_EQ(list->currentText(), u"Iris (cercle qui s’ouvre)"_s);
    EXPECT_EQ(reported.size(), 2);
}

// A video tile starts folded and unfolds on a click on its name area; its trim box reports a
// choice that only takes effect when the editor calls setItem with the new trim flag.
TEST_F(TileTest, VideoTileFoldsItsSettingsOnAClickOnItsName)
{
    const PlaylistItem video = itemOfKind(PlaylistItemType::video, [](auto &i) {
        i.localFilePath = u"C:\\Vidéos\\clip.mp4"_s;
        i.durationSec = 25;
        i.fit = u"contain"_s;
        i.transition = u"zoom"_s;
    });
    PlaylistItemTile tile(video, false, false, m_clock);
    // The title is the part of the Windows path after the last backslash.
    EXPECT_EQ(child<ElidedLabel>(tile, "itemTitle")->text(), u"clip.mp4"_s);
    EXPECT_EQ(child<ElidedLabel>(tile, "itemSubtitle")->text(),
              u"lue en entier · proportions conservées · Immobile"_s);
    EXPECT_FALSE(tile.isExpanded());
    EXPECT_FALSE(shown(tile, "videoSettings"));
    auto *toggle = child<QToolButton>(tile, "toggleSettingsButton");
    EXPECT_EQ(toggle->toolTip(), u"Déplier les réglages"_s);

    // A click on the name area unfolds the settings as well as the toggle button does.
    QTest::mouseClick(child<QWidget>(tile, "videoNameArea"), Qt::LeftButton);
    EXPECT_TRUE(shown(tile, "videoSettings"));
    EXPECT_EQ(toggle->toolTip(), u"Replier les réglages"_s);
    // Untrimmed videos play to the end, so a note stands where the duration field would be.
    EXPECT_FALSE(shown(tile, "durationField"));
    EXPECT_EQ(child<QLabel>(tile, "untrimmedNote")->text(), u"  (lue en entier)"_s);
    EXPECT_TRUE(shown(tile, "untrimmedNote"));
    EXPECT_TRUE(shown(tile, "keepAspectCheck"));
    EXPECT_TRUE(shown(tile, "transitionRow"));

    std::vector<bool> trims;
    QObject::connect(&tile, &PlaylistItemTile::trimVideoToggled,
                     [&](bool trim) { trims.push_back(trim); });
    QTest::mouseClick(child<QCheckBox>(tile, "trimVideoCheck"), Qt::LeftButton);
    // The click only reports true; the tile waits for the editor to rebuild it, as the following
    // setItem does.
    EXPECT_EQ(trims, std::vector<bool>{true});
    // Rebuilt with the new state: still open, now with the duration field.
    tile.setItem(video, false, true);
    // setItem keeps the unfolded state, and the duration field now shows the item's 25 seconds.
    EXPECT_TRUE(tile.isExpanded());
    EXPECT_TRUE(shown(tile, "durationField"));
    EXPECT_EQ(child<DurationField>(tile, "durationField")->text(), u"25"_s);
    EXPECT_FALSE(shown(tile, "untrimmedNote"));
    EXPECT_EQ(child<ElidedLabel>(tile, "itemSubtitle")->text(),
              withNonBreakingSpaces(u"25 s · proportions conservées · Immobile"_s));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(shown(tile, "videoSettings"));

    // A new tile starts folded.
    const PlaylistItemTile again(video, false, true, m_clock);
    EXPECT_FALSE(again.isExpanded());
}

TEST_F(TileTest, VideoNameAndSummaryFallbacks)
{
    // videoName takes the last part of the local path, falls back to fileName, and finally to the
    // word Vidéo.
    EXPECT_EQ(PlaylistItemTile::videoName(
                  itemOfKind(PlaylistItemType::video,
                             [](auto &i) { i.localFilePath = u"/d/vitrel_media/a b.mov"_s; })),
              u"a b.mov"_s);
    EXPECT_EQ(PlaylistItemTile::videoName(
                  itemOfKind(PlaylistItemType::video, [](auto &i) { i.fileName = u"x.mp4"_s; })),
              u"x.mp4"_s);
    EXPECT_EQ(PlaylistItemTile::videoName(itemOfKind(PlaylistItemType::video)), u"Vidéo"_s);
    // With trim on, a fade transition and no duration or fit set, the summary is expected to read
    // just 10 s and Fondu.
    EXPECT_EQ(
        PlaylistItemTile::videoSummary(
            itemOfKind(PlaylistItemType::video, [](auto &i) { i.transition = u"fade"_s; }), true),
        u"10 s · Fondu"_s);
}

// What the editor keeps of an item instead of the item: every change a tile shows changes the
// face, and only those that can change the tile's height change its height hash.
TEST(ItemTileFace, ChangesThatChangeTheFaceAndTheHeight)
{
    // The same date as the fixture clock, passed straight to ItemTileFace::of.
    const QDate today(2026, 5, 10);
    const PlaylistItem photo = itemOfKind(PlaylistItemType::image);
    const PlaylistItem video = itemOfKind(PlaylistItemType::video);
    const PlaylistItem slide =
        itemOfKind(PlaylistItemType::text, [](auto &i) { i.text = u"Annonce"_s; });
    // The longer board repeats this document and adds a second one, so only the document count
    // differs.
    const char *const board = R"({"communeName": "Lyon", "documents": [{"id": "d1",
        "title": "Arrêté", "rubricId": "r1", "fileName": "a.pdf"}]})";
    const char *const longerBoard = R"({"communeName": "Lyon", "documents": [{"id": "d1",
        "title": "Arrêté", "rubricId": "r1", "fileName": "a.pdf"}, {"id": "d2", "title": "Avis",
        "rubricId": "r1", "fileName": "b.pdf"}]})";
    // The round and trim flags apply only to the after side; the before side is always built flat
    // and untrimmed.
    struct Case
    {
        const char *name;
        PlaylistItem before;
        PlaylistItem after;
        bool roundAfter = false;
        bool trimAfter = false;
        bool faceChanges;
        bool heightChanges;
    };
    // Duration, fit and transition alter the face without altering the height; going round, new
    // words, a cut video and an added document alter both.
    const Case cases[] = {
        {"nothing", photo, photo, false, false, false, false},
        {"a duration", photo, photo.copyWith({.durationSec = 8}), false, false, true, false},
        {"the fit", photo, photo.copyWith({.fit = u"contain"_s}), false, false, true, false},
        {"the transition", photo, photo.copyWith({.transition = u"iris"_s}), false, false, true,
         false},
        {"a round screen hides the fit row", photo, photo, true, false, true, true},
        {"a text's words", slide,
         itemOfKind(PlaylistItemType::text, [](auto &i) { i.text = u"Fermeture à 18 h"_s; }), false,
         false, true, true},
        {"a video cut", video, video, false, true, true, true},
        {"a board's documents", moduleWith("legal_board", "legal", board),
         moduleWith("legal_board", "legal", longerBoard), false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ItemTileFace before = ItemTileFace::of(c.before, false, false, today);
        const ItemTileFace after = ItemTileFace::of(c.after, c.roundAfter, c.trimAfter, today);
        // Faces are compared as whole values, so any shown change must make them unequal.
        EXPECT_EQ(before != after, c.faceChanges);
        // Only the height hash decides whether a tile's height may have changed.
        EXPECT_EQ(before.heightHash() != after.heightHash(), c.heightChanges);
    }
}
