// The shared date and time pickers: where they open, what they give back, what they refuse.
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/run_queued_events.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/time_picker_dialog.h"
#include "ui/programmes/slot_editor_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMainWindow>
#include <QSpinBox>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace vp {
namespace {

// openingDay keeps a day inside [first, last] and clamps one outside to the nearer end. With no
// day it gives today. When last is before first it gives first, e.g. 2025-06-01 with 2024-01-01 to
// 2020-01-01 gives 2024-01-01.
TEST(DatePickerTest, OpensOnADayItCanShow)
{
    const QDate first(2024, 1, 1);
    const QDate last(2030, 1, 1);
    const QDate today(2025, 3, 12);
    struct Case
    {
        const char *name;
        QDate initial;
        QDate first;
        QDate last;
        QDate want;
    };
    // 2022-03-12 lies before 2024-01-01 and gives first; 2040-01-01 lies after 2030-01-01 and
    // gives last. Both ends are included.
    const QList<Case> cases = {
        {"inside", QDate(2025, 6, 1), first, last, QDate(2025, 6, 1)},
        {"on the first day", first, first, last, first},
        {"on the last day", last, first, last, last},
        {"years before", QDate(2022, 3, 12), first, last, first},
        {"years after", QDate(2040, 1, 1), first, last, last},
        {"none: today", QDate(), first, last, today},
        {"an empty range: its first day", QDate(2025, 6, 1), first, QDate(2020, 1, 1), first},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // today is passed in, so the "none" case gets a fixed 2025-03-12 and does not depend on
        // the clock.
        EXPECT_EQ(DatePickerDialog::openingDay(c.initial, c.first, c.last, today), c.want);
    }
}

// The pickers open over the central widget of a shown 700×700 window. TearDown fails a test that
// leaves any overlay dialog open, because a leftover dialog would take the next answer.
class PickerDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(700, 700);
        window.setCentralWidget(new QWidget);
        window.show();
    }
    void TearDown() override { EXPECT_TRUE(test::waitForNoDialog()); }

    // Drives a picker's coroutine to its end. The inner coroutine awaits the task, stores what it
    // gives and sets done, while qWaitFor runs the event loop for up to 5 s until done is set. On
    // a timeout the result stays empty.
    template <typename T> std::optional<T> run(QCoro::Task<std::optional<T>> task)
    {
        std::optional<T> result;
        bool done = false;
        auto wait = [&]() -> QCoro::Task<> {
            result = co_await std::move(task);
            done = true;
        };
        // The coroutine's task is kept in a local, so it lives for as long as the event loop runs
        // below.
        auto waiting = wait();
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
        return result;
    }

    QMainWindow window;
};

TEST_F(PickerDialogTest, TheDatePickerGivesTheChosenDayWithinItsRange)
{
    // The answer is registered before showDatePicker is called, because the handler has to be
    // waiting when the dialog opens. The calendar opens on 2024-01-01: the initial 2021-01-01 lies
    // before the range and is clamped to its first day.
    test::whenDialogNamed(QStringLiteral("datePickerDialog"), [](OverlayDialog *d) {
        auto *calendar = d->findChild<QCalendarWidget *>();
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 1));
        // The test expects the calendar's range to refuse 2023-05-05 and keep 2024-01-01 selected.
        calendar->setSelectedDate(QDate(2023, 5, 5)); // before the range: refused
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 1));
        calendar->setSelectedDate(QDate(2026, 2, 28));
        test::pressButton(d, QStringLiteral("OK"));
    });
    // The day chosen inside 2024-01-01..2030-01-01 comes back as the result.
    EXPECT_EQ(run(showDatePicker(window.centralWidget(), QDate(2021, 1, 1), QDate(2024, 1, 1),
                                 QDate(2030, 1, 1))),
              QDate(2026, 2, 28));

    test::whenDialogNamed(QStringLiteral("datePickerDialog"), [](OverlayDialog *d) {
        test::pressButton(d, QStringLiteral("Annuler"));
    });
    // Cancelling gives no day at all, not the day the picker opened on.
    EXPECT_EQ(run(showDatePicker(window.centralWidget(), QDate(2025, 1, 1), QDate(2024, 1, 1),
                                 QDate(2030, 1, 1))),
              std::nullopt);
}

// The picker opens on the day shown: the arrows move it from the first key on, and Enter
// chooses it.
TEST_F(PickerDialogTest, TheArrowsMoveTheDayFromTheFirstKey)
{
    struct Case
    {
        const char *name;
        QList<Qt::Key> keys;
        QDate want;
    };
    // 2025-03-12 lies inside the 2025-03-10..2025-12-31 range, so Left (11th), Right (13th) and
    // Down (19th, one week on) all stay reachable.
    const QDate opened(2025, 3, 12);
    const QList<Case> cases = {
        {"Enter alone", {Qt::Key_Return}, opened},
        {"one day on", {Qt::Key_Right, Qt::Key_Return}, QDate(2025, 3, 13)},
        {"one day back", {Qt::Key_Left, Qt::Key_Return}, QDate(2025, 3, 11)},
        {"a week on", {Qt::Key_Down, Qt::Key_Return}, QDate(2025, 3, 19)},
        {"two days on", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, QDate(2025, 3, 14)},
    };
    // Keys reach the focused day only in the active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The keys go to whatever widget has focus when the dialog opens, so these cases pass only
        // if the dialog focuses its day at once. c is captured by reference, which holds because
        // run waits for the dialog before the loop moves on.
        test::whenDialogNamed(QStringLiteral("datePickerDialog"), [&c](OverlayDialog *) {
            for (const Qt::Key key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), key);
        });
        EXPECT_EQ(run(showDatePicker(window.centralWidget(), opened, QDate(2025, 3, 10),
                                     QDate(2025, 12, 31))),
                  c.want);
    }
}

// The time picker opens on the given time and shows two digits per box ("07" for 7).
TEST_F(PickerDialogTest, TheTimePickerGivesHoursAndMinutes)
{
    test::whenDialogNamed(QStringLiteral("timePickerDialog"), [](OverlayDialog *d) {
        auto *picker = static_cast<TimePickerDialog *>(d);
        EXPECT_EQ(picker->selectedTime(), QTime(9, 30));
        EXPECT_EQ(picker->minuteBox()->text(), QStringLiteral("30"));
        picker->hourBox()->setValue(7);
        picker->minuteBox()->setValue(5);
        EXPECT_EQ(picker->hourBox()->text(), QStringLiteral("07"));
        // Minutes wrap round rather than stop.
        picker->minuteBox()->setValue(0);
        // Stepping down from 0 minutes gives 59, so the confirmed time is 7:59 rather than 7:05 or
        // 7:00.
        picker->minuteBox()->stepBy(-1);
        EXPECT_EQ(picker->minuteBox()->value(), 59);
        test::pressButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(run(showTimePicker(window.centralWidget(), QTime(9, 30))), QTime(7, 59));

    test::whenDialogNamed(QStringLiteral("timePickerDialog"), [](OverlayDialog *d) {
        // An invalid starting time opens the picker on 00:00.
        EXPECT_EQ(static_cast<TimePickerDialog *>(d)->selectedTime(), QTime(0, 0));
        d->reject();
    });
    // A rejected picker gives no time.
    EXPECT_EQ(run(showTimePicker(window.centralWidget(), QTime())), std::nullopt);
}

// The expected Tab order is hours → minutes → "timePickerCancel" → "timePickerOk" and back round
// to hours. Backtab from hours returns to OK.
TEST_F(PickerDialogTest, TheTimePickerGoesOnWithTabAndConfirmsWithEnter)
{
    test::whenDialogNamed(QStringLiteral("timePickerDialog"), [](OverlayDialog *d) {
        auto *picker = static_cast<TimePickerDialog *>(d);
        picker->hourBox()->setFocus(Qt::MouseFocusReason);
        const auto tab = [picker] {
            QTest::keyClick(picker->focusWidget(), Qt::Key_Tab);
            return picker->focusWidget();
        };
        // Focus may sit on a child of a spin box rather than on the box itself, so either counts
        // as being on the control.
        const auto on = [](QWidget *focus, QWidget *control) {
            return focus == control || control->isAncestorOf(focus);
        };
        EXPECT_TRUE(on(tab(), picker->minuteBox()));
        EXPECT_EQ(tab()->objectName(), QStringLiteral("timePickerCancel"));
        EXPECT_EQ(tab()->objectName(), QStringLiteral("timePickerOk"));
        EXPECT_TRUE(on(tab(), picker->hourBox()));
        QTest::keyClick(picker->focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(picker->focusWidget()->objectName(), QStringLiteral("timePickerOk"));

        picker->minuteBox()->setFocus(Qt::TabFocusReason);
        picker->minuteBox()->setValue(30);
        // Enter in the minutes box confirms the time it shows, 8:30, as OK does.
        QTest::keyClick(picker->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(run(showTimePicker(window.centralWidget(), QTime(8, 0))), QTime(8, 30));
}

// The picker opens with the hours selected in their box: a time is typed as it reads, each digit
// where it shows.
TEST_F(PickerDialogTest, ATimeIsTypedAsItReads)
{
    struct Case
    {
        const char *name;
        QTime initial;
        const char *keys;
        QTime want;
    };
    // "\t" is Tab and "\n" Enter. Because the hours open selected, "7" replaces 09 (7:30). The
    // second 9 of "99" would make 99 hours and is refused, leaving 9:00. Four Tabs go minutes →
    // Cancel → OK → hours, so "12" lands in the hours (12:45).
    const QList<Case> cases = {
        {"hours, Tab, minutes", QTime(7, 0), "08\t30\n", QTime(8, 30)},
        {"over the minutes shown", QTime(15, 33), "09\t15\n", QTime(9, 15)},
        {"one digit for the hour", QTime(9, 30), "7\n", QTime(7, 30)},
        {"the minutes alone", QTime(23, 59), "\t5\n", QTime(23, 5)},
        {"nothing typed", QTime(7, 0), "\n", QTime(7, 0)},
        {"a digit past the day's hours is refused", QTime(7, 0), "99\n", QTime(9, 0)},
        {"back from the minutes", QTime(7, 45), "\t\t\t\t12\n", QTime(12, 45)},
    };
    // Keys reach the focused box only in the active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::whenDialogNamed(QStringLiteral("timePickerDialog"), [&c](OverlayDialog *d) {
            test::typeKeys(d, QString::fromLatin1(c.keys));
        });
        // Each case opens a fresh picker, so keys typed in one case cannot reach the next.
        EXPECT_EQ(run(showTimePicker(window.centralWidget(), c.initial)), c.want);
    }
}

TEST_F(PickerDialogTest, AClickBesideTheTimePickerNeverDropsAChangedTime)
{
    const auto clickBeside = [](OverlayDialog *d) {
        // (3,3) of the overlay lies outside the picker's panel. Queued events run so that a close
        // the click posts has happened before anything is checked.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
        test::runQueuedEvents();
    };
    // Unchanged, a click beside closes it as "Annuler" would: nothing is lost.
    test::whenDialogNamed(QStringLiteral("timePickerDialog"), clickBeside);
    // With the time unchanged, the click beside closes the picker with no time.
    EXPECT_EQ(run(showTimePicker(window.centralWidget(), QTime(8, 0))), std::nullopt);

    // Changed, the dialog stays until the user says what to do with the time.
    test::whenDialogNamed(QStringLiteral("timePickerDialog"), [clickBeside](OverlayDialog *d) {
        auto *picker = static_cast<TimePickerDialog *>(d);
        picker->minuteBox()->setValue(30);
        clickBeside(d);
        // Once a minute has changed, the same click leaves the dialog open and keeps 8:30.
        ASSERT_TRUE(d->isOpen());
        EXPECT_EQ(picker->selectedTime(), QTime(8, 30));
        test::pressButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(run(showTimePicker(window.centralWidget(), QTime(8, 0))), QTime(8, 30));

    // Escape stays the plain way out.
    test::whenDialogNamed(QStringLiteral("timePickerDialog"), [](OverlayDialog *d) {
        static_cast<TimePickerDialog *>(d)->hourBox()->setValue(9);
        // Escape gives no time even after the hour was changed to 9.
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(run(showTimePicker(window.centralWidget(), QTime(8, 0))), std::nullopt);
}

// readTime reads a part it cannot parse as 0 and missing minutes as 0: "ab:15" gives 0:15, "12:xx"
// gives 12:00 and "" gives 0:00. writeTime pads each part to two digits, so 6:05 becomes "06:05".
TEST(SlotTimeTextTest, ReadLenientlyWrittenWithTwoDigits)
{
    struct Case
    {
        const char *text;
        QTime want;
    };
    const QList<Case> cases = {
        {"09:30", QTime(9, 30)}, {"7", QTime(7, 0)},      {"ab:15", QTime(0, 15)},
        {"", QTime(0, 0)},       {"12:xx", QTime(12, 0)}, {"23:59", QTime(23, 59)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SlotEditorSheet::readTime(QString::fromLatin1(c.text)), c.want);
    }
    EXPECT_EQ(SlotEditorSheet::writeTime(QTime(6, 5)), QStringLiteral("06:05"));
}

} // namespace
} // namespace vp
