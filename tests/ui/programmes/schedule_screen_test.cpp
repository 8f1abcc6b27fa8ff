// The weekly schedule screen driven as a user would, against the in-memory store and a fake
// player on loopback: programmes and their default, slots and their sheet, the bundle the player
// receives and what the store holds afterwards.
#include "app_services.h"
#include "models/players/schedule_slot.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/player_screen_test.h"
#include "support/run_queued_events.h"
#include "support/sent_manifests.h"
#include "support/shown_order.h"
#include "support/stored_programmes.h"
#include "ui/kit/card_row.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/list_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/time_picker_dialog.h"
#include "ui/programmes/schedule_screen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace vp {
namespace {

using test::FakePlayer;
using test::FakeReply;
using test::FakeRequest;
using test::manifestOf;
using test::pressButton;

// Drives the weekly schedule screen through its widgets, as a user would, and checks both what it
// shows and what the in-memory store holds afterwards. The fixture stores a fixed set of
// programmes and, optionally, a schedule for the fixture device. It then pushes a new screen onto
// the stack, waits until loading ends, and finds cards, sheets and buttons by object name. Sheets
// and alerts are read from the topmost overlay dialog, and an answer is either given directly or
// registered ahead with whenDialogNamed. Send tests inspect the uploads the fake player received
// and the send records left on each stored programme. Card holds the title and subtitle of one
// card row, so a whole list of cards can be compared in one assertion.
struct Card
{
    QString title;
    QString subtitle;
    bool operator==(const Card &) const = default;
};

// Lets GoogleTest print Card values, so a failed comparison of card lists shows titles and
// subtitles instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const Card &card)
{
    return out << '{' << card.title.toStdString() << " | " << card.subtitle.toStdString() << '}';
}

// A Monday-to-Friday slot (days 1 to 5) from 09:00 to 18:00, which the screen summarises as
// "Semaine (L-V) · 09:00–18:00". Tests change single fields afterwards to build the case they
// need.
ScheduleSlot makeSlot(const QString &id, const QString &programId, int priority = 0)
{
    ScheduleSlot slot;
    slot.id = id;
    slot.programId = programId;
    slot.days = {1, 2, 3, 4, 5};
    slot.startTime = QStringLiteral("09:00");
    slot.endTime = QStringLiteral("18:00");
    slot.priority = priority;
    return slot;
}

// Each test uses a fresh fixture, so store(), open() and the helpers act on one device with the
// same five programmes unless a test replaces `programmes` before calling store().
class ScheduleScreenTest : public test::PlayerScreenTest
{
  protected:
    void SetUp() override
    {
        // The base setup runs first because programme() below writes its photo files under
        // services->documents. Ids run from a to e, and only a (two photos) and b (one photo)
        // carry items, so sending both uploads three files.
        PlayerScreenTest::SetUp();
        // Stored out of name order; shown in character-code order.
        programmes = {programme(QStringLiteral("a"), QStringLiteral("Vitrine"), 2),
                      programme(QStringLiteral("e"), QStringLiteral("Été"), 0),
                      programme(QStringLiteral("b"), QStringLiteral("Menu"), 1),
                      programme(QStringLiteral("d"), QStringLiteral("accueil"), 0),
                      programme(QStringLiteral("c"), QStringLiteral("Zèbre"), 0)};
    }

    // Each item is backed by a real 4096-byte file named after the id and index, so programme("a",
    // …, 2) writes a-0.jpg and a-1.jpg. updatedAt is fixed, with an extra precision part of 123,
    // so a send can be shown to leave it untouched. A file that fails to open only records a
    // failure and the build goes on.
    SavedPlaylist programme(const QString &id, const QString &name, int photos)
    {
        SavedPlaylist p;
        p.localId = id;
        p.name = name;
        p.updatedAt = PreciseDateTime(QDateTime(QDate(2025, 1, 2), QTime(8, 0)), 123);
        for (int i = 0; i < photos; ++i) {
            const QString path =
                services->documents->path() + QStringLiteral("/%1-%2.jpg").arg(id).arg(i);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, static_cast<char>('a' + i)));
            p.items << PlaylistItem::image(
                {.id = QStringLiteral("%1-%2").arg(id).arg(i), .localFilePath = path});
        }
        return p;
    }

    // The programmes are always written; the schedule only when one is given. With none, the
    // device has no stored schedule at all, which the first test relies on.
    void store(const std::optional<DeviceSchedule> &schedule = std::nullopt)
    {
        test::awaitTask(services->store.savePlaylists(programmes));
        if (schedule) test::awaitTask(services->store.upsertSchedule(*schedule));
    }

    // Ids may name programmes that are not stored, such as "gone", to stand for programmes deleted
    // elsewhere. updatedAt is fixed so that a write by the screen shows up as a date taken from
    // the clock.
    DeviceSchedule schedule(QStringList ids, std::optional<QString> defaultId,
                            std::vector<ScheduleSlot> slotList = {})
    {
        return {.deviceId = device.id,
                .programIds = std::move(ids),
                .timeSlots = std::move(slotList),
                .defaultProgramId = std::move(defaultId),
                .updatedAt = PreciseDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)))};
    }

    // The screen is also recorded in the base fixture's `pushed`. The wait of up to five seconds
    // for loading to end comes before any widget lookup, since cards and labels are only built
    // from the loaded schedule.
    ScheduleScreen *open()
    {
        screen = new ScheduleScreen(*services, device);
        pushed = screen;
        stack->push(screen);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->isLoading(); }, 5000));
        return screen;
    }

    // Reads the store afresh on every call, so each call sees the latest write. It is empty while
    // the screen has written nothing for the device.
    std::optional<DeviceSchedule> stored()
    {
        return test::awaitTask(services->store.loadScheduleForDevice(device.id));
    }

    // Uses shownInOrder so the list follows the on-screen order; the priority and name-order tests
    // depend on that.
    QList<Card> cards(const QString &name) const
    {
        QList<Card> found;
        for (CardRow *card : test::shownInOrder<CardRow>(screen, name)) {
            found << Card{card->title(), card->subtitle()};
        }
        return found;
    }

    QStringList programmeTitles() const
    {
        QStringList titles;
        for (const Card &card : cards(QStringLiteral("programmeCard")))
            titles << card.title;
        return titles;
    }

    // Searches every child named programmeCard, whatever its position. A missing card records a
    // failure and returns null, which callers check before use.
    CardRow *programmeCard(const QString &title) const
    {
        for (CardRow *card : screen->findChildren<CardRow *>(QStringLiteral("programmeCard"))) {
            if (card->title() == title) return card;
        }
        ADD_FAILURE() << "no programme card " << title.toStdString();
        return nullptr;
    }

    // Opens the actions sheet of a programme card.
    OverlayDialog *openCardActions(const QString &title) const
    {
        // Each step can fail, and any failure returns null: no card, no menu button, or a topmost
        // dialog that is not the actions sheet. Callers can then assert on the result.
        CardRow *card = programmeCard(title);
        if (!card) return nullptr;
        auto *button = card->findChild<QToolButton *>(QStringLiteral("programmeCardMenu"));
        if (!button) return nullptr;
        button->click();
        OverlayDialog *sheet = OverlayDialog::topmost();
        if (!sheet || sheet->objectName() != QLatin1String("programmeCardActions")) return nullptr;
        return sheet;
    }

    // The actions offered for a programme card, by their values; the sheet is then dismissed.
    QStringList menuValues(const QString &title) const
    {
        // Action rows are named "action_<value>", so "action_remove" yields "remove". The sheet is
        // rejected and its closing awaited so the next lookup starts with no dialog open.
        QStringList values;
        OverlayDialog *sheet = openCardActions(title);
        if (!sheet) return values;
        for (ListRow *row : sheet->findChildren<ListRow *>())
            values << row->objectName().mid(QStringLiteral("action_").size());
        sheet->reject();
        test::waitForNoDialog();
        return values;
    }

    void chooseInMenu(const QString &title, const QString &value)
    {
        // ASSERT inside this void helper ends only the helper. Running the queued events after the
        // sheet closes lets the work started by the tap finish before the caller reads the store.
        OverlayDialog *sheet = openCardActions(title);
        ASSERT_NE(sheet, nullptr);
        auto *row = sheet->findChild<ListRow *>(QStringLiteral("action_") + value);
        ASSERT_NE(row, nullptr) << value.toStdString();
        QTest::mouseClick(row, Qt::LeftButton);
        test::waitForNoDialog();
        test::runQueuedEvents();
    }

    void click(const QString &name)
    {
        // A missing button fails the assertion and returns from this helper only; the test itself
        // goes on.
        auto *button = screen->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }

    // The rows of the add sheet, then a tap on `name` (nothing to tap: the sheet is dismissed).
    QStringList addProgramme(const QString &name)
    {
        // If the screen answers with a snack instead of the sheet, the list comes back empty. An
        // empty `name` matches no row, so the sheet is dismissed after its rows are read, as the
        // first test does.
        click(QStringLiteral("scheduleAddProgramme"));
        OverlayDialog *sheet = OverlayDialog::topmost();
        QStringList rows;
        if (!sheet || sheet->objectName() != QLatin1String("scheduleProgrammeSheet")) return rows;
        ListRow *chosen = nullptr;
        for (ListRow *row : sheet->findChildren<ListRow *>()) {
            rows << row->title() + QStringLiteral(" / ") + row->subtitle();
            if (row->title() == name) chosen = row;
        }
        if (chosen) {
            QTest::mouseClick(chosen, Qt::LeftButton);
        } else {
            sheet->reject();
        }
        test::waitForNoDialog();
        return rows;
    }

    // Opens the slot sheet: on a new slot, or on the card titled `title`.
    OverlayDialog *openSlotSheet(const QString &title = {})
    {
        // A slot card's title is the slot's label or, without one, its programme's name; so an
        // unlabelled slot of programme a opens with "Vitrine".
        if (title.isEmpty()) {
            click(QStringLiteral("scheduleAddSlot"));
        } else {
            for (CardRow *card : screen->findChildren<CardRow *>(QStringLiteral("slotCard"))) {
                if (card->title() == title) QTest::mouseClick(card, Qt::LeftButton);
            }
        }
        OverlayDialog *sheet = OverlayDialog::topmost();
        if (!sheet || sheet->objectName() != QLatin1String("slotEditorSheet")) return nullptr;
        return sheet;
    }

    static QPushButton *sheetButton(OverlayDialog *sheet, const QString &name)
    {
        return sheet->findChild<QPushButton *>(name);
    }

    void saveSheet(OverlayDialog *sheet)
    {
        // Waits for the sheet to close. When the screen refuses to save, the sheet stays open, so
        // the reversed-dates test clicks slotSave directly instead.
        sheetButton(sheet, QStringLiteral("slotSave"))->click();
        test::waitForNoDialog();
    }

    // Presses the screen's send button through the base fixture's pressSend.
    void send() { pressSend(QStringLiteral("scheduleSend")); }

    // Replaced by some tests before store(), to store fewer programmes.
    QList<SavedPlaylist> programmes;
    // A QPointer, so tests that delete the screen between cases leave it null rather than
    // dangling.
    QPointer<ScheduleScreen> screen;
};

TEST_F(ScheduleScreenTest, OpensOnAnUnstoredScheduleAndOffersProgrammesInCodeOrder)
{
    store();
    open();
    // With no stored schedule, both empty-state labels are shown.
    EXPECT_TRUE(screen->findChild<QLabel *>(QStringLiteral("scheduleNoProgramme"))->isVisible());
    EXPECT_TRUE(screen->findChild<QLabel *>(QStringLiteral("scheduleNoSlot"))->isVisible());
    bool titled = false;
    // The heading has no object name, so every label is searched for its text.
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        titled = titled || label->text() == QStringLiteral("Planification — Accueil");
    }
    EXPECT_TRUE(titled);

    // Dismissing the sheet changes nothing, and nothing has been written yet.
    const QStringList rows = addProgramme(QString());
    // Rows follow character codes: the capitals M, V and Z come before the lowercase "accueil",
    // and "Été", which starts with a non-ASCII letter, comes last. Each subtitle counts the
    // programme's items, two for Vitrine and one for Menu.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Menu / 1 élément(s)"),
                                 QStringLiteral("Vitrine / 2 élément(s)"),
                                 QStringLiteral("Zèbre / 0 élément(s)"),
                                 QStringLiteral("accueil / 0 élément(s)"),
                                 QStringLiteral("Été / 0 élément(s)")}));
    // Opening the screen and dismissing the sheet leaves the store without a schedule for the
    // device.
    EXPECT_FALSE(stored());

    // The first change writes the schedule, dated by the clock.
    addProgramme(QStringLiteral("Vitrine"));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->programIds, QStringList{QStringLiteral("a")});
    // The stored date is compared with the clock once converted to a QDateTime; the fixed date
    // that schedule() would use never appears here.
    EXPECT_EQ(QDateTime(stored()->updatedAt), services->clock->now());
}

TEST_F(ScheduleScreenTest, DefaultProgrammeRules)
{
    enum class Act { add, remove, makeDefault };
    struct Case
    {
        const char *name;
        QStringList ids;
        std::optional<QString> defaultId;
        Act act;
        QString target; // programme name
        QStringList wantIds;
        std::optional<QString> wantDefault;
    };
    const QString vitrine = QStringLiteral("Vitrine");
    const QString menu = QStringLiteral("Menu");
    // Worked case: with ids a, b, c and default a, removing Vitrine (a) leaves b, c with b as
    // default. With gone, a, b, removing a skips the unstored "gone" and makes b the default.
    const QList<Case> cases = {
        {"the first added becomes the default", {}, std::nullopt, Act::add, vitrine, {"a"}, "a"},
        {"a later one does not", {"a"}, "a", Act::add, menu, {"a", "b"}, "a"},
        {"a default deleted elsewhere counts as none",
         {"gone"},
         "gone",
         Act::add,
         menu,
         {"gone", "b"},
         "b"},
        {"removing the default takes the first remaining",
         {"a", "b", "c"},
         "a",
         Act::remove,
         vitrine,
         {"b", "c"},
         "b"},
        {"a deleted programme is never the new default",
         {"gone", "a", "b"},
         "a",
         Act::remove,
         vitrine,
         {"gone", "b"},
         "b"},
        {"only deleted ones left: no default",
         {"a", "gone"},
         "a",
         Act::remove,
         vitrine,
         {"gone"},
         std::nullopt},
        {"removing the last leaves no default", {"a"}, "a", Act::remove, vitrine, {}, std::nullopt},
        {"removing another keeps the default", {"a", "b"}, "a", Act::remove, menu, {"a"}, "a"},
        {"set as default", {"a", "b"}, "a", Act::makeDefault, menu, {"a", "b"}, "b"},
    };
    for (const Case &c : cases) {
        // Makes each failing case name itself in the test output.
        SCOPED_TRACE(c.name);
        // Clears any injected write failure so each case's single write goes through.
        test::fakePreferences(*services).failure.reset();
        // The store is rewritten for each case and a new screen opened, so cases do not see each
        // other's changes.
        store(schedule(c.ids, c.defaultId));
        open();
        switch (c.act) {
        case Act::add:
            addProgramme(c.target);
            break;
        case Act::remove:
            chooseInMenu(c.target, QStringLiteral("remove"));
            break;
        case Act::makeDefault:
            chooseInMenu(c.target, QStringLiteral("default"));
            break;
        }
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->programIds, c.wantIds);
        EXPECT_EQ(stored()->defaultProgramId, c.wantDefault);
        // The screen's in-memory schedule must match what it wrote, not only the store.
        EXPECT_EQ(screen->schedule(), stored());
        // The queued events run after the delete so the deferred clean-up of the old screen ends
        // before the next case pushes a new one.
        delete screen.data();
        test::runQueuedEvents();
    }
}

TEST_F(ScheduleScreenTest, CardsShowTheDefaultAndOfferOnlyWhatApplies)
{
    // "gone" is listed but not stored, and a (Vitrine) is the default.
    store(schedule({"gone", "a", "b"}, "a"));
    open();
    // The deleted programme shows no card; the others by name.
    EXPECT_EQ(cards(QStringLiteral("programmeCard")),
              (QList<Card>{{QStringLiteral("Menu"), {}},
                           {QStringLiteral("Vitrine"), QStringLiteral("Programme par défaut")}}));
    // The default programme offers only removal, since making it default again would change
    // nothing; Menu offers "default" before "remove".
    EXPECT_EQ(menuValues(QStringLiteral("Vitrine")), QStringList{QStringLiteral("remove")});
    EXPECT_EQ(menuValues(QStringLiteral("Menu")),
              (QStringList{QStringLiteral("default"), QStringLiteral("remove")}));
}

TEST_F(ScheduleScreenTest, AProgrammeUsedByASlotCannotBeRemoved)
{
    // The slot is inactive, which shows that even an inactive slot blocks the removal of its
    // programme.
    ScheduleSlot slot = makeSlot(QStringLiteral("s1"), QStringLiteral("a"));
    slot.active = false;
    store(schedule({"a", "b"}, "a", {slot}));
    open();
    // The write count taken before the attempt shows that a refused removal tries no write at all.
    const int writes = test::fakePreferences(*services).writeCount;
    chooseInMenu(QStringLiteral("Vitrine"), QStringLiteral("remove"));
    EXPECT_EQ(lastSnack(),
              QStringLiteral("Retirez d'abord les créneaux qui utilisent « Vitrine »."));
    EXPECT_EQ(stored()->programIds, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(test::fakePreferences(*services).writeCount, writes);
}

TEST_F(ScheduleScreenTest, EveryProgrammeAlreadyIncludedOrNoneYet)
{
    // Only Vitrine is stored, so after adding it every stored programme is already included.
    programmes = {programmes.at(0)};
    store();
    open();
    click(QStringLiteral("scheduleAddSlot"));
    EXPECT_EQ(lastSnack(),
              QStringLiteral("Ajoutez au moins un programme avant de créer un créneau."));
    // A send with no programme is refused before any request, which the request count at the end
    // confirms.
    click(QStringLiteral("scheduleSend"));
    EXPECT_EQ(lastSnack(),
              QStringLiteral("Ajoutez au moins un programme avant d'envoyer le planning."));
    addProgramme(QStringLiteral("Vitrine"));
    click(QStringLiteral("scheduleAddProgramme"));
    EXPECT_EQ(lastSnack(),
              QStringLiteral("Tous vos programmes sont déjà dans ce planning. Créez-en "
                             "un nouveau depuis l'onglet Programmes."));
    // Instead of an empty sheet, the screen shows a snack and opens no dialog.
    EXPECT_EQ(OverlayDialog::topmost(), nullptr);
    EXPECT_EQ(player.requestCount(), 0);
}

TEST_F(ScheduleScreenTest, ANewSlotStartsFromTheDefaultsAndIsStored)
{
    // Included ids c (Zèbre) and a (Vitrine), with c as the default.
    store(schedule({"c", "a"}, "c"));
    open();
    OverlayDialog *sheet = openSlotSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible(); }));
    auto *programme = sheet->findChild<QComboBox *>(QStringLiteral("slotProgramme"));
    // The first included programme by name.
    EXPECT_EQ(programme->currentText(), QStringLiteral("Vitrine"));
    // The choice offers only the two included programmes, not all five stored ones.
    EXPECT_EQ(programme->count(), 2);
    // Days 1 to 5 start selected, and Saturday and Sunday (6 and 7) do not.
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(
            sheet->findChild<ChoiceChip *>(QStringLiteral("slotDay%1").arg(day))->isSelected(),
            day <= 5)
            << day;
    }
    EXPECT_EQ(sheetButton(sheet, QStringLiteral("slotStartTime"))->text(),
              QStringLiteral("Début : 09:00"));
    EXPECT_EQ(sheetButton(sheet, QStringLiteral("slotEndTime"))->text(),
              QStringLiteral("Fin : 18:00"));
    EXPECT_EQ(sheetButton(sheet, QStringLiteral("slotStartDate"))->text(),
              QStringLiteral("Début : —"));
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("slotPriority"))->text(),
              QStringLiteral("0"));
    EXPECT_TRUE(sheet->findChild<SwitchRow *>(QStringLiteral("slotActive"))->isOn());
    // Surrounding spaces are typed on purpose: the stored label is trimmed.
    sheet->findChild<QLineEdit *>(QStringLiteral("slotLabel"))
        ->setText(QStringLiteral("  Happy hour "));
    saveSheet(sheet);

    ASSERT_TRUE(stored());
    ASSERT_EQ(stored()->timeSlots.size(), 1u);
    const ScheduleSlot slot = stored()->timeSlots.front();
    // The new slot's id is the clock's time in milliseconds times 1000, written in decimal; for
    // example, 1000 ms would give "1000000".
    EXPECT_EQ(slot.id, QString::number(services->clock->now().toMSecsSinceEpoch() * 1000));
    EXPECT_EQ(slot.programId, QStringLiteral("a"));
    EXPECT_EQ(slot.days, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(slot.label, QStringLiteral("Happy hour"));
    EXPECT_EQ(slot.priority, 0);
    EXPECT_TRUE(slot.active);
    // A labelled slot shows its label as the title and starts the subtitle with the programme's
    // name, joined to the other parts by " · ".
    EXPECT_EQ(cards(QStringLiteral("slotCard")),
              (QList<Card>{{QStringLiteral("Happy hour"),
                            QStringLiteral("Vitrine · Semaine (L-V) · 09:00–18:00")}}));

    // "Annuler" adds nothing.
    sheet = openSlotSheet();
    ASSERT_NE(sheet, nullptr);
    sheetButton(sheet, QStringLiteral("slotCancel"))->click();
    test::waitForNoDialog();
    EXPECT_EQ(stored()->timeSlots.size(), 1u);
}

// The sheet opens where its form is filled, not on "Annuler".
TEST_F(ScheduleScreenTest, TheSlotSheetOpensOnItsFirstField)
{
    store(schedule({"a"}, "a"));
    open();
    OverlayDialog *sheet = openSlotSheet();
    ASSERT_NE(sheet, nullptr);
    auto *name = sheet->findChild<QLineEdit *>(QStringLiteral("slotLabel"));
    // The first focused widget is the label field, so typing goes straight into it.
    EXPECT_EQ(sheet->focusWidget(), name);
    QTest::keyClicks(sheet->focusWidget(), QStringLiteral("Midi"));
    saveSheet(sheet);
    ASSERT_TRUE(stored());
    ASSERT_EQ(stored()->timeSlots.size(), 1u);
    EXPECT_EQ(stored()->timeSlots.front().label, QStringLiteral("Midi"));
}

// The slot sheet by keyboard alone: a date set then cleared leaves the keyboard on its field, from
// where Tab goes on to the next; neither an Enter with no control focused, nor Escape, nor a click
// beside the sheet drops what was typed without asking; the slot typed is stored.
TEST_F(ScheduleScreenTest, TheSlotSheetKeepsWhatWasTypedByKeyboard)
{
    store(schedule({"a"}, "a"));
    open();
    // The window must be active for keyboard focus and key events to reach the sheet's widgets.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto focused = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<none>");
    };
    // Key events go to whatever has the focus at that moment, then the queued events run, since
    // opening and closing dialogs and moving focus can be deferred.
    const auto key = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        test::runQueuedEvents();
    };
    // Waits until the topmost overlay dialog carries the given name, which is how each step knows
    // the picker or the alert is in front.
    const auto inFront = [](const char *name) {
        return QTest::qWaitFor([name] {
            OverlayDialog *front = OverlayDialog::topmost();
            return front && front->objectName() == QLatin1String(name);
        });
    };

    OverlayDialog *sheet = openSlotSheet();
    ASSERT_NE(sheet, nullptr);
    QPushButton *start = sheetButton(sheet, QStringLiteral("slotStartDate"));
    // Typed into the label field, which has the focus as soon as the sheet opens.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Midi"));
    // Tabs at most twenty times until the start date button has the focus, so a changed tab order
    // fails the assertion instead of looping forever.
    for (int i = 0; i < 20 && focused() != QLatin1String("slotStartDate"); ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("slotStartDate"));
    // The first Return opens the date picker; the second accepts the day it shows, which fills the
    // start date.
    key(Qt::Key_Return);
    ASSERT_TRUE(inFront("datePickerDialog"));
    key(Qt::Key_Return);
    ASSERT_TRUE(inFront("slotEditorSheet"));
    test::runQueuedEvents();
    ASSERT_NE(start->text(), QStringLiteral("Début : —")) << "the day shown was chosen";
    // The clear button comes right after its date button in the tab order.
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("slotStartDateClear"));
    key(Qt::Key_Return);
    EXPECT_EQ(start->text(), QStringLiteral("Début : —"));
    // After the clear button is pressed and the date removed, the focus is moved back to the date
    // button rather than lost.
    EXPECT_EQ(focused(), QStringLiteral("slotStartDate")) << "on the field it cleared";
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("slotEndDate"));

    // Enter on no control presses nothing, not even "Annuler".
    sheet->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Return);
    // The sheet is still the topmost dialog, so nothing was pressed.
    ASSERT_EQ(OverlayDialog::topmost(), sheet);

    // Escape and a click beside it ask first; "Rester" keeps the sheet as it was.
    const std::function<void()> leaves[] = {
        [&] { key(Qt::Key_Escape); },
        [&] { QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(3, 3)); },
    };
    // Both ways out raise the same question. Return presses "Rester", the alert's default, and the
    // typed label must still be there afterwards.
    for (const std::function<void()> &leave : leaves) {
        leave();
        ASSERT_TRUE(inFront("alertDialog"));
        const test::Alert asked = test::readAlert(OverlayDialog::topmost());
        EXPECT_EQ(asked.title, QStringLiteral("Quitter sans enregistrer ?"));
        EXPECT_EQ(asked.text, QStringLiteral("Le nouveau créneau ne sera pas enregistré."));
        EXPECT_EQ(asked.buttons,
                  (QStringList{QStringLiteral("Rester"), QStringLiteral("Quitter")}));
        key(Qt::Key_Return);
        ASSERT_TRUE(inFront("slotEditorSheet"));
        test::runQueuedEvents();
        EXPECT_EQ(sheet->findChild<QLineEdit *>(QStringLiteral("slotLabel"))->text(),
                  QStringLiteral("Midi"));
    }

    // Saves by keyboard too: focus on slotSave, then Return.
    sheetButton(sheet, QStringLiteral("slotSave"))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    test::waitForNoDialog();
    ASSERT_TRUE(stored());
    ASSERT_EQ(stored()->timeSlots.size(), 1u);
    EXPECT_EQ(stored()->timeSlots.front().label, QStringLiteral("Midi"));
    // The start date, set and then cleared, is stored as none.
    EXPECT_EQ(stored()->timeSlots.front().startDate, std::nullopt);

    // "Quitter" drops the changes; an unchanged sheet goes at once.
    sheet = openSlotSheet(QStringLiteral("Midi"));
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Soir"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(inFront("alertDialog"));
    EXPECT_EQ(test::readAlert(OverlayDialog::topmost()).text,
              QStringLiteral("Les modifications du créneau seront perdues."));
    test::pressButton(OverlayDialog::topmost(), QStringLiteral("Quitter"));
    EXPECT_TRUE(test::waitForNoDialog());
    sheet = openSlotSheet(QStringLiteral("Midi"));
    ASSERT_NE(sheet, nullptr);
    // Nothing changed this time, so Escape closes the sheet without asking.
    key(Qt::Key_Escape);
    EXPECT_TRUE(test::waitForNoDialog());
    EXPECT_EQ(stored()->timeSlots.front().label, QStringLiteral("Midi"));
}

TEST_F(ScheduleScreenTest, SlotSheetEdgeCases)
{
    // Priority 99 is the top bound and 0 the bottom bound, used by the first two steps.
    ScheduleSlot top = makeSlot(QStringLiteral("top"), QStringLiteral("a"), 99);
    top.label = QStringLiteral("Haut");
    ScheduleSlot old = makeSlot(QStringLiteral("old"), QStringLiteral("a"), 0);
    old.label = QStringLiteral("Ancien");
    // Three years before the clock's 2025: outside the picker's range.
    old.startDate = QDate(2022, 3, 12);
    // A start time that does not parse cleanly, stored as it is; the lenient-reading step opens
    // the picker on it.
    old.startTime = QStringLiteral("7:xx");
    store(schedule({"a"}, "a", {top, old}));
    open();

    struct Step
    {
        const char *name;
        QString card;
        std::function<void(OverlayDialog *)> act;
        std::function<void(OverlayDialog *)> check;
    };
    // Reads the priority shown in the sheet, which is a label, not an editable field.
    const auto label = [](OverlayDialog *sheet) {
        return sheet->findChild<QLabel *>(QStringLiteral("slotPriority"))->text();
    };
    const auto press = [](OverlayDialog *sheet, const char *name) {
        QTest::mouseClick(sheet->findChild<QToolButton *>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    // Each step opens its card's sheet, acts, checks, then rejects the sheet; the last assertion
    // proves that no step saved anything.
    const QList<Step> steps = {
        {"plus at 99 stays at 99", QStringLiteral("Haut"),
         [&](OverlayDialog *s) { press(s, "slotPriorityPlus"); },
         [&](OverlayDialog *s) { EXPECT_EQ(label(s), QStringLiteral("99")); }},
        {"minus at 0 stays at 0", QStringLiteral("Ancien"),
         [&](OverlayDialog *s) { press(s, "slotPriorityMinus"); },
         [&](OverlayDialog *s) { EXPECT_EQ(label(s), QStringLiteral("0")); }},
        {"no day disables Enregistrer", QStringLiteral("Haut"),
         [](OverlayDialog *s) {
             for (int day = 1; day <= 5; ++day) {
                 s->findChild<ChoiceChip *>(QStringLiteral("slotDay%1").arg(day))->click();
             }
         },
         [](OverlayDialog *s) {
             EXPECT_FALSE(sheetButton(s, QStringLiteral("slotSave"))->isEnabled());
             s->findChild<ChoiceChip *>(QStringLiteral("slotDay7"))->click();
             EXPECT_TRUE(sheetButton(s, QStringLiteral("slotSave"))->isEnabled());
         }},
        {"a date three years old opens the picker inside its range", QStringLiteral("Ancien"),
         [](OverlayDialog *s) { sheetButton(s, QStringLiteral("slotStartDate"))->click(); },
         [](OverlayDialog *s) {
             // A stored date below the picker's range opens the picker on its lowest allowed date
             // instead of on the stored one.
             auto *picker = qobject_cast<DatePickerDialog *>(OverlayDialog::topmost());
             ASSERT_NE(picker, nullptr);
             EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2024, 1, 1));
             EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2030, 1, 1));
             EXPECT_EQ(picker->selectedDate(), QDate(2024, 1, 1));
             // Rejecting the picker must leave the stored date shown on the button, in
             // day/month/year form.
             picker->reject();
             EXPECT_TRUE(QTest::qWaitFor([s] { return OverlayDialog::topmost() == s; }));
             test::runQueuedEvents();
             // Cancelled: the stored date stays.
             EXPECT_EQ(sheetButton(s, QStringLiteral("slotStartDate"))->text(),
                       QStringLiteral("Début : 12/03/2022"));
         }},
        {"a time read leniently and written with two digits", QStringLiteral("Ancien"),
         [](OverlayDialog *s) { sheetButton(s, QStringLiteral("slotStartTime"))->click(); },
         [](OverlayDialog *s) {
             auto *picker = qobject_cast<TimePickerDialog *>(OverlayDialog::topmost());
             ASSERT_NE(picker, nullptr);
             // "7:xx" is read as seven o'clock with zero minutes. Choosing 19 and 5 is then
             // written back with two digits each, as "19:05".
             EXPECT_EQ(picker->selectedTime(), QTime(7, 0));
             picker->hourBox()->setValue(19);
             picker->minuteBox()->setValue(5);
             pressButton(picker, QStringLiteral("OK"));
             EXPECT_TRUE(QTest::qWaitFor([s] {
                 return sheetButton(s, QStringLiteral("slotStartTime"))->text() ==
                        QStringLiteral("Début : 19:05");
             }));
         }},
        {"a start time typed as it reads", QStringLiteral("Ancien"),
         [](OverlayDialog *s) { sheetButton(s, QStringLiteral("slotStartTime"))->click(); },
         [](OverlayDialog *s) {
             auto *picker = qobject_cast<TimePickerDialog *>(OverlayDialog::topmost());
             ASSERT_NE(picker, nullptr);
             // Typed as read aloud: "08", Tab to the minutes, "30", then Enter to accept. The
             // button must then read "08:30".
             test::typeKeys(picker, QStringLiteral("08\t30\n"));
             EXPECT_TRUE(QTest::qWaitFor([s] {
                 return sheetButton(s, QStringLiteral("slotStartTime"))->text() ==
                        QStringLiteral("Début : 08:30");
             }));
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        OverlayDialog *sheet = openSlotSheet(step.card);
        ASSERT_NE(sheet, nullptr);
        step.act(sheet);
        step.check(sheet);
        sheet->reject();
        test::waitForNoDialog();
    }
    // The malformed start time of "old" is also kept, since no step saved.
    EXPECT_EQ(stored()->timeSlots, (std::vector<ScheduleSlot>{top, old})) << "nothing saved";
}

TEST_F(ScheduleScreenTest, DatesEqualAreKeptReversedAreRefusedAndEndBeforeStartTimeIsSent)
{
    store(schedule({"a"}, "a", {makeSlot(QStringLiteral("s1"), QStringLiteral("a"))}));
    open();
    // Registers the answer for the next date picker before clicking, because the picker opens
    // during the click. It then waits for the sheet to be in front again.
    const auto pick = [](OverlayDialog *sheet, const char *button, QDate day) {
        test::whenDialogNamed(QStringLiteral("datePickerDialog"), [day](OverlayDialog *d) {
            auto *picker = static_cast<DatePickerDialog *>(d);
            picker->calendar()->setSelectedDate(day);
            pressButton(picker, QStringLiteral("OK"));
        });
        sheetButton(sheet, QString::fromLatin1(button))->click();
        EXPECT_TRUE(QTest::qWaitFor([sheet] { return OverlayDialog::topmost() == sheet; }));
        test::runQueuedEvents();
    };

    OverlayDialog *sheet = openSlotSheet(QStringLiteral("Vitrine"));
    ASSERT_NE(sheet, nullptr);
    pick(sheet, "slotStartDate", QDate(2025, 3, 10));
    // An end date one day before the start is still accepted and shown by the picker. The refusal
    // comes only at saving.
    pick(sheet, "slotEndDate", QDate(2025, 3, 9));
    EXPECT_EQ(sheetButton(sheet, QStringLiteral("slotEndDate"))->text(),
              QStringLiteral("Fin : 09/03/2025"));
    // Clicked directly rather than through saveSheet, since the refused save leaves the sheet open
    // and saveSheet would wait for it to close.
    sheetButton(sheet, QStringLiteral("slotSave"))->click();
    test::runQueuedEvents();
    EXPECT_EQ(lastSnack(), QStringLiteral("La date de fin doit être après la date de début."));
    ASSERT_EQ(OverlayDialog::topmost(), sheet) << "the sheet stays open";

    // An end date equal to the start date is allowed.
    pick(sheet, "slotEndDate", QDate(2025, 3, 10));
    // An end time before the start time is the player's concern.
    test::whenDialogNamed(QStringLiteral("timePickerDialog"), [](OverlayDialog *d) {
        // Only the hour is set, so the end time becomes 08:00, before the 09:00 start.
        static_cast<TimePickerDialog *>(d)->hourBox()->setValue(8);
        pressButton(d, QStringLiteral("OK"));
    });
    sheetButton(sheet, QStringLiteral("slotEndTime"))->click();
    EXPECT_TRUE(QTest::qWaitFor([sheet] { return OverlayDialog::topmost() == sheet; }));
    test::runQueuedEvents();
    saveSheet(sheet);
    const ScheduleSlot saved = stored()->timeSlots.front();
    EXPECT_EQ(saved.startDate, QDate(2025, 3, 10));
    EXPECT_EQ(saved.endDate, QDate(2025, 3, 10));
    EXPECT_EQ(saved.endTime, QStringLiteral("08:00"));
    // The slot has no label, so the programme's name is the card's title and does not open the
    // subtitle. Both dates appear as "Du … au …".
    EXPECT_EQ(cards(QStringLiteral("slotCard")).front().subtitle,
              QStringLiteral("Semaine (L-V) · 09:00–08:00 · Du 10/03/2025 au 10/03/2025"));

    // The close icon clears a date, and the cleared date is stored as none.
    sheet = openSlotSheet(QStringLiteral("Vitrine"));
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("slotStartDateClear")),
                      Qt::LeftButton);
    EXPECT_EQ(sheetButton(sheet, QStringLiteral("slotStartDate"))->text(),
              QStringLiteral("Début : —"));
    saveSheet(sheet);
    EXPECT_EQ(stored()->timeSlots.front().startDate, std::nullopt);
    // Clearing the start date leaves the end date as it was.
    EXPECT_EQ(stored()->timeSlots.front().endDate, QDate(2025, 3, 10));
}

TEST_F(ScheduleScreenTest, SlotCardsByPriorityWithTheirLines)
{
    ScheduleSlot first = makeSlot(QStringLiteral("1"), QStringLiteral("a"), 2);
    ScheduleSlot high = makeSlot(QStringLiteral("2"), QStringLiteral("b"), 5);
    high.label = QStringLiteral("Midi");
    high.days = {6, 7};
    high.endDate = QDate(2025, 6, 30);
    high.active = false;
    ScheduleSlot tie = makeSlot(QStringLiteral("3"), QStringLiteral("gone"), 2);
    tie.days = {1, 3, 5};
    tie.startDate = QDate(2025, 3, 7);
    // "gone" is listed but not stored, so slot 3 belongs to a deleted programme.
    store(schedule({"a", "b", "gone"}, "a", {first, high, tie}));
    open();
    // Cards run from the highest priority down. Midi (5) comes first, then the two at priority 2
    // with 1 before 3. Days {6, 7} read "Week-end" and {1, 3, 5} read "L M V". An end date alone
    // reads "Jusqu'au", a start date alone "À partir du", and an inactive slot ends with
    // "désactivé".
    EXPECT_EQ(
        cards(QStringLiteral("slotCard")),
        (QList<Card>{{QStringLiteral("Midi"), QStringLiteral("Menu · Week-end · 09:00–18:00 · "
                                                             "Jusqu'au 30/06/2025 · désactivé")},
                     {QStringLiteral("Vitrine"), QStringLiteral("Semaine (L-V) · 09:00–18:00")},
                     {QStringLiteral("Programme supprimé"),
                      QStringLiteral("L M V · 09:00–18:00 · À partir du 07/03/2025")}}));

    // A slot of a deleted programme opens with no programme chosen and keeps it when saved.
    OverlayDialog *sheet = openSlotSheet(QStringLiteral("Programme supprimé"));
    ASSERT_NE(sheet, nullptr);
    // Index -1 is a combo box with nothing chosen, since "gone" is not among its entries.
    EXPECT_EQ(sheet->findChild<QComboBox *>(QStringLiteral("slotProgramme"))->currentIndex(), -1);
    sheet->findChild<ChoiceChip *>(QStringLiteral("slotDay2"))->click();
    saveSheet(sheet);
    // The edited slot keeps its place, third in stored order, although it is shown last.
    ASSERT_EQ(stored()->timeSlots.size(), 3u);
    EXPECT_EQ(stored()->timeSlots.at(2).programId, QStringLiteral("gone"));
    // Adding Tuesday (day 2) kept the other days, and the unchosen programme left "gone" in place.
    EXPECT_EQ(stored()->timeSlots.at(2).days, (std::set<int>{1, 2, 3, 5}));

    // Deleting is immediate.
    for (CardRow *card : screen->findChildren<CardRow *>(QStringLiteral("slotCard"))) {
        if (card->title() == QLatin1String("Midi")) {
            card->findChild<QToolButton *>(QStringLiteral("slotCardDelete"))->click();
        }
    }
    // The delete takes effect from the click alone, with no question asked, once the queued events
    // have run.
    test::runQueuedEvents();
    ASSERT_EQ(stored()->timeSlots.size(), 2u);
    EXPECT_EQ(stored()->timeSlots.at(0).id, QStringLiteral("1"));
    EXPECT_EQ(stored()->timeSlots.at(1).id, QStringLiteral("3"));
}

// The slot cards follow their slots by key: a slot deleted from the keyboard leaves the focus to
// the card that takes its place, and an edited one keeps it on its card wherever the new priority
// puts it.
TEST_F(ScheduleScreenTest, TheFocusStaysWithTheSlotCards)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Returns null when no slot card has the title, as after a delete.
    const auto card = [this](const QString &title) -> CardRow * {
        for (CardRow *c : screen->findChildren<CardRow *>(QStringLiteral("slotCard"))) {
            if (c->title() == title) return c;
        }
        return nullptr;
    };
    struct Case
    {
        const char *name;
        QString slot;
        // Done with the focus on the slot's card.
        std::function<void(CardRow *)> change;
        QStringList titles;
        QString focused;
    };
    // Presses the delete button from the keyboard, with Space, after giving it the focus, so the
    // focus starts inside the card that goes away.
    const auto remove = [](CardRow *c) {
        QWidget *button = c->findChild<QToolButton *>(QStringLiteral("slotCardDelete"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    };
    // In every case Haut has priority 3 and Bas priority 1. Five presses of plus take Bas to 6,
    // above Haut, so Bas moves to the top and keeps the focus.
    const Case cases[] = {
        {"the first deleted",
         QStringLiteral("Haut"),
         remove,
         {QStringLiteral("Bas")},
         QStringLiteral("Bas")},
        {"the last deleted",
         QStringLiteral("Bas"),
         remove,
         {QStringLiteral("Haut")},
         QStringLiteral("Haut")},
        {"the last raised above the first",
         QStringLiteral("Bas"),
         [](CardRow *c) {
             QTest::keyClick(c, Qt::Key_Return);
             OverlayDialog *sheet = OverlayDialog::topmost();
             ASSERT_TRUE(sheet);
             for (int i = 0; i < 5; ++i)
                 sheet->findChild<QAbstractButton *>(QStringLiteral("slotPriorityPlus"))->click();
             sheet->findChild<QPushButton *>(QStringLiteral("slotSave"))->click();
             test::waitForNoDialog();
         },
         {QStringLiteral("Bas"), QStringLiteral("Haut")},
         QStringLiteral("Bas")},
    };
    // Each case stores both slots afresh and opens a new screen, since the earlier cases deleted
    // or edited one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleSlot high = makeSlot(QStringLiteral("1"), QStringLiteral("a"), 3);
        high.label = QStringLiteral("Haut");
        ScheduleSlot low = makeSlot(QStringLiteral("2"), QStringLiteral("a"), 1);
        low.label = QStringLiteral("Bas");
        store(schedule({"a"}, "a", {high, low}));
        open();
        CardRow *shown = card(c.slot);
        ASSERT_TRUE(shown);
        shown->setFocus(Qt::TabFocusReason);
        c.change(shown);
        test::runQueuedEvents();
        QStringList titles;
        for (const Card &each : cards(QStringLiteral("slotCard")))
            titles << each.title;
        EXPECT_EQ(titles, c.titles);
        // The focus must be on the named card itself, not on a child of it or on some other
        // widget.
        EXPECT_EQ(QApplication::focusWidget(), card(c.focused));
        // The queued events run after the delete so the old screen is fully gone before the next
        // case opens one.
        delete screen.data();
        test::runQueuedEvents();
    }
}

TEST_F(ScheduleScreenTest, SendsTheBundleAndRecordsEachProgrammeKeepingItsDate)
{
    ScheduleSlot active = makeSlot(QStringLiteral("1"), QStringLiteral("a"));
    ScheduleSlot inactive = makeSlot(QStringLiteral("2"), QStringLiteral("b"), 3);
    inactive.active = false;
    ScheduleSlot orphan = makeSlot(QStringLiteral("3"), QStringLiteral("gone"));
    // The default is b, "gone" is not stored, and slot 3 belongs to it.
    store(schedule({"a", "gone", "b"}, "b", {active, inactive, orphan}));
    open();
    // Taken before the send to show, at the end, that sending writes no schedule.
    const std::optional<DeviceSchedule> before = stored();

    send();
    ASSERT_EQ(uploads().size(), 1);
    // With a single face, the upload carries no query string.
    EXPECT_FALSE(uploads().at(0).hasQuery) << "one face, sent without one";
    const Json manifest = manifestOf(uploads().at(0));
    ASSERT_TRUE(manifest.is_object());
    std::vector<std::string> ids;
    for (const Json &p : manifest.at("programs"))
        ids.push_back(p.at("id").get<std::string>());
    // "gone" is left out of the programmes, and the remaining two are listed b then a.
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "a"}));
    // The slot of the deleted programme is dropped. The other two keep their stored order, with
    // the inactive one second despite its higher priority and sent with active false.
    ASSERT_EQ(manifest.at("schedule").size(), 2u);
    EXPECT_EQ(manifest.at("schedule").at(0).at("id"), "1");
    EXPECT_EQ(manifest.at("schedule").at(1).at("active"), false);
    EXPECT_EQ(manifest.at("defaultProgramId"), "b");
    // Three photos, each once.
    EXPECT_EQ(test::filePartCount(uploads().at(0)), 3);

    EXPECT_EQ(lastSnack(), QStringLiteral("Planning envoyé à l'écran."));
    EXPECT_EQ(stack->top(), screen.data()) << "the screen stays open";
    EXPECT_EQ(screen->findChild<QPushButton *>(QStringLiteral("scheduleSend"))->text(),
              QStringLiteral("Envoyer le planning à l'écran"));
    // The version sent in the manifest must be the one recorded on each included programme.
    const QString version = QString::fromStdString(manifest.at("version").get<std::string>());
    for (const SavedPlaylist &p : test::awaitTask(test::storedProgrammes(services->store))) {
        SCOPED_TRACE(p.name.toStdString());
        // Only a and b were in the bundle, so only they record the device and version. Every
        // programme keeps its original updatedAt, including the precision part.
        const bool included = p.localId == QLatin1String("a") || p.localId == QLatin1String("b");
        EXPECT_EQ(p.lastSentToDeviceId, included ? std::optional(device.id) : std::nullopt);
        EXPECT_EQ(p.lastSentVersion, included ? std::optional(version) : std::nullopt);
        EXPECT_EQ(p.updatedAt, PreciseDateTime(QDateTime(QDate(2025, 1, 2), QTime(8, 0)), 123));
    }
    EXPECT_EQ(stored(), before) << "a send never writes the schedule";
}

// The screen keeps names only: a send reads the programmes as they are stored when it starts, and
// records them all in one write.
TEST_F(ScheduleScreenTest, ASendTakesTheProgrammesAsStoredThenAndRecordsThemInOneWrite)
{
    store(schedule({"a", "b", "c"}, "b"));
    open();
    // Changed in the store after the screen has loaded: a is deleted and b now has two photos.
    test::awaitTask(services->store.removePlaylist(QStringLiteral("a")));
    test::awaitTask(
        services->store.upsertPlaylist(programme(QStringLiteral("b"), QStringLiteral("Menu"), 2)));
    const int writes = test::fakePreferences(*services).writeCount;
    send();
    ASSERT_EQ(uploads().size(), 1);
    const Json manifest = manifestOf(uploads().at(0));
    std::vector<std::string> ids;
    for (const Json &p : manifest.at("programs"))
        ids.push_back(p.at("id").get<std::string>());
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "c"})) << "the deleted programme is left out";
    // The two files are b's new photos; c has no items.
    EXPECT_EQ(test::filePartCount(uploads().at(0)), 2) << "the photos added since are sent";
    // Recording the send on b and c costs exactly one write.
    EXPECT_EQ(test::fakePreferences(*services).writeCount, writes + 1);
    const QString version = QString::fromStdString(manifest.at("version").get<std::string>());
    QStringList recorded;
    for (const SavedPlaylist &p : test::awaitTask(test::storedProgrammes(services->store))) {
        // Only the programmes tagged with this send's version are collected, which must be b and
        // c.
        if (p.lastSentVersion == version) recorded << p.localId;
    }
    EXPECT_EQ(recorded, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
}

// Turned off while it sends, the button pressed from the keyboard gets the focus back once the
// send is over: the next Space sends again instead of pressing the back arrow.
TEST_F(ScheduleScreenTest, TheSendButtonKeepsTheFocusItWasPressedWith)
{
    store(schedule({"a"}, "a"));
    open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Two presses in a row show that the focus returns after the first send as well as after the
    // second.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        screen->findChild<QPushButton *>(QStringLiteral("scheduleSend"))
            ->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The screen sets this property while a send runs. Waiting for it to clear, for up to ten
        // seconds, marks the end of the send.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !screen->property("vpSendToPlayerRunning").toBool(); }, 10000));
        test::runQueuedEvents();
        // The upload count is cumulative, so it equals the number of presses so far.
        ASSERT_EQ(uploads().size(), press);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : QStringLiteral("<none>"),
                  QStringLiteral("scheduleSend"));
        EXPECT_EQ(stack->top(), screen.data());
    }
}

TEST_F(ScheduleScreenTest, ADefaultNotAmongTheProgrammesIsLeftOutAndSlotsMayBeNone)
{
    store(schedule({"a", "gone"}, "gone"));
    open();
    send();
    ASSERT_EQ(uploads().size(), 1);
    const Json manifest = manifestOf(uploads().at(0));
    // With no slots the manifest still carries an empty schedule array rather than omitting the
    // field.
    EXPECT_EQ(manifest.at("schedule"), Json::array());
    // The default "gone" is not among the programmes sent, so the field is absent, not null.
    EXPECT_FALSE(manifest.contains("defaultProgramId"));
}

TEST_F(ScheduleScreenTest, BothFacesGetTheBundle)
{
    // With two faces, the send first asks which face to use; the registered answer picks both.
    setFaceCount(2);
    store(schedule({"b"}, "b"));
    open();
    test::whenDialogNamed(QStringLiteral("faceDialog"), [](OverlayDialog *d) {
        QTest::mouseClick(d->findChild<ListRow *>(QStringLiteral("faceOptionAB")), Qt::LeftButton);
    });
    send();
    ASSERT_EQ(uploads().size(), 2);
    // One upload per face, A before B, each naming its face in the query.
    EXPECT_EQ(uploads().at(0).query, QStringLiteral("face=A"));
    EXPECT_EQ(uploads().at(1).query, QStringLiteral("face=B"));
    // Both faces receive the same manifest.
    EXPECT_EQ(manifestOf(uploads().at(0)), manifestOf(uploads().at(1)));
}

TEST_F(ScheduleScreenTest, AFailedUploadOffersFermerAloneAndRecordsNothing)
{
    // The player answers the upload with status 500 and a message, which the alert must quote.
    player.setReply("POST", QStringLiteral("/playlist"),
                    FakeReply::json({{"message", "Mémoire pleine"}}, 500));
    store(schedule({"a"}, "a"));
    open();
    test::Alert alert;
    test::whenDialogNamed(QStringLiteral("alertDialog"), [&alert](OverlayDialog *d) {
        alert = test::readAlert(d);
        // The alert is read and closed by pressing "Fermer", its only button.
        pressButton(d, QStringLiteral("Fermer"));
    });
    send();
    EXPECT_EQ(alert.title, QStringLiteral("Échec de l'envoi"));
    EXPECT_TRUE(alert.text.contains(QStringLiteral("Mémoire pleine"))) << alert.text.toStdString();
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("Fermer")});
    // The failed upload is not retried.
    EXPECT_EQ(uploads().size(), 1);
    for (const SavedPlaylist &p : test::awaitTask(test::storedProgrammes(services->store))) {
        // No programme records a send after a failure.
        EXPECT_EQ(p.lastSentVersion, std::nullopt);
    }
    EXPECT_NE(lastSnack(), QStringLiteral("Planning envoyé à l'écran."));
    // The send button is enabled again so the user can retry.
    EXPECT_TRUE(screen->findChild<QPushButton *>(QStringLiteral("scheduleSend"))->isEnabled());
}

TEST_F(ScheduleScreenTest, AFailedWriteIsSaidAndTheStoredScheduleShownAgain)
{
    store(schedule({"a"}, "a", {makeSlot(QStringLiteral("1"), QStringLiteral("a"))}));
    open();
    const std::optional<DeviceSchedule> before = stored();
    // From here on every store write fails with this text, until the reset at the end.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein");

    struct Change
    {
        const char *name;
        std::function<void()> make;
    };
    // Each change tries a write that fails. The screen must say so in an alert and then show the
    // stored schedule again: one programme and one weekday slot.
    const QList<Change> changes = {
        {"a programme added", [this] { addProgramme(QStringLiteral("Menu")); }},
        {"a slot deleted",
         [this] {
             // Deletes the only slot card, Vitrine's weekday slot.
             screen->findChild<CardRow *>(QStringLiteral("slotCard"))
                 ->findChild<QToolButton *>(QStringLiteral("slotCardDelete"))
                 ->click();
         }},
        {"a slot edited",
         [this] {
             OverlayDialog *sheet = openSlotSheet(QStringLiteral("Vitrine"));
             ASSERT_NE(sheet, nullptr);
             // Adds Saturday (day 6) and saves, which attempts the failing write.
             sheet->findChild<ChoiceChip *>(QStringLiteral("slotDay6"))->click();
             sheetButton(sheet, QStringLiteral("slotSave"))->click();
         }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        test::Alert alert;
        // The handler closes the alert with "Fermer" after copying it. Each iteration starts with
        // an empty alert, so the wait below ends only when the handler has run.
        test::whenDialogNamed(QStringLiteral("alertDialog"), [&alert](OverlayDialog *d) {
            alert = test::readAlert(d);
            pressButton(d, QStringLiteral("Fermer"));
        });
        change.make();
        EXPECT_TRUE(QTest::qWaitFor([&alert] { return !alert.title.isEmpty(); }, 5000));
        test::waitForNoDialog();
        EXPECT_EQ(alert.title, QStringLiteral("Enregistrement impossible"));
        EXPECT_TRUE(alert.text.contains(QStringLiteral("Disque plein")))
            << alert.text.toStdString();
        // The programme added in the first change is gone again, leaving only Vitrine.
        EXPECT_EQ(programmeTitles(), QStringList{QStringLiteral("Vitrine")});
        EXPECT_EQ(cards(QStringLiteral("slotCard")),
                  (QList<Card>{
                      {QStringLiteral("Vitrine"), QStringLiteral("Semaine (L-V) · 09:00–18:00")}}));
        // The in-memory schedule is back to the stored one after every failed change.
        EXPECT_EQ(screen->schedule(), before);
    }
    // With writes allowed again, the store must still hold the schedule as it was before the
    // failed changes.
    test::fakePreferences(*services).failure.reset();
    EXPECT_EQ(stored(), before);
}

} // namespace
} // namespace vp
