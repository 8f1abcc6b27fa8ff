// The programme editor driven as a user would, on the in-memory store and a fake player on
// loopback: rows and batches, tiles, shape and overlay, saving, and sending through the one send
// road.
#include "app_services.h"
#include "models/legal/legal_board_config.h"
#include "models/playlist_item.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/held_workers.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/recording_dialogs.h"
#include "support/run_queued_events.h"
#include "support/stored_programmes.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/editor/playlist_item_tile.h"
#include "ui/kit/duration_field.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/screen_outcome.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/switch_row.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QUuid>

namespace vp {
namespace {

using test::FakePlayer;
using test::FakeReply;
using namespace Qt::StringLiterals;

// "a" is a text slide; "p:g1" a photo of batch g1; "v" a video; "v:12" a video cut to 12 s.
PlaylistItem itemFrom(const QString &spec)
{
    // A spec's id is the part before the first colon, and its first letter picks the kind: "p" a
    // photo, "v" a video, anything else a text slide. For example "p3:g1" is photo p3 of batch g1
    // at 5 s, "v:12" a video cut to 12 s, and "t7" a text slide of 8 s reading "T7".
    const QStringList parts = spec.split(QLatin1Char(':'));
    const QString id = parts.at(0);
    PlaylistItem item;
    if (id.startsWith(QLatin1Char('p'))) {
        item = PlaylistItem::image({.id = id,
                                    .durationSec = 5,
                                    .localFilePath = QStringLiteral("/nowhere/") + id + ".jpg"});
        // The batch group is what follows the colon; a photo without one stands alone.
        if (parts.size() > 1) item.batchGroupId = parts.at(1);
    } else if (id.startsWith(QLatin1Char('v'))) {
        item = PlaylistItem::video({.id = id, .localFilePath = QStringLiteral("/nowhere/v.mp4")});
        // toInt gives 0 for a part that is not a number.
        if (parts.size() > 1) item.durationSec = parts.at(1).toInt();
    } else {
        // The text is the upper-cased id, which tiles and the position sheet show, e.g. "B" for
        // "b".
        item = PlaylistItem::textSlide({.id = id, .durationSec = 8, .text = id.toUpper()});
    }
    return item;
}

QList<PlaylistItem> itemsFrom(const QStringList &specs)
{
    QList<PlaylistItem> items;
    for (const QString &spec : specs)
        items.append(itemFrom(spec));
    return items;
}

QStringList idsOf(const QList<PlaylistItem> &items)
{
    QStringList ids;
    for (const PlaylistItem &item : items)
        ids << item.id;
    return ids;
}

// Every programme made here has the local id prog-1, the name Vitrine and the theme clair; the
// saving tests check these are kept.
SavedPlaylist programmeOf(const QStringList &specs)
{
    SavedPlaylist programme;
    programme.localId = QStringLiteral("prog-1");
    programme.name = QStringLiteral("Vitrine");
    programme.items = itemsFrom(specs);
    programme.theme = QStringLiteral("clair");
    return programme;
}

template <typename T> T *named(QWidget *parent, const char *name)
{
    // A null parent is allowed, so a row or tile that was not found fails here instead of crashing
    // the next lookup.
    T *found = parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void clickIn(QWidget *parent, const char *name)
{
    // Nothing is clicked when the button is missing; named has already recorded the failure.
    if (auto *button = named<QAbstractButton>(parent, name)) button->click();
}

class PlaylistEditorScreenTest : public ::testing::Test
{
  public:
    void SetUp() override
    {
        window.resize(900, 800);
        // A plain widget is pushed first, so the editor is never the stack's only screen: once the
        // editor closes, depth is 1.
        stack = new ScreenStack;
        window.setCentralWidget(stack);
        stack->push(new QWidget);
        window.show();
        // The window is activated and waited on, since the focus checks need an active window.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        device.id = QStringLiteral("player-1");
        device.name = QStringLiteral("Accueil");
        // The device points at the fake player's loopback host and port, so a send reaches it.
        device.ip = player.host();
        device.port = player.port();
    }

    void TearDown() override
    {
        // Every test must end with no dialog left open.
        EXPECT_TRUE(test::waitForNoDialog());
        // editor is a QPointer, null once the editor is gone, and deleting null does nothing.
        delete editor.data();
        // Events queued by the deletion run now, while the services, registry and player still
        // exist; the fixture's members are destroyed only after TearDown.
        test::runQueuedEvents();
    }

    PlaylistEditorScreen *open(std::optional<SavedPlaylist> programme,
                               std::optional<Device> target = std::nullopt)
    {
        // Held in a QPointer so a test can tell when closing the editor deleted it.
        editor =
            new PlaylistEditorScreen(*services, registry, std::move(programme), std::move(target));
        stack->push(editor);
        return editor;
    }

    QWidget *row(const QString &key) const
    {
        // rowWidget is null for a row not made yet: a long programme makes only the rows near the
        // view.
        QWidget *widget = editor->rowWidget(key);
        EXPECT_NE(widget, nullptr) << key.toStdString();
        return widget;
    }

    PlaylistItemTile *tileOf(const QString &itemId) const
    {
        for (PlaylistItemTile *tile : editor->findChildren<PlaylistItemTile *>()) {
            // Hidden tiles, such as those of a folded batch, are skipped; only a tile visible
            // within the editor counts.
            if (tile->itemId() == itemId && tile->isVisibleTo(editor)) return tile;
        }
        ADD_FAILURE() << "no tile for " << itemId.toStdString();
        return nullptr;
    }

    QStringList snackTexts() const
    {
        // Every SnackBar under the window is read, including any left from an earlier step.
        QStringList texts;
        for (SnackBar *bar : window.findChildren<SnackBar *>())
            texts << bar->text();
        return texts;
    }

    // Adds a text slide with the "+" button and the add sheet.
    void addTextThroughTheSheet()
    {
        // The hook fills the add sheet's search with "texte" and clicks the text entry, as a user
        // would.
        QPointer<QTimer> answer =
            test::whenDialogNamed(QStringLiteral("addItemSheet"), [](OverlayDialog *sheet) {
                named<QLineEdit>(sheet, "addItemSearch")->setText(QStringLiteral("texte"));
                QTest::mouseClick(named<QWidget>(sheet, "addItemEntry_text"), Qt::LeftButton);
            });
        // The sheet opens only after the "+" press, so the hook was armed before it.
        clickIn(editor, "addItemButton");
        // The pointer turns null once the hook has run, so this waits until the sheet was
        // answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isNull(); }, 5000));
        ASSERT_TRUE(test::waitForNoDialog());
    }

    QList<SavedPlaylist> stored()
    {
        // Reads back every programme held by the in-memory store.
        return test::awaitTask(test::storedProgrammes(services->store));
    }

    // A stored device is the one the player picker lists as devicePickerRow0.
    void storeDevice(const Device &known) { test::awaitTask(services->store.upsertDevice(known)); }

    QList<test::FakeRequest> uploads() const
    {
        QList<test::FakeRequest> posts;
        // Only requests to /playlist count as uploads; requestCount counts every request the
        // player got.
        for (const test::FakeRequest &request : player.requests()) {
            if (request.path == QLatin1String("/playlist")) posts.append(request);
        }
        return posts;
    }

    // Presses the send button and waits until the send is over as the user sees it, answering
    // in turn the dialogs named in `answers` (a progress dialog in between is let be): the
    // editor closed on a programme sent, or still there with its send button ready again, the
    // last dialog answered and no other left open.
    using Answer = std::pair<const char *, std::function<void(OverlayDialog *)>>;
    enum class Ends { editorCloses, editorStays };
    void sendAnswering(Ends ends, QList<Answer> answers)
    {
        // Watched through a QPointer because a send that succeeds closes the editor and may delete
        // it.
        QPointer<PlaylistEditorScreen> watched = editor;
        // Send is pressed before any hook exists; each hook is armed only after the one before it
        // has answered, so two dialogs of the same name, such as two alerts, each get the answer
        // meant for them in turn.
        clickIn(editor, "sendButton");
        for (const Answer &answer : answers) {
            QPointer<QTimer> pending =
                test::whenDialogNamed(QLatin1String(answer.first), answer.second);
            // Up to 10 s for each dialog; a failure names the dialog that never came.
            EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isNull(); }, 10000))
                << "no " << answer.first;
            // A hook that never fired is deleted so it cannot answer a later dialog.
            delete pending.data();
        }
        const auto over = [&] {
            // For a send that closes the editor, gone or hidden both count as over.
            if (ends == Ends::editorCloses) return !watched || !watched->isVisible();
            // Otherwise the send is over once no overlay dialog is on top, the send button is
            // usable again and the spinner is hidden.
            return watched && !OverlayDialog::topmost() &&
                   named<QWidget>(watched, "sendButton")->isEnabled() &&
                   named<QWidget>(watched, "sendSpinner")->isHidden();
        };
        EXPECT_TRUE(QTest::qWaitFor(over, 10000));
        EXPECT_TRUE(test::waitForNoDialog());
    }

    // Members are destroyed in reverse order: the window goes first, taking the stack and the
    // editor inside it, before the player, registry and services they used.
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry registry;
    FakePlayer player;
    Device device;
    QMainWindow window;
    ScreenStack *stack = nullptr;
    QPointer<PlaylistEditorScreen> editor;
};

// --- Rows ------------------------------------------------------------------------------------

TEST_F(PlaylistEditorScreenTest, RowsFollowTheUsersMovesAndDeletions)
{
    // One case per sequence: the programme, what the user does, then the row keys shown and the
    // item ids in order.
    struct Case
    {
        const char *name;
        QStringList items;
        std::function<void(PlaylistEditorScreenTest &)> act;
        QStringList keys;
        QStringList ids;
    };
    // Makes an act that opens the position sheet from a row's move-to button and taps the place on
    // line `line`, counted from 0.
    const auto pickInSheet = [](const char *rowKey, int line) {
        return [rowKey, line](PlaylistEditorScreenTest &t) {
            // Armed before the press, since the sheet is modal.
            QPointer<QTimer> answer = test::whenModalOpens([line](QWidget *sheet) {
                clickIn(sheet, QStringLiteral("positionLine%1").arg(line).toLatin1().constData());
            });
            clickIn(t.row(QLatin1String(rowKey)), "moveToButton");
            EXPECT_TRUE(test::waitUntilAnswered(answer));
        };
    };
    // Photos of one group next to each other make one row keyed group_ plus the group; a member
    // parted from them by another row is a row of its own, keyed by its id, until a move brings it
    // back beside them.
    const QList<Case> cases = {
        {"two photos of g1, a video, a third g1 photo: three rows",
         {"p1:g1", "p2:g1", "v", "p3:g1"},
         {},
         {"group_g1", "v", "p3"},
         {"p1", "p2", "v", "p3"}},
        {"that photo moved up joins its batch",
         {"p1:g1", "p2:g1", "v", "p3:g1"},
         [](PlaylistEditorScreenTest &t) { clickIn(t.row(QStringLiteral("p3")), "moveUpButton"); },
         {"group_g1", "v"},
         {"p1", "p2", "p3", "v"}},
        {"a batch moves down as a whole",
         {"p1:g1", "p2:g1", "v"},
         [](PlaylistEditorScreenTest &t) {
             clickIn(t.row(QStringLiteral("group_g1")), "moveDownButton");
         },
         {"v", "group_g1"},
         {"v", "p1", "p2"}},
        {"deleting a member of two leaves one single row",
         {"p1:g1", "p2:g1"},
         [](PlaylistEditorScreenTest &t) {
             // The batch is unfolded first, since member tiles stay hidden while it is folded.
             clickIn(t.row(QStringLiteral("group_g1")), "batchToggle");
             clickIn(t.tileOf(QStringLiteral("p1")), "deleteButton");
         },
         {"p2"},
         {"p2"}},
        {"deleting the whole batch",
         {"a", "p1:g1", "p2:g1"},
         [](PlaylistEditorScreenTest &t) {
             // batchDeleteAll removes every member along with the batch row and leaves the other
             // items.
             clickIn(t.row(QStringLiteral("group_g1")), "batchDeleteAll");
         },
         {"a"},
         {"a"}},
        {"position sheet: the row just above",
         {"a", "b", "c"},
         pickInSheet("c", 1),
         {"a", "c", "b"},
         {"a", "c", "b"}},
        {"position sheet: the last row",
         {"a", "b", "c"},
         pickInSheet("a", 2),
         {"b", "c", "a"},
         {"b", "c", "a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(programmeOf(c.items));
        // A case without an act only checks the rows as the programme opened.
        if (c.act) c.act(*this);
        // Queued events run so rows rebuilt after a move or deletion are the ones read.
        test::runQueuedEvents();
        EXPECT_EQ(editor->shownRowKeys(), c.keys);
        EXPECT_EQ(idsOf(editor->items()), c.ids);
        // The editor is deleted so the next case opens its own.
        delete editor.data();
    }
}

TEST_F(PlaylistEditorScreenTest, ALoneMemberKeepsItsGroupAndBatchesSumUpDurations)
{
    // Three photos of g1 make a single batch row.
    open(programmeOf({"p1:g1", "p2:g1", "p3:g1"}));
    QWidget *batch = row(QStringLiteral("group_g1"));
    EXPECT_EQ(named<QLabel>(batch, "batchTitle")->text(), QStringLiteral("3 photos"));
    // A duration all members share is summed up as "5 s chacune"; once they differ the summary
    // says so.
    EXPECT_EQ(named<QLabel>(batch, "batchSummary")->text(), QStringLiteral("5 s chacune"));
    auto *toggle = named<QToolButton>(batch, "batchToggle");
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Déplier le lot"));
    // The toggle's tooltip follows whether the batch is folded.
    toggle->click();
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Replier le lot"));
    // Members have no move buttons of their own: only the batch row's three.
    EXPECT_EQ(batch->findChildren<QToolButton *>(QStringLiteral("moveUpButton")).size(), 1);

    // Member tiles show once the batch is unfolded, each with its own duration field.
    auto *field = tileOf(QStringLiteral("p3"))->findChild<DurationField *>();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("8"));
    EXPECT_EQ(named<QLabel>(batch, "batchSummary")->text(), QStringLiteral("durées différentes"));
    // The typed duration lands on that member alone, the third item.
    EXPECT_EQ(editor->items().at(2).durationSec, 8);

    clickIn(tileOf(QStringLiteral("p2")), "deleteButton");
    clickIn(tileOf(QStringLiteral("p1")), "deleteButton");
    test::runQueuedEvents();
    // With two members gone, p3 is shown as a single row under its own id, yet it keeps its batch
    // group.
    EXPECT_EQ(editor->shownRowKeys(), QStringList{QStringLiteral("p3")});
    EXPECT_EQ(editor->items().at(0).batchGroupId, QStringLiteral("g1"));
}

TEST_F(PlaylistEditorScreenTest, MoveButtonsFollowTheNumberOfRows)
{
    // With one row, none of the three move buttons can do anything.
    open(programmeOf({"a"}));
    for (const char *name : {"moveUpButton", "moveToButton", "moveDownButton"}) {
        EXPECT_FALSE(named<QToolButton>(row(QStringLiteral("a")), name)->isEnabled()) << name;
    }
    EXPECT_EQ(named<QToolButton>(row(QStringLiteral("a")), "moveUpButton")->toolTip(),
              QStringLiteral("Monter d’un cran"));
    EXPECT_EQ(named<QToolButton>(row(QStringLiteral("a")), "moveDownButton")->toolTip(),
              QStringLiteral("Descendre d’un cran"));
    delete editor.data();

    open(programmeOf({"a", "b"}));
    // With two rows, the first cannot go up and the last cannot go down, while the move-to sheet
    // stays usable on both.
    EXPECT_FALSE(named<QToolButton>(row(QStringLiteral("a")), "moveUpButton")->isEnabled());
    EXPECT_TRUE(named<QToolButton>(row(QStringLiteral("a")), "moveDownButton")->isEnabled());
    EXPECT_TRUE(named<QToolButton>(row(QStringLiteral("b")), "moveUpButton")->isEnabled());
    EXPECT_FALSE(named<QToolButton>(row(QStringLiteral("b")), "moveDownButton")->isEnabled());
    for (const char *key : {"a", "b"}) {
        EXPECT_TRUE(named<QToolButton>(row(QLatin1String(key)), "moveToButton")->isEnabled());
    }
}

TEST_F(PlaylistEditorScreenTest, PositionSheetNamesTheRowAndEachPlace)
{
    // The rows are group_g1, b and c, so b sits in the second of three places.
    open(programmeOf({"p1:g1", "p2:g1", "b", "c"}));
    QStringList actions;
    QStringList numbers;
    QString title;
    QString help;
    QList<bool> enabled;
    // The hook reads the sheet's title, help text and each of its three lines, then closes it
    // without choosing.
    QPointer<QTimer> answer = test::whenModalOpens([&](QWidget *sheet) {
        title = named<QLabel>(sheet, "positionTitle")->text();
        help = named<QLabel>(sheet, "positionHelp")->text();
        // One line per row; the row's own place is marked "ici" and is disabled, and the places
        // are numbered from 1.
        for (int r = 0; r < 3; ++r) {
            QWidget *line = named<QWidget>(
                sheet, QStringLiteral("positionLine%1").arg(r).toLatin1().constData());
            actions << named<QLabel>(line, "positionAction")->text();
            numbers << named<QLabel>(line, "positionNumber")->text();
            enabled << line->isEnabled();
        }
        static_cast<OverlayDialog *>(sheet)->reject();
    });
    clickIn(row(QStringLiteral("b")), "moveToButton");
    ASSERT_TRUE(test::waitUntilAnswered(answer));
    // The title quotes the item's shown text, "B" for b.
    EXPECT_EQ(title, QStringLiteral("Déplacer « B »"));
    EXPECT_EQ(help, QStringLiteral("Touchez la place où le mettre."));
    EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
    EXPECT_EQ(actions, QStringList({"mettre ici ↑", "ici", "mettre ici ↓"}));
    EXPECT_EQ(enabled, QList<bool>({true, false, true}));
    // Closing the sheet without a choice leaves the order as it was.
    EXPECT_EQ(editor->shownRowKeys(), QStringList({"group_g1", "b", "c"}));

    answer = test::whenModalOpens([&](QWidget *sheet) {
        title = named<QLabel>(sheet, "positionTitle")->text();
        static_cast<OverlayDialog *>(sheet)->reject();
    });
    // For a batch row, the title counts its photos.
    clickIn(row(QStringLiteral("group_g1")), "moveToButton");
    ASSERT_TRUE(test::waitUntilAnswered(answer));
    EXPECT_EQ(title, QStringLiteral("Déplacer « 2 photos »"));
}

// --- Tiles -----------------------------------------------------------------------------------

TEST_F(PlaylistEditorScreenTest, TilesChangeTheirItemAndKeepTheFocus)
{
    open(programmeOf({"a", "v", "p1"}));
    PlaylistItemTile *text = tileOf(QStringLiteral("a"));
    auto *field = text->findChild<DurationField *>();
    field->setFocus();
    field->selectAll();
    // 12 replaces the selected 8.
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(editor->items().at(0).durationSec, 12);
    // The tile was updated, not made again: the field under the cursor keeps the focus.
    EXPECT_EQ(tileOf(QStringLiteral("a")), text);
    EXPECT_TRUE(field->hasFocus());

    // 0, nothing or a word change nothing.
    for (const QString &typed : {QStringLiteral("0"), QString(), QStringLiteral("dix")}) {
        // Each value is typed into an emptied field; none is a duration above zero, so the item
        // keeps 12.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        EXPECT_EQ(editor->items().at(0).durationSec, 12) << typed.toStdString();
    }

    // named only checks that the box exists, with a failure message naming it.
    named<QComboBox>(text, "transitionBox");
    auto *transitions = text->findChild<QComboBox *>(QStringLiteral("transitionBox"));
    const int last = transitions->count() - 1;
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // signal is emitted by hand.
    transitions->setCurrentIndex(last);
    emit transitions->activated(last);
    // The item stores the entry's data, not its shown text.
    EXPECT_EQ(editor->items().at(0).transition, transitions->itemData(last).toString());

    PlaylistItemTile *photo = tileOf(QStringLiteral("p1"));
    // Ticking keep-aspect stores "contain"; unticking puts "cover" back.
    named<QCheckBox>(photo, "keepAspectCheck")->click();
    EXPECT_EQ(editor->items().at(2).fit, QStringLiteral("contain"));
    named<QCheckBox>(photo, "keepAspectCheck")->click();
    EXPECT_EQ(editor->items().at(2).fit, QStringLiteral("cover"));

    // A video without a duration plays in full; cut, it gets 10 s; uncut, none again.
    EXPECT_FALSE(editor->isTrimmed(QStringLiteral("v")));
    PlaylistItemTile *video = tileOf(QStringLiteral("v"));
    named<QCheckBox>(video, "trimVideoCheck")->click();
    EXPECT_TRUE(editor->isTrimmed(QStringLiteral("v")));
    EXPECT_EQ(editor->items().at(1).durationSec, 10);
    named<QCheckBox>(video, "trimVideoCheck")->click();
    EXPECT_FALSE(editor->isTrimmed(QStringLiteral("v")));
    EXPECT_EQ(editor->items().at(1).durationSec, std::nullopt);
}

// Only the rows near the view are made: each one, made at once or later, as tall as what it
// shows, and what the user unfolded stays unfolded when its row is made again.
TEST_F(PlaylistEditorScreenTest, ALongProgrammeMakesTheRowsNearTheViewAsTallAsTheirContent)
{
    QStringList specs;
    // 40 rounds of a text, a video and two photos of one batch: 160 items shown in 120 rows.
    for (int i = 0; i < 40; ++i) {
        specs << QStringLiteral("t%1").arg(i) << QStringLiteral("v%1").arg(i)
              << QStringLiteral("p%1a:g%1").arg(i) << QStringLiteral("p%1b:g%1").arg(i);
    }
    SavedPlaylist programme = programmeOf(specs);
    for (PlaylistItem &item : programme.items) {
        // Texts grow with their id, so rows differ in height: "t0" repeats the sentence 8 times,
        // "t10" 12 times.
        if (item.type == PlaylistItemType::text)
            item.text = QStringLiteral("Une annonce assez longue. ").repeated(item.id.size() * 4);
    }
    open(programme);
    auto *scroll = named<QScrollArea>(editor, "editorScroll");
    QScrollBar *bar = scroll->verticalScrollBar();
    const QStringList keys = editor->shownRowKeys();
    ASSERT_EQ(keys.size(), 120);
    // The last row lies far below the view and is not made.
    EXPECT_EQ(editor->rowWidget(keys.last()), nullptr);

    // Each row made stands 8 px below the one above it, with the height its layout asks for.
    const auto checkRows = [&] {
        test::runQueuedEvents();
        QWidget *above = nullptr;
        for (const QString &key : keys) {
            QWidget *shown = editor->rowWidget(key);
            if (shown) {
                EXPECT_TRUE(shown->isVisibleTo(editor)) << key.toStdString();
                // A row whose height depends on its width is checked against the height it gives
                // for that width.
                EXPECT_EQ(shown->height(), shown->hasHeightForWidth()
                                               ? shown->heightForWidth(shown->width())
                                               : shown->sizeHint().height())
                    << key.toStdString();
                if (above) {
                    EXPECT_EQ(shown->y(), above->y() + above->height() + 8);
                }
            }
            // above holds the previous key's widget even when it is null, so the 8 px check is
            // only made between two consecutive rows that are both made.
            above = shown;
        }
    };
    checkRows();

    // The first video's settings are opened and the first batch unfolded, which changes the height
    // of both rows.
    clickIn(tileOf(QStringLiteral("v0")), "toggleSettingsButton");
    clickIn(row(QStringLiteral("group_g0")), "batchToggle");
    checkRows();
    // Scrolled to the end, the first row is no longer made and the last one is.
    bar->setValue(bar->maximum());
    checkRows();
    EXPECT_EQ(editor->rowWidget(keys.first()), nullptr);
    EXPECT_NE(editor->rowWidget(keys.last()), nullptr);

    // A narrower window rewraps the texts; the rows' heights must follow.
    window.resize(700, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.width() == 700; }));
    checkRows();
    bar->setValue(0);
    checkRows();
    // Back at the top, the rows made again show v0 expanded and group_g0 unfolded, as they were
    // left, while v1 stays closed.
    EXPECT_TRUE(tileOf(QStringLiteral("v0"))->isExpanded());
    EXPECT_EQ(named<QToolButton>(row(QStringLiteral("group_g0")), "batchToggle")->toolTip(),
              QStringLiteral("Replier le lot"));
    EXPECT_FALSE(tileOf(QStringLiteral("v1"))->isExpanded());
}

TEST_F(PlaylistEditorScreenTest, ARepeatedItemIdStillGivesEachItemItsOwnRow)
{
    // A programme file may repeat an id: each copy keeps a row, and its tile changes that copy.
    SavedPlaylist programme = programmeOf({"a", "b", "a"});
    // The third item shares the first one's id but reads "Autre", so the two can be told apart.
    programme.items[2].text = QStringLiteral("Autre");
    open(programme);
    // A repeated id gets its occurrence number: the second "a" is keyed a#2.
    EXPECT_EQ(editor->shownRowKeys(), QStringList({"a", "b", "a#2"}));
    auto *field = editor->rowWidget(QStringLiteral("a#2"))->findChild<DurationField *>();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "20");
    // Only the copy whose tile was typed into changes; the first keeps 8.
    EXPECT_EQ(editor->items().at(0).durationSec, 8);
    EXPECT_EQ(editor->items().at(2).durationSec, 20);
    // Moved up, it is still the second "a", so its key stays a#2.
    clickIn(row(QStringLiteral("a#2")), "moveUpButton");
    clickIn(editor->rowWidget(QStringLiteral("a#2")), "deleteButton");
    test::runQueuedEvents();
    ASSERT_EQ(editor->items().size(), 2);
    // The deleted copy is the one that read "Autre".
    EXPECT_EQ(editor->items().at(0).text, QStringLiteral("A"));
    EXPECT_EQ(editor->items().at(1).text, QStringLiteral("B"));
}

TEST_F(PlaylistEditorScreenTest, OpeningReadsTheTrimOfEachVideo)
{
    // A video with a duration opens as cut; one without opens as playing in full.
    open(programmeOf({"v1:12", "v2"}));
    EXPECT_TRUE(editor->isTrimmed(QStringLiteral("v1")));
    EXPECT_FALSE(editor->isTrimmed(QStringLiteral("v2")));
    // A cut video keeps its duration when the cut is turned on again.
    named<QCheckBox>(tileOf(QStringLiteral("v1")), "trimVideoCheck")->click();
    named<QCheckBox>(tileOf(QStringLiteral("v1")), "trimVideoCheck")->click();
    // Turned off and on again, the duration is 10 s, not the 12 s it opened with.
    EXPECT_EQ(editor->items().at(0).durationSec, 10);
    clickIn(tileOf(QStringLiteral("v1")), "deleteButton");
    // A deleted video is no longer reported as cut.
    EXPECT_FALSE(editor->isTrimmed(QStringLiteral("v1")));
}

TEST_F(PlaylistEditorScreenTest, AnEmptyProgrammeSaysHowToAddItems)
{
    // std::nullopt opens a new, empty programme.
    open(std::nullopt);
    auto *empty = named<QLabel>(editor, "emptyText");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(),
              QStringLiteral("Ce programme est vide.\nAppuyez sur + pour ajouter des photos/vidéos "
                             "(plusieurs à la fois), un texte ou une horloge."));
    EXPECT_EQ(named<QPushButton>(editor, "addItemButton")->toolTip(),
              QStringLiteral("Ajouter un élément"));
    EXPECT_EQ(named<QLineEdit>(editor, "playlistNameField")->placeholderText(),
              QStringLiteral("Nom du programme"));
}

// A new programme is named by what is typed first; a stored one keeps its name until the user
// goes to it.
TEST_F(PlaylistEditorScreenTest, ANewProgrammeOpensOnItsName)
{
    open(std::nullopt);
    auto *name = named<QLineEdit>(editor, "playlistNameField");
    // The name field takes the focus on its own, and typing then goes to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
    QTest::keyClicks(window.focusWidget(), QStringLiteral("Vitrine"));
    EXPECT_EQ(name->text(), QStringLiteral("Vitrine"));
    // Only the first time: the focus given to the screen later stays off the name.
    editor->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(name->hasFocus());
    delete editor.data();
    test::runQueuedEvents();

    // A stored programme named Soldes, opened after the new one is gone.
    SavedPlaylist stored = programmeOf({"a"});
    stored.name = QStringLiteral("Soldes");
    open(stored);
    // Where the focus went is told once the screen has taken it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == editor || editor->isAncestorOf(focus));
    }));
    // The focus is inside the editor but not on the name field.
    EXPECT_FALSE(named<QLineEdit>(editor, "playlistNameField")->hasFocus());
    EXPECT_EQ(named<QLineEdit>(editor, "playlistNameField")->text(), QStringLiteral("Soldes"));
}

TEST_F(PlaylistEditorScreenTest, TheFloatingAddButtonCastsAPaintedShadowAndLeavesTheRowsClear)
{
    QStringList specs;
    for (int i = 0; i < 14; ++i)
        specs << QStringLiteral("t%1").arg(i);
    open(programmeOf(specs));
    auto *add = named<QPushButton>(editor, "addItemButton");
    // An effect would render the button again at every frame of the list scrolling beneath it.
    EXPECT_EQ(add->graphicsEffect(), nullptr);
    auto *shadow = named<QWidget>(editor, "addItemButtonShadow");
    auto *scroll = named<QScrollArea>(editor, "editorScroll");
    // Two window sizes; at each, the list is scrolled to its end before checking.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 640)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == size; }));
        test::runQueuedEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        EXPECT_TRUE(shadow->isVisible());
        // The shadow is drawn under the button: it covers the button's geometry and comes earlier
        // among the editor's children, which Qt stacks below later ones.
        EXPECT_TRUE(shadow->geometry().contains(add->geometry()));
        EXPECT_LT(editor->children().indexOf(shadow), editor->children().indexOf(add));
        // The last row, with the list at its end, is the one the button could cover.
        QWidget *last = row(specs.last());
        for (const char *name :
             {"deleteButton", "moveUpButton", "moveToButton", "moveDownButton"}) {
            auto *button = named<QWidget>(last, name);
            // Each button's rectangle is mapped into the editor's coordinates so it can be
            // compared with the add button's geometry.
            const QRect shown(button->mapTo(editor, QPoint(0, 0)), button->size());
            EXPECT_FALSE(shown.intersects(add->geometry())) << name;
        }
        // Wherever the list is scrolled, no row passes under the button: the list ends above it.
        EXPECT_FALSE(scroll->geometry().intersects(add->geometry()));
    }
}

// A new item lands at the end of the list, maybe below the fold: the list shows it.
TEST_F(PlaylistEditorScreenTest, AnAddedItemIsBroughtIntoView)
{
    // The recorder answers the text dialog that the add sheet opens.
    test::RecordingDialogs dialogs(registry);
    QStringList specs;
    for (int i = 0; i < 14; ++i)
        specs << QStringLiteral("t%1").arg(i);
    open(programmeOf(specs));
    // At 1280×720 the 14 slides no longer fit, so the list scrolls.
    window.resize(1280, 720);
    auto *scroll = named<QScrollArea>(editor, "editorScroll");
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    // The list is back at its top when the item is added.
    scroll->verticalScrollBar()->setValue(0);
    addTextThroughTheSheet();
    ASSERT_EQ(editor->items().size(), 15);
    // The new item is the last row.
    const QString added = editor->shownRowKeys().last();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Passes only once that row is made and lies wholly inside the viewport.
        QWidget *shown = editor->rowWidget(added);
        if (!shown) return false;
        const QRect area(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size());
        return scroll->viewport()->rect().contains(area);
    }));
}

// Leaving with unsaved changes asks as the legal board editor does; nothing is stored unless the
// user saves. Untouched or saved, the editor closes at once.
TEST_F(PlaylistEditorScreenTest, LeavingWithUnsavedChangesAsksFirst)
{
    // Each case: what is done before leaving, the answer to the question, whether Escape is used
    // instead of the back arrow, and whether the editor closes.
    struct Case
    {
        const char *name;
        std::function<void(PlaylistEditorScreenTest &)> act;
        // None: the question is dismissed; "": no question is asked.
        std::optional<QString> answer;
        bool byKey;
        bool closes;
    };
    const auto rename = [](PlaylistEditorScreenTest &t) {
        named<QLineEdit>(t.editor, "playlistNameField")->setText(QStringLiteral("Vitrine d'hiver"));
    };
    // Saving is awaited until the editor is no longer busy and a snack has appeared, so no unsaved
    // change is left.
    const auto renameAndSave = [rename](PlaylistEditorScreenTest &t) {
        rename(t);
        clickIn(t.editor, "saveButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t.editor->isBusy(); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t.snackTexts().isEmpty(); }));
    };
    const Case cases[] = {
        {"untouched", nullptr, u""_s, false, true},
        {"untouched, by key", nullptr, u""_s, true, true},
        {"renamed, stay", rename, u"Rester"_s, false, false},
        {"renamed, dismissed", rename, std::nullopt, true, false},
        {"renamed, leave", rename, u"Quitter"_s, false, true},
        {"renamed, leave by key", rename, u"Quitter"_s, true, true},
        {"renamed and saved", renameAndSave, u""_s, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The programme is stored before each case, so stored().value(0) always reads it.
        test::awaitTask(services->store.upsertPlaylist(programmeOf({"a"})));
        open(programmeOf({"a"}));
        test::runQueuedEvents();
        if (c.act) c.act(*this);
        // Read after the act, so a name saved by the case is the reference the leaving must not
        // change.
        const QString storedName = stored().value(0).name;
        test::Alert question;
        // The hook is armed only when a question is expected; std::nullopt makes it dismiss the
        // question.
        if (c.answer != u""_s) {
            test::whenAlertOpens(question, c.answer);
        }
        if (c.byKey) {
            auto *save = named<QToolButton>(editor, "saveButton");
            save->setFocus();
            // Escape from the save button leaves the same way as the back arrow.
            QTest::keyClick(save, Qt::Key_Escape);
        } else {
            clickIn(editor, "appBarBack");
        }
        ASSERT_TRUE(test::waitForNoDialog());
        if (c.answer != u""_s) {
            // The expected texts go through withNonBreakingSpaces, the form in which the question
            // shows them.
            EXPECT_EQ(question.title, withNonBreakingSpaces(u"Quitter sans enregistrer ?"_s));
            EXPECT_EQ(question.text,
                      withNonBreakingSpaces(u"Les modifications du programme seront perdues."_s));
            EXPECT_EQ(question.buttons, (QStringList{u"Rester"_s, u"Quitter"_s}));
        }
        if (c.closes) {
            // The editor leaves the stack's top later, so that is waited for.
            EXPECT_TRUE(QTest::qWaitFor([&] { return stack->top() != editor.data(); }));
        } else {
            test::runQueuedEvents();
            EXPECT_EQ(stack->top(), editor.data());
            EXPECT_TRUE(editor->hasUnsavedChanges());
        }
        // Neither staying nor leaving stores anything.
        EXPECT_EQ(stored().value(0).name, storedName);
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(PlaylistEditorScreenTest, AddAndEditGoThroughTheDialogOfEachKind)
{
    test::RecordingDialogs dialogs(registry);
    open(programmeOf({"a"}));
    addTextThroughTheSheet();
    ASSERT_EQ(editor->items().size(), 2);
    const PlaylistItem added = editor->items().at(1);
    EXPECT_EQ(added.text, QStringLiteral("edited text"));
    // The id the dialog answered with is replaced by the item's own.
    EXPECT_NE(added.id, QStringLiteral("dialog-id"));
    // The new row is keyed by that fresh id.
    EXPECT_EQ(editor->shownRowKeys(), QStringList({"a", added.id}));

    clickIn(tileOf(QStringLiteral("a")), "editButton");
    // The item is copied for the dialog, and what its tile shows read, on a worker.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return named<QLabel>(tileOf(QStringLiteral("a")), "itemTitle")->text() ==
                   QStringLiteral("edited text");
        },
        5000));
    // The edited item keeps the id "a", and its text is the dialog's answer.
    EXPECT_EQ(editor->items().at(0).id, QStringLiteral("a"));
    EXPECT_EQ(editor->items().at(0).text, QStringLiteral("edited text"));
    ASSERT_FALSE(dialogs.calls.isEmpty());
    // The last dialog opened was handed item a.
    EXPECT_EQ(dialogs.calls.last().initialId, QStringLiteral("a"));
}

// An item's dialog that stays open until the test answers it, and counts its openings; opened
// again, it is cancelled at once.
struct HeldDialog
{
    // Counts every opening of the text dialog, the first included.
    int opened = 0;
    ScreenOutcome<PlaylistItem> outcome;

    explicit HeldDialog(DialogRegistry &registry)
    {
        // Takes the text kind's place in the registry: the first opening waits until answer() is
        // called, every later one answers nothing at once.
        registry.item(KindId::text) = [this](QWidget *, const ItemKind &, DialogRegistry::Initial) {
            return wait(++opened == 1);
        };
    }
    QCoro::Task<DialogRegistry::ItemResult> wait(bool first)
    {
        if (!first) co_return std::nullopt;
        // The completion is awaited, so the dialog's task ends only when answer() finishes the
        // outcome.
        ScreenOutcome<PlaylistItem>::Completion completion = outcome.completion();
        co_return co_await completion;
    }
    void answer(PlaylistItem item)
    {
        // The result is set before finish, so the finished outcome carries the item.
        outcome.setResult(std::move(item));
        outcome.finish();
    }
};

// The edited item goes back where its item is when the dialog answers, found by its id: rows can
// move while what its tile shows is read; one that went meanwhile takes nothing back. A second
// press while a dialog is opening or open opens no other.
TEST_F(PlaylistEditorScreenTest, EditedItemGoesBackToItsItemWhereverItIs)
{
    const auto press = [this](const char *id, const char *button) {
        clickIn(tileOf(QString::fromLatin1(id)), button);
    };
    // Searched by text, since the edited item keeps b's id.
    const auto hasEdited = [](const QList<PlaylistItem> &items) {
        return std::any_of(items.cbegin(), items.cend(),
                           [](const PlaylistItem &item) { return item.text == u"edited b"_s; });
    };
    struct Case
    {
        const char *name;
        std::function<void()> meanwhile;
        QStringList ids;
        bool replaced;
    };
    // b is left in place, moved to the end, or deleted while its dialog is open.
    const QList<Case> cases = {
        {"in place", [] {}, {"a", "b", "c"}, true},
        {"moved to the end", [this] { editor->moveRowTo(1, 2); }, {"a", "c", "b"}, true},
        {"removed", [&] { press("b", "deleteButton"); }, {"a", "c"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeldDialog dialog(registry);
        open(programmeOf({"a", "b", "c"}));
        press("b", "editButton");
        // The copy for the dialog is made on a worker, so the opening is waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.opened == 1; }, 5000));
        // Two more presses, on b and on c, while a dialog is open: neither may open another, so
        // opened stays 1.
        press("b", "editButton");
        press("c", "editButton");
        c.meanwhile();
        PlaylistItem edited = itemFrom(QStringLiteral("b"));
        edited.text = QStringLiteral("edited b");
        // The answer keeps b's id and carries the new text.
        dialog.answer(edited);
        // The edited item is in the programme as soon as the dialog answers: a save then has it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.outcome.isDone(); }, 5000));
        test::runQueuedEvents();
        // The saved programme holds the edit exactly when b was still there to take it.
        EXPECT_EQ(hasEdited(editor->buildSavedPlaylist().items), c.replaced);
        // Once the edit is over, the next press opens a dialog again (which answers at once).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // b's tile is pressed at every poll until the editor accepts a new edit and the
                // dialog opens a second time, answering nothing.
                if (dialog.opened == 1) press("a", "editButton");
                return dialog.opened == 2;
            },
            5000));
        EXPECT_EQ(idsOf(editor->items()), c.ids);
        EXPECT_EQ(hasEdited(editor->items()), c.replaced);
        if (c.replaced) {
            // The tile's face is read on a worker: it shows the edit once that read is back.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return named<QLabel>(tileOf(QStringLiteral("b")), "itemTitle")->text() ==
                           u"edited b"_s;
                },
                5000));
        }
        delete editor.data();
        test::runQueuedEvents();
    }
}

// Once an item's dialog has answered, another item opens while what the first one's tile shows is
// read on a worker; rows drawn again meanwhile keep the tile as it was rather than reading the
// edited item here.
TEST_F(PlaylistEditorScreenTest, ASecondItemOpensWhileTheFirstOnesTileIsRead)
{
    HeldDialog dialog(registry);
    open(programmeOf({"a", "b", "c"}));
    clickIn(tileOf(u"b"_s), "editButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.opened == 1; }, 5000));
    const auto titleOfB = [this] { return named<QLabel>(tileOf(u"b"_s), "itemTitle")->text(); };
    ASSERT_EQ(titleOfB(), u"B"_s);

    // Workers are held after the dialog opened, so the read of b's new face cannot run yet.
    test::HeldWorkers held;
    ASSERT_TRUE(held.allHeld());
    PlaylistItem edited = itemFrom(u"b"_s);
    edited.text = u"edited b"_s;
    dialog.answer(edited);
    // The item is replaced at once, before its tile is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->items().at(1).text == u"edited b"_s; }, 5000));
    // Moving a row makes the rows be drawn again while that read still waits.
    editor->moveRowTo(2, 0);
    test::runQueuedEvents();
    EXPECT_EQ(idsOf(editor->items()), QStringList({"c", "a", "b"}));
    // The tile keeps its old title: the edited item was not read on this thread.
    EXPECT_EQ(titleOfB(), u"B"_s);
    // A new edit is pressed before the read has run; once the workers are free, the second dialog
    // opens and b's tile gets its new face.
    clickIn(tileOf(u"a"_s), "editButton");
    held.letGo();
    // The second dialog answers at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.opened == 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return titleOfB() == u"edited b"_s; }, 5000));
}

// Saved from the keyboard, the legal board editor gives the focus back to the board's edit
// button, not to the programme editor's back arrow, which the next Space would press.
TEST_F(PlaylistEditorScreenTest, SavingTheLegalBoardGivesTheFocusBackToItsEditButton)
{
    // Serves the legal board editor for boards from this registry.
    LegalBoardEditorScreen::serve(registry, *services);
    SavedPlaylist programme = programmeOf({"a"});
    programme.items.append(
        LegalBoardConfig::withDefaults().toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    open(programme);
    // A Tab focus reason, so the focus counts as given from the keyboard.
    named<QAbstractButton>(tileOf(QStringLiteral("board")), "editButton")
        ->setFocus(Qt::TabFocusReason);
    // Space presses the focused button, as the keyboard would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return qobject_cast<LegalBoardEditorScreen *>(stack->top()) != nullptr; }, 5000));
    named<QAbstractButton>(stack->top(), "legalSave")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Saving closes the board editor and puts the programme editor on top again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return stack->top() == editor.data(); }, 5000));
    test::runQueuedEvents();
    EXPECT_EQ(QApplication::focusWidget(),
              named<QAbstractButton>(tileOf(QStringLiteral("board")), "editButton"));
}

// --- Shape and overlay -----------------------------------------------------------------------

TEST_F(PlaylistEditorScreenTest, ShapeDialogWarnsAboutItemsThatDoNotFitTheCircle)
{
    struct Case
    {
        const char *name;
        QStringList items;
        QStringList snacks;
    };
    const QList<Case> cases = {
        {"one text",
         {"a", "p1"},
         {"1 élément n'est pas adapté à l'écran rond : il est signalé en orange."}},
        {"two texts",
         {"a", "b", "v"},
         {"2 éléments ne sont pas adaptés à l'écran rond : ils sont signalés en orange."}},
        {"photos and videos fit", {"p1", "v"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Snack bars of earlier cases are deleted, so only this case's warnings are counted.
        for (SnackBar *bar : window.findChildren<SnackBar *>())
            delete bar;
        open(programmeOf(c.items));
        // A programme opens rectangular unless told otherwise.
        EXPECT_EQ(named<QLabel>(editor, "shapeTitle")->text(),
                  QStringLiteral("Format de l'écran : rectangulaire"));
        bool checkOnRectangular = false;
        QPointer<QTimer> answer = test::whenModalOpens([&](QWidget *dialog) {
            // When the shape dialog opens, the rectangular option carries the check mark.
            checkOnRectangular = named<QWidget>(dialog, "shapeOptionRectangular")
                                     ->findChild<QLabel *>(QStringLiteral("shapeCheck")) != nullptr;
            clickIn(dialog, "shapeOptionRound");
        });
        clickIn(editor, "shapeLine");
        ASSERT_TRUE(test::waitUntilAnswered(answer));
        EXPECT_TRUE(checkOnRectangular);
        EXPECT_TRUE(editor->isRound());
        // Switching shape keeps every item; texts are only flagged, never removed.
        EXPECT_EQ(idsOf(editor->items()), idsOf(itemsFrom(c.items)));
        EXPECT_EQ(named<QLabel>(editor, "shapeTitle")->text(),
                  QStringLiteral("Format de l'écran : rond"));
        // A round screen has no overlay line; the round band shows instead.
        EXPECT_FALSE(named<QWidget>(editor, "overlayLine")->isVisible());
        EXPECT_TRUE(named<QWidget>(editor, "roundBand")->isVisible());
        // Text slides do not fit the circle, photos and videos do, so the snack counts the texts,
        // in the singular or the plural, or does not appear.
        EXPECT_EQ(snackTexts(), c.snacks);

        answer = test::whenModalOpens(
            [](QWidget *dialog) { clickIn(dialog, "shapeOptionRectangular"); });
        clickIn(editor, "shapeLine");
        ASSERT_TRUE(test::waitUntilAnswered(answer));
        EXPECT_FALSE(editor->isRound());
        EXPECT_TRUE(named<QWidget>(editor, "overlayLine")->isVisible());
        // Going back to rectangular adds no snack.
        EXPECT_EQ(snackTexts(), c.snacks);
        delete editor.data();
    }
}

TEST_F(PlaylistEditorScreenTest, OverlaySummaryNamesEachPart)
{
    struct Case
    {
        ProgramOverlay overlay;
        const char *summary;
    };
    const QString logo = QStringLiteral("/media/logo.png");
    const QString feed = QStringLiteral("https://example.org/rss");
    // With the overlay off the summary says "logo+heure désactivés" even with a logo, and a ticker
    // counts only with a feed address.
    const QList<Case> cases = {
        {{}, "logo+heure désactivés, pas de bandeau"},
        {{.enabled = true}, "pas de logo, heure, pas de bandeau"},
        {{.enabled = true, .logoLocalPath = logo, .showClock = false},
         "logo, pas d'heure, pas de bandeau"},
        {{.enabled = false,
          .logoLocalPath = logo,
          .newsTickerEnabled = true,
          .newsTickerFeedUrl = feed},
         "logo+heure désactivés, bandeau actu"},
        // A ticker without a feed does not count.
        {{.enabled = true, .newsTickerEnabled = true}, "pas de logo, heure, pas de bandeau"},
    };
    for (const Case &c : cases) {
        // overlaySummary is static and reads only the overlay it is given.
        EXPECT_EQ(PlaylistEditorScreen::overlaySummary(c.overlay), QString::fromUtf8(c.summary));
    }
}

TEST_F(PlaylistEditorScreenTest, OverlaySheetReplacesTheOverlayOnlyWhenConfirmed)
{
    open(programmeOf({"a"}));
    // A change followed by Annuler must leave the overlay as it was.
    QPointer<QTimer> answer = test::whenModalOpens([](QWidget *sheet) {
        named<SwitchRow>(sheet, "overlayEnabled")->toggle()->click();
        clickIn(sheet, "overlayCancel");
    });
    clickIn(editor, "overlayLine");
    ASSERT_TRUE(test::waitUntilAnswered(answer));
    // The default overlay is off and stays off.
    EXPECT_FALSE(editor->overlay().enabled);

    answer = test::whenModalOpens([](QWidget *sheet) {
        named<SwitchRow>(sheet, "overlayEnabled")->toggle()->click();
        clickIn(sheet, "overlayConfirm");
    });
    clickIn(editor, "overlayLine");
    ASSERT_TRUE(test::waitUntilAnswered(answer));
    EXPECT_TRUE(editor->overlay().enabled);
    // The summary line follows the confirmed overlay.
    EXPECT_EQ(named<QLabel>(editor, "overlaySummary")->text(),
              QStringLiteral("pas de logo, heure, pas de bandeau"));
}

TEST_F(PlaylistEditorScreenTest, AProgrammeBecomesRoundInThreeWays)
{
    SavedPlaylist stored = programmeOf({"a"});
    stored.roundScreen = true;
    open(stored);
    EXPECT_TRUE(editor->isRound());
    delete editor.data();

    // A new programme opened for a round player is round from the start.
    Device round = device;
    round.screenType = ScreenType::round;
    open(std::nullopt, round);
    EXPECT_TRUE(editor->isRound());
    EXPECT_FALSE(named<QWidget>(editor, "overlayLine")->isVisible());
    delete editor.data();

    // Opened from the programme list: its last player, found round in the background.
    storeDevice(round);
    // A stored programme that was last sent to the round player, now stored too.
    SavedPlaylist sent = programmeOf({"a"});
    sent.lastSentToDeviceId = round.id;
    open(sent);
    // The player is looked up in the store after opening, so the round shape is awaited.
    EXPECT_TRUE(QTest::qWaitFor([this] { return editor->isRound(); }, 5000));
    EXPECT_FALSE(named<QWidget>(editor, "overlayLine")->isVisible());
    delete editor.data();

    // A lookup that fails leaves the shape alone and says nothing.
    test::fakePreferences(*services).failure = QStringLiteral("Base verrouillée");
    // The store is made to fail through the fake preferences just before opening, so the lookup of
    // the last player fails.
    open(sent);
    test::runQueuedEvents();
    EXPECT_FALSE(editor->isRound());
    // No dialog reports the failed lookup.
    EXPECT_EQ(test::openDialog(), nullptr);
}

// --- Saving ----------------------------------------------------------------------------------

TEST_F(PlaylistEditorScreenTest, SavingStoresTheWorkingCopyAndSaysSoAfterwards)
{
    open(std::nullopt);
    // A new programme gets a random version-4 uuid as its local id.
    EXPECT_EQ(QUuid::fromString(editor->localId()).version(), QUuid::Random);
    // The loop switch starts on, and this click turns it off.
    named<SwitchRow>(editor, "loopSwitch")->toggle()->click();
    // A blank name is saved as "Programme sans nom".
    named<QLineEdit>(editor, "playlistNameField")->setText(QStringLiteral("   "));
    clickIn(editor, "saveButton");
    test::runQueuedEvents();

    QList<SavedPlaylist> programmes = stored();
    ASSERT_EQ(programmes.size(), 1);
    EXPECT_EQ(programmes.at(0).localId, editor->localId());
    EXPECT_EQ(programmes.at(0).name, QStringLiteral("Programme sans nom"));
    EXPECT_FALSE(programmes.at(0).loop);
    // A new programme gets the theme "noir", while a stored one keeps its own.
    EXPECT_EQ(programmes.at(0).theme, QStringLiteral("noir"));
    EXPECT_EQ(programmes.at(0).overlay, ProgramOverlay());
    EXPECT_FALSE(programmes.at(0).lastSentToDeviceId);
    // Stamped with the fake clock's time.
    EXPECT_EQ(QDateTime(programmes.at(0).updatedAt), services->clock->now());
    EXPECT_EQ(snackTexts(), QStringList{QStringLiteral("Programme enregistré.")});
    delete editor.data();

    // A stored programme keeps its id, theme and last send; saving twice replaces it.
    SavedPlaylist sent = programmeOf({"a", "b"});
    sent.lastSentToDeviceId = QStringLiteral("elsewhere");
    sent.lastSentVersion = QStringLiteral("v7");
    open(sent);
    named<QLineEdit>(editor, "playlistNameField")->setText(QStringLiteral("  Soldes  "));
    clickIn(row(QStringLiteral("b")), "moveUpButton");
    clickIn(editor, "saveButton");
    test::runQueuedEvents();
    programmes = stored();
    // Two programmes: the new one saved above and prog-1.
    ASSERT_EQ(programmes.size(), 2);
    EXPECT_EQ(programmes.at(1).localId, QStringLiteral("prog-1"));
    // The spaces around the name are dropped.
    EXPECT_EQ(programmes.at(1).name, QStringLiteral("Soldes"));
    EXPECT_EQ(programmes.at(1).theme, QStringLiteral("clair"));
    EXPECT_EQ(idsOf(programmes.at(1).items), QStringList({"b", "a"}));
    // Saving keeps the record of the last send untouched.
    EXPECT_EQ(programmes.at(1).lastSentToDeviceId, QStringLiteral("elsewhere"));
    EXPECT_EQ(programmes.at(1).lastSentVersion, QStringLiteral("v7"));
}

// Pressed from the keyboard, the save icon keeps the focus while it is turned off: the next Space
// saves again instead of pressing the back arrow and leaving the editor.
TEST_F(PlaylistEditorScreenTest, TheSaveIconKeepsTheFocusItWasPressedWith)
{
    open(programmeOf({"a"}));
    auto *save = named<QToolButton>(editor, "saveButton");
    // A Tab focus reason, so the save icon counts as focused from the keyboard.
    save->setFocus(Qt::TabFocusReason);
    // Two presses: the second must find the focus still on the save icon.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->isSaving(); }, 5000));
        test::runQueuedEvents();
        EXPECT_EQ(QApplication::focusWidget(), save);
        // Space never reached the back arrow: the editor is still the current screen.
        EXPECT_EQ(stack->currentWidget(), editor.data());
    }
}

TEST_F(PlaylistEditorScreenTest, AFailedSaveIsReportedAndTheWorkingCopyStays)
{
    open(programmeOf({"a"}));
    // The store fails through the fake preferences, with this message.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein.");
    QString title;
    QString text;
    QPointer<QTimer> answer = test::whenModalOpens([&](QWidget *dialog) {
        title = named<QLabel>(dialog, "alertTitle")->text();
        text = named<QLabel>(dialog, "alertText")->text();
        static_cast<OverlayDialog *>(dialog)->reject();
    });
    clickIn(editor, "saveButton");
    ASSERT_TRUE(test::waitUntilAnswered(answer));
    EXPECT_EQ(title, QStringLiteral("Enregistrement impossible"));
    EXPECT_TRUE(text.contains(QStringLiteral("Disque plein."))) << text.toStdString();
    // No "saved" snack follows a failed save.
    EXPECT_TRUE(snackTexts().isEmpty());
    EXPECT_FALSE(editor->isSaving());
    EXPECT_TRUE(named<QToolButton>(editor, "saveButton")->isEnabled());
    // The working copy's items are unchanged.
    EXPECT_EQ(idsOf(editor->items()), QStringList{QStringLiteral("a")});
}

// --- Sending ---------------------------------------------------------------------------------

TEST_F(PlaylistEditorScreenTest, AnEmptyProgrammeIsNotSent)
{
    open(std::nullopt, device);
    clickIn(editor, "sendButton");
    test::runQueuedEvents();
    // An empty programme is refused with a snack before anything is stored or sent.
    EXPECT_EQ(snackTexts(),
              QStringList{QStringLiteral("Ajoutez au moins un élément avant d'envoyer.")});
    EXPECT_EQ(player.requestCount(), 0);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(PlaylistEditorScreenTest, NoPlayerChosenStoresNothing)
{
    // Stored so the player picker lists it.
    storeDevice(device);
    open(programmeOf({"a"}));
    // Without a target the picker opens first; closing it stops the send before anything is
    // stored.
    sendAnswering(Ends::editorStays,
                  {{"devicePickerSheet", [](OverlayDialog *sheet) { sheet->reject(); }}});
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(player.requestCount(), 0);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isSending());
}

TEST_F(PlaylistEditorScreenTest, APlayerPickedInTheSheetGetsTheProgrammeAndTheEditorCloses)
{
    storeDevice(device);
    open(programmeOf({"a"}));
    // The name typed here shows up in no check; the snack names the player, not the programme.
    named<QLineEdit>(editor, "playlistNameField")->setText(QStringLiteral("Vitrine"));
    sendAnswering(Ends::editorCloses, {{"devicePickerSheet", [](OverlayDialog *sheet) {
                                            clickIn(sheet, "devicePickerRow0");
                                        }}});

    ASSERT_EQ(uploads().size(), 1);
    // A player with one face is sent to without a query.
    EXPECT_FALSE(uploads().at(0).hasQuery);
    const QList<SavedPlaylist> programmes = stored();
    ASSERT_EQ(programmes.size(), 1);
    EXPECT_EQ(programmes.at(0).lastSentToDeviceId, device.id);
    // The stored programme records the player it was sent to and a version that is not empty.
    EXPECT_TRUE(programmes.at(0).lastSentVersion && !programmes.at(0).lastSentVersion->isEmpty());
    EXPECT_FALSE(programmes.at(0).roundScreen);
    EXPECT_EQ(snackTexts(), QStringList{QStringLiteral("Programme envoyé à « Accueil ».")});
    test::runQueuedEvents();
    // The editor is deleted after a successful send, leaving only the first screen on the stack.
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(PlaylistEditorScreenTest, TheProgrammeIsStoredBeforeTheGuardsAsk)
{
    Device round = device;
    round.screenType = ScreenType::round;
    SavedPlaylist programme = programmeOf({"a"});
    open(programme, round);
    // Renamed so the stored copy can be seen to carry the change before the guard asks.
    named<QLineEdit>(editor, "playlistNameField")->setText(QStringLiteral("Nouveau nom"));
    QList<SavedPlaylist> duringGuard;
    sendAnswering(Ends::editorStays, {{"roundGuardDialog", [&](OverlayDialog *dialog) {
                                           // Read while the guard is open: the programme is
                                           // already stored, under its new name.
                                           duringGuard = stored();
                                           // roundGuardEdit goes back to editing instead of
                                           // sending.
                                           clickIn(dialog, "roundGuardEdit");
                                       }}});
    ASSERT_EQ(duringGuard.size(), 1);
    EXPECT_EQ(duringGuard.at(0).name, QStringLiteral("Nouveau nom"));
    EXPECT_EQ(player.requestCount(), 0);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isSending());
    // No send is recorded, since none happened.
    EXPECT_FALSE(stored().at(0).lastSentToDeviceId);
}

TEST_F(PlaylistEditorScreenTest, ASendToARoundPlayerStoresTheProgrammeAsRound)
{
    Device round = device;
    round.screenType = ScreenType::round;
    SavedPlaylist programme = programmeOf({"a"});
    programme.roundScreen = false;
    // The round player is picked in the sheet, not given when the editor opens.
    storeDevice(round);
    open(programme);
    ASSERT_FALSE(editor->isRound());
    sendAnswering(
        Ends::editorCloses,
        {{"devicePickerSheet", [](OverlayDialog *sheet) { clickIn(sheet, "devicePickerRow0"); }},
         {"roundGuardDialog",
          [](OverlayDialog *guard) { clickIn(guard, "roundGuardSendAnyway"); }}});
    ASSERT_EQ(uploads().size(), 1);
    const QList<SavedPlaylist> programmes = stored();
    ASSERT_EQ(programmes.size(), 1);
    // Sending anyway stores the programme as round.
    EXPECT_TRUE(programmes.at(0).roundScreen);
    EXPECT_EQ(programmes.at(0).lastSentToDeviceId, round.id);
}

TEST_F(PlaylistEditorScreenTest, BothFacesReceiveTheProgrammeInTurn)
{
    Json info = player.info();
    // A player reporting two faces makes the send ask which face to send to.
    info["faceCount"] = 2;
    player.setInfo(info);
    open(programmeOf({"a"}), device);
    sendAnswering(Ends::editorCloses,
                  {{"faceDialog", [](OverlayDialog *dialog) { clickIn(dialog, "faceOptionAB"); }}});
    const QList<test::FakeRequest> posts = uploads();
    ASSERT_EQ(posts.size(), 2);
    // Choosing both sends twice, face A before face B.
    EXPECT_EQ(QUrlQuery(posts.at(0).query).queryItemValue(QStringLiteral("face")),
              QStringLiteral("A"));
    EXPECT_EQ(QUrlQuery(posts.at(1).query).queryItemValue(QStringLiteral("face")),
              QStringLiteral("B"));
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
}

TEST_F(PlaylistEditorScreenTest, AFailedSendOffersRetryWhichAsksTheGuardsAgain)
{
    Json info = player.info();
    info["faceCount"] = 2;
    player.setInfo(info);
    // Every upload of the programme fails with HTTP 500.
    player.setReply("POST", QStringLiteral("/playlist"),
                    FakeReply::json({{"error", "disque plein"}}, 500));
    // A rectangular programme sent to a round player picked in the sheet.
    Device round = device;
    round.screenType = ScreenType::round;
    storeDevice(round);
    open(programmeOf({"a"}));

    int guardsAsked = 0;
    int facesAsked = 0;
    // The guard and face dialogs are counted to show that a retry asks them again.
    const Answer guard{"roundGuardDialog", [&](OverlayDialog *dialog) {
                           ++guardsAsked;
                           clickIn(dialog, "roundGuardSendAnyway");
                       }};
    const Answer face{"faceDialog", [&](OverlayDialog *dialog) {
                          ++facesAsked;
                          clickIn(dialog, "faceOptionA");
                      }};
    const QList<Answer> answers = {
        {"devicePickerSheet", [](OverlayDialog *sheet) { clickIn(sheet, "devicePickerRow0"); }},
        guard,
        face,
        {"alertDialog",
         [&](OverlayDialog *dialog) {
             EXPECT_EQ(named<QLabel>(dialog, "alertTitle")->text(),
                       QStringLiteral("Échec de l'envoi"));
             // Still sending: the actions that leave the copy are off, the rows stay usable.
             EXPECT_TRUE(editor->isSending());
             for (const char *name :
                  {"saveButton", "overlayLine", "shapeLine", "addItemButton", "sendButton"}) {
                 EXPECT_FALSE(named<QWidget>(editor, name)->isEnabled()) << name;
             }
             EXPECT_TRUE(named<QWidget>(editor, "loopSwitch")->isEnabled());
             EXPECT_TRUE(named<QWidget>(editor->rowWidget(QStringLiteral("a")), "moveToButton")
                             ->isEnabled() == false); // a single row: no place to move to
             EXPECT_TRUE(named<QWidget>(tileOf(QStringLiteral("a")), "deleteButton")->isEnabled());
             EXPECT_TRUE(named<QWidget>(editor, "sendSpinner")->isVisible());
             // Réessayer starts the send again from the guards.
             test::pressButton(dialog, QStringLiteral("Réessayer"));
         }},
        guard,
        face,
        {"alertDialog",
         [](OverlayDialog *dialog) { test::pressButton(dialog, QStringLiteral("Fermer")); }},
    };
    sendAnswering(Ends::editorStays, answers);
    EXPECT_EQ(guardsAsked, 2);
    EXPECT_EQ(facesAsked, 2);
    // Two uploads, one per attempt, each to face A only.
    EXPECT_EQ(uploads().size(), 2);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isSending());
    EXPECT_TRUE(named<QPushButton>(editor, "sendButton")->isEnabled());
    const QList<SavedPlaylist> programmes = stored();
    ASSERT_EQ(programmes.size(), 1);
    // A failed send records no last send, no version and no round shape.
    EXPECT_FALSE(programmes.at(0).lastSentToDeviceId);
    EXPECT_FALSE(programmes.at(0).lastSentVersion);
    EXPECT_FALSE(programmes.at(0).roundScreen);
}

TEST_F(PlaylistEditorScreenTest, AStoreFailureBeforeASendIsReportedAndNothingIsSent)
{
    open(programmeOf({"a"}), device);
    // The store is made to fail after opening, so the store done before sending fails.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein.");
    QString title;
    sendAnswering(Ends::editorStays, {{"alertDialog", [&](OverlayDialog *dialog) {
                                           title = test::readAlert(dialog).title;
                                           dialog->reject();
                                       }}});
    EXPECT_EQ(title, QStringLiteral("Enregistrement impossible"));
    // Nothing reaches the player when the store fails.
    EXPECT_EQ(player.requestCount(), 0);
    ASSERT_TRUE(editor);
    // The editor is idle again once the alert is closed.
    EXPECT_FALSE(editor->isBusy());
}

} // namespace
} // namespace vp
