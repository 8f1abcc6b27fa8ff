// The countdown dialog: reading stored targets, the two modes side by side, the day and time
// pickers, and the item the player gets.
#include "app_services.h"
#include "models/countdown_target.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/time_picker_dialog.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Daily targets are read leniently. A missing or empty value gives 17:00, and a lone hour "8"
// gives 08:00. An unreadable hour becomes 17 but keeps readable minutes, so "abc:15" gives 17:15.
// Unreadable minutes become 00, and spaces are ignored. An out-of-range "25:70" stays as it is,
// and seconds are dropped.
TEST(CountdownTargetTest, DailyTargetsReadAsTheyCan)
{
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, u"17:00"_s},  {u"18:30"_s, u"18:30"_s},    {u"7:5"_s, u"07:05"_s},
        {u"8"_s, u"08:00"_s},        {u"abc"_s, u"17:00"_s},      {u"abc:15"_s, u"17:15"_s},
        {u"12:xx"_s, u"12:00"_s},    {u" 9 : 30 "_s, u"09:30"_s}, {u"25:70"_s, u"25:70"_s},
        {u"10:20:30"_s, u"10:20"_s}, {u""_s, u"17:00"_s},
    };
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(dailyTimeText(readDailyTarget(stored)), shown)
            << stored.value_or(u"-"_s).toStdString();
}

// Only the form date, "T", time is read. Seconds and fractions are accepted but shown to the
// minute as dd/MM/yyyy HH:mm. A space separator, an impossible date, hour 24, a zone suffix, words
// or an empty string give no target.
TEST(CountdownTargetTest, OnceTargetsReadWithOrWithoutSeconds)
{
    const std::pair<QString, QString> cases[] = {
        {u"2026-12-24T18:30"_s, u"24/12/2026 18:30"_s},
        {u"2026-12-24T18:30:59"_s, u"24/12/2026 18:30"_s},
        {u"2026-12-24T18:30:59.250"_s, u"24/12/2026 18:30"_s},
        {u"2026-12-24 18:30"_s, u""_s},
        {u"2026-02-30T10:00"_s, u""_s},
        {u"2026-12-24T24:00"_s, u""_s},
        {u"2026-12-24T18:30Z"_s, u""_s},
        {u"demain"_s, u""_s},
        {u""_s, u""_s},
    };
    for (const auto &[stored, shown] : cases) {
        const std::optional<OnceTarget> read = readOnceTarget(stored);
        EXPECT_EQ(read ? read->shown() : QString(), shown) << stored.toStdString();
    }
    // A target is written back as yyyy-MM-ddTHH:mm, with no seconds.
    EXPECT_EQ(onceTargetText(QDate(2026, 3, 29), QTime(2, 30)), u"2026-03-29T02:30"_s);
}

class CountdownItemDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The fixed time is 14 December 2026 at 10:00. The date pickers' range and their default
        // day below are worked from it.
        test::fakeClock(*services).set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        registerItemDialogs(dialogs, *services);
    }

    void open(std::optional<PlaylistItem> initial)
    {
        driver.openEntry(dialogs, KindId::countdown, std::move(initial));
    }

    QString buttonText(const QString &name) { return driver.find<QPushButton>(name)->text(); }
    bool canSave() { return driver.find<QPushButton>(u"saveButton"_s)->isEnabled(); }

    // Presses `button` and answers the date picker, then the time picker, when each opens; an
    // answer that is not needed is withdrawn. Returns once the dialog is in front again and has
    // taken the answers.
    void pick(const QString &button, std::function<void(OverlayDialog *)> day,
              std::function<void(OverlayDialog *)> time)
    {
        // With no day answer the pointer stays null, so the first wait passes at once.
        QPointer<QTimer> dayAnswer;
        if (day) dayAnswer = test::whenDialogNamed(u"datePickerDialog"_s, day);
        QPointer<QTimer> timeAnswer = test::whenDialogNamed(u"timePickerDialog"_s, time);
        driver.press(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dayAnswer.isNull(); }, 5000));
        // Once the day has been answered, queued events run so the dialog can open the time
        // picker.
        if (day) test::runQueuedEvents();
        // If the editor is not in front, a time picker is open, so the time answer is awaited.
        if (OverlayDialog::topmost() != driver.dialog()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return timeAnswer.isNull(); }, 5000));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::topmost() == driver.dialog(); }));
        // Deleting the timer withdraws a time answer that was never used. Deleting a null pointer
        // does nothing.
        delete timeAnswer.data();
        test::runQueuedEvents();
    }

    PlaylistItem saved()
    {
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        EXPECT_TRUE(item);
        return item.value_or(PlaylistItem{});
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    test::ItemDialogDriver driver;
};

// Every stored countdown shares the id c1, the label "Soldes" and both colours, so a save can be
// checked to keep them.
PlaylistItem storedCountdown(const QString &mode, const QString &target)
{
    return PlaylistItem::countdown({.id = u"c1"_s,
                                    .durationSec = 20,
                                    .bgColor = u"#112233"_s,
                                    .textColor = u"#FFEE00"_s,
                                    .countdownLabel = u"Soldes"_s,
                                    .countdownMode = mode,
                                    .countdownTarget = target});
}

void chooseDay(OverlayDialog *picker, QDate day)
{
    picker->findChild<QCalendarWidget *>()->setSelectedDate(day);
    test::pressButton(picker, u"OK"_s);
}

void chooseTime(OverlayDialog *picker, int hour, int minute)
{
    // The cast assumes the picker is a time picker. It is only called from time answers.
    auto *time = static_cast<TimePickerDialog *>(picker);
    time->hourBox()->setValue(hour);
    time->minuteBox()->setValue(minute);
    test::pressButton(picker, u"OK"_s);
}

TEST_F(CountdownItemDialogTest, AddingStartsOnAPreciseDateWithNoTarget)
{
    open(std::nullopt);
    // A new countdown has the label "Happy Hour" and starts in once mode without a target, so save
    // is disabled until a target is picked.
    EXPECT_EQ(driver.find<QLineEdit>(u"labelField"_s)->text(), u"Happy Hour"_s);
    EXPECT_TRUE(driver.find<QToolButton>(u"modeOnce"_s)->isChecked());
    EXPECT_FALSE(driver.find<QToolButton>(u"modeDaily"_s)->isChecked());
    EXPECT_EQ(buttonText(u"onceTargetButton"_s), u"Choisir une date et une heure"_s);
    EXPECT_FALSE(driver.find<QWidget>(u"dailyNote"_s)->isVisible());
    EXPECT_FALSE(canSave());

    driver.press(u"modeDaily"_s);
    EXPECT_TRUE(driver.find<QWidget>(u"dailyNote"_s)->isVisible());
    EXPECT_FALSE(driver.find<QWidget>(u"onceTargetButton"_s)->isVisible());
    // Daily mode offers 17:00 at once, so save is enabled. The new item saves with 10 seconds and
    // default colours.
    EXPECT_EQ(buttonText(u"dailyTimeButton"_s), u"17:00"_s);
    EXPECT_TRUE(canSave());
    EXPECT_EQ(
        saved().toJson(services->apiKeys).dump(),
        Json::parse(
            R"({"id":"","type":"countdown","durationSec":10,"countdownLabel":"Happy Hour","countdownMode":"daily","countdownTarget":"17:00","bgColor":"#000000","textColor":"#FFFFFF"})")
            .dump());
}

TEST_F(CountdownItemDialogTest, StoredTargetsOpenAndSave)
{
    struct Case
    {
        const char *name;
        PlaylistItem initial;
        std::function<void(test::ItemDialogDriver &)> act;
        // The target button's text before acting.
        QString shown;
        QString mode;
        QString target;
        QString label = u"Soldes"_s;
    };
    const auto nothing = [](test::ItemDialogDriver &) {};
    // Daily targets are saved as read, so "7:5" is saved as 07:05 and "abc" as 17:00. Once targets
    // are written back as stored, even with seconds, unreadable or years old, unless a new one is
    // picked. Moving from once to daily gives 17:00, and each mode keeps its own value across a
    // round trip. A blank label is saved as "Compte à rebours".
    const Case cases[] = {
        {"daily 7:5", storedCountdown(u"daily"_s, u"7:5"_s), nothing, u"07:05"_s, u"daily"_s,
         u"07:05"_s},
        {"daily 8", storedCountdown(u"daily"_s, u"8"_s), nothing, u"08:00"_s, u"daily"_s,
         u"08:00"_s},
        {"daily abc", storedCountdown(u"daily"_s, u"abc"_s), nothing, u"17:00"_s, u"daily"_s,
         u"17:00"_s},
        {"daily 25:70 kept as read", storedCountdown(u"daily"_s, u"25:70"_s), nothing, u"25:70"_s,
         u"daily"_s, u"25:70"_s},
        {"once with seconds written back", storedCountdown(u"once"_s, u"2026-12-24T18:30:15"_s),
         nothing, u"24/12/2026 18:30"_s, u"once"_s, u"2026-12-24T18:30:15"_s},
        {"once unreadable written back", storedCountdown(u"once"_s, u"bientôt"_s), nothing,
         u"Choisir une date et une heure"_s, u"once"_s, u"bientôt"_s},
        {"once three years old", storedCountdown(u"once"_s, u"2023-12-01T09:15"_s), nothing,
         u"01/12/2023 09:15"_s, u"once"_s, u"2023-12-01T09:15"_s},
        {"once switched to daily takes 17:00", storedCountdown(u"once"_s, u"2026-12-24T18:30"_s),
         [](test::ItemDialogDriver &d) { d.press(u"modeDaily"_s); }, u"24/12/2026 18:30"_s,
         u"daily"_s, u"17:00"_s},
        {"daily to once and back keeps the time", storedCountdown(u"daily"_s, u"7:5"_s),
         [](test::ItemDialogDriver &d) {
             d.press(u"modeOnce"_s);
             // In once mode a stored daily time is not a target, so save is disabled.
             EXPECT_FALSE(d.find<QPushButton>(u"saveButton"_s)->isEnabled());
             d.press(u"modeDaily"_s);
         },
         u"07:05"_s, u"daily"_s, u"07:05"_s},
        {"once to daily and back keeps the date", storedCountdown(u"once"_s, u"2026-12-24T18:30"_s),
         [](test::ItemDialogDriver &d) {
             d.press(u"modeDaily"_s);
             d.press(u"modeOnce"_s);
         },
         u"24/12/2026 18:30"_s, u"once"_s, u"2026-12-24T18:30"_s},
        {"blank label", storedCountdown(u"daily"_s, u"18:00"_s),
         [](test::ItemDialogDriver &d) { d.type(u"labelField"_s, u"   "_s); }, u"18:00"_s,
         u"daily"_s, u"18:00"_s, u"Compte à rebours"_s},
    };
    for (const Case &c : cases) {
        open(c.initial);
        // Which button to check depends on the stored mode, read before any action.
        const bool daily = c.initial.countdownMode == u"daily"_s;
        EXPECT_EQ(buttonText(daily ? u"dailyTimeButton"_s : u"onceTargetButton"_s), c.shown)
            << c.name;
        EXPECT_TRUE(canSave()) << c.name;
        c.act(driver);
        const PlaylistItem item = saved();
        EXPECT_EQ(item.id, u"c1"_s) << c.name;
        EXPECT_EQ(item.countdownMode, c.mode) << c.name;
        EXPECT_EQ(item.countdownTarget, c.target) << c.name;
        EXPECT_EQ(item.countdownLabel, c.label) << c.name;
        EXPECT_EQ(item.bgColor, u"#112233"_s) << c.name;
        EXPECT_EQ(item.textColor, u"#FFEE00"_s) << c.name;
    }
}

TEST_F(CountdownItemDialogTest, PickingADayThenATime)
{
    open(std::nullopt);
    pick(
        u"onceTargetButton"_s,
        [](OverlayDialog *picker) {
            auto *calendar = picker->findChild<QCalendarWidget *>();
            // Yesterday is the first day offered, today the one shown.
            EXPECT_EQ(calendar->minimumDate(), QDate(2026, 12, 13));
            EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
            EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 14));
            chooseDay(picker, QDate(2026, 12, 24));
        },
        [](OverlayDialog *picker) {
            // With no target yet, the time picker starts at 18:00.
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(18, 0));
            chooseTime(picker, 18, 30);
        });
    EXPECT_EQ(buttonText(u"onceTargetButton"_s), u"24/12/2026 18:30"_s);
    EXPECT_TRUE(canSave());

    // The pickers open on the target now set; a cancelled time drops the day picked before it.
    pick(
        u"onceTargetButton"_s,
        [](OverlayDialog *picker) {
            EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 24));
            chooseDay(picker, QDate(2027, 1, 2));
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(18, 30));
            // Cancelling the time drops 2 January as well, so the target stays 24 December at
            // 18:30.
            test::pressButton(picker, u"Annuler"_s);
        });
    EXPECT_EQ(buttonText(u"onceTargetButton"_s), u"24/12/2026 18:30"_s);

    // A cancelled day asks for no time.
    pick(
        u"onceTargetButton"_s, [](OverlayDialog *picker) { picker->reject(); },
        [](OverlayDialog *picker) {
            ADD_FAILURE() << "the time was asked for";
            picker->reject();
        });
    EXPECT_EQ(saved().countdownTarget, u"2026-12-24T18:30"_s);
}

TEST_F(CountdownItemDialogTest, ACancelledTimeLeavesANewItemWithoutTarget)
{
    open(std::nullopt);
    pick(
        u"onceTargetButton"_s,
        [](OverlayDialog *picker) { chooseDay(picker, QDate(2026, 12, 13)); },
        [](OverlayDialog *picker) { picker->reject(); });
    // The day picked before the cancelled time is not kept, so there is still no target and save
    // stays disabled.
    EXPECT_EQ(buttonText(u"onceTargetButton"_s), u"Choisir une date et une heure"_s);
    EXPECT_FALSE(canSave());

    // Earlier today is accepted.
    pick(
        u"onceTargetButton"_s,
        [](OverlayDialog *picker) { chooseDay(picker, QDate(2026, 12, 14)); },
        [](OverlayDialog *picker) { chooseTime(picker, 7, 0); });
    EXPECT_EQ(saved().countdownTarget, u"2026-12-14T07:00"_s);
}

TEST_F(CountdownItemDialogTest, AnOldOrUnreadableTargetOpensThePickersWithinRange)
{
    // The stored date, 1 December 2023, falls before 13 December 2026, so the calendar opens on 13
    // December. The time picker still opens on the stored 09:15. Accepting both saves
    // 2026-12-13T09:15.
    open(storedCountdown(u"once"_s, u"2023-12-01T09:15"_s));
    pick(
        u"onceTargetButton"_s,
        [](OverlayDialog *picker) {
            // Three years back lies before the first day offered: the picker opens on it.
            EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 13));
            test::pressButton(picker, u"OK"_s);
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(9, 15));
            test::pressButton(picker, u"OK"_s);
        });
    EXPECT_EQ(saved().countdownTarget, u"2026-12-13T09:15"_s);

    // An unreadable target opens the calendar on today and the time picker on 18:00. Rejecting the
    // time keeps the stored text.
    open(storedCountdown(u"once"_s, u"bientôt"_s));
    pick(
        u"onceTargetButton"_s,
        [](OverlayDialog *picker) {
            EXPECT_EQ(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 12, 14));
            test::pressButton(picker, u"OK"_s);
        },
        [](OverlayDialog *picker) {
            EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(18, 0));
            picker->reject();
        });
    EXPECT_EQ(saved().countdownTarget, u"bientôt"_s);
}

TEST_F(CountdownItemDialogTest, TheDailyTimePickerOpensWithinRangeAndReplacesOnlyWhenPicked)
{
    // The stored 25:70 opens the picker at 23:59. Rejecting it leaves 25:70 on the button; only a
    // picked time replaces it.
    open(storedCountdown(u"daily"_s, u"25:70"_s));
    pick(u"dailyTimeButton"_s, nullptr, [](OverlayDialog *picker) {
        EXPECT_EQ(static_cast<TimePickerDialog *>(picker)->selectedTime(), QTime(23, 59));
        picker->reject();
    });
    EXPECT_EQ(buttonText(u"dailyTimeButton"_s), u"25:70"_s);
    pick(u"dailyTimeButton"_s, nullptr, [](OverlayDialog *picker) { chooseTime(picker, 6, 45); });
    EXPECT_EQ(buttonText(u"dailyTimeButton"_s), u"06:45"_s);
    EXPECT_EQ(saved().countdownTarget, u"06:45"_s);
}

TEST_F(CountdownItemDialogTest, ADayPickedAfterTheDialogClosedAsksNothingMore)
{
    open(std::nullopt);
    // The day answer rejects the editor itself and only then picks a day.
    QPointer<QTimer> day = test::whenDialogNamed(u"datePickerDialog"_s, [this](OverlayDialog *d) {
        // The editor closes the dialog under the open picker.
        driver.dialog()->reject();
        chooseDay(d, QDate(2026, 12, 24));
    });
    // This answer fails if it ever runs. It is deleted at the end when unused.
    QPointer<QTimer> time = test::whenDialogNamed(u"timePickerDialog"_s, [](OverlayDialog *d) {
        ADD_FAILURE() << "the time was asked for";
        d->reject();
    });
    driver.press(u"onceTargetButton"_s);
    // The editor was closed from inside the day answer, so there is no result.
    EXPECT_EQ(driver.result(), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return day.isNull(); }));
    test::runQueuedEvents();
    // Once the late day answer has been handled, no overlay is left open: no time picker followed.
    EXPECT_EQ(OverlayDialog::topmost(), nullptr);
    delete time.data();
}

} // namespace
} // namespace vp
