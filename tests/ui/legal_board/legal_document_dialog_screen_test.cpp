// The document dialog on screen: what it opens on, its chips and the two date pickers it opens
// (their days, texts and bounds, a stored day outside the bounds included), the red line of a
// last day before the start, and the document it gives.
#include "support/case_scope.h"
#include "support/fixed_clock.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/legal_board/legal_document_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Seconds are kept here so that "Maintenant" can be seen dropping them: the draft starts at 10:42,
// not 10:42:31.
const QDateTime kNow(QDate(2025, 3, 12), QTime(10, 42, 31));

// Three rubrics, each given an id, a shown name and a default duration: "a" (10 days), "e" (kept
// until a date) and "c" (three weeks). The combo box is looked up by these ids through findData.
QList<LegalRubricChoice> rubrics()
{
    return {{u"a"_s, u"Avis"_s, u"10d"_s},
            {u"e"_s, u"Avis › Enquêtes"_s, u"until"_s},
            {u"c"_s, u"Conseil"_s, u"3w"_s}};
}

// Builds a document as if already saved. Only the start, the last day and the rubric vary between
// cases; the file facts stay fixed, so the size note and the file name can be checked unchanged.
LegalDocument stored(QDateTime start, std::optional<QDate> lastDay,
                     const QString &rubricId = u"a"_s)
{
    LegalDocument d;
    d.id = u"doc"_s;
    d.rubricId = rubricId;
    d.title = u"Arrêté"_s;
    d.publishedAt = std::move(start);
    d.lastDay = lastDay;
    d.fileName = u"legal_doc_1a2b3c4d.pdf"_s;
    d.kind = u"pdf"_s;
    // The size note expects "1,2 Mo" for these 1 300 000 bytes.
    d.sizeBytes = 1300000;
    return d;
}

// A picker as the user met it.
struct Picker
{
    QString title;
    QDate shown;
    QDate first;
    QDate last;
    QString confirm;
};

class LegalDocumentDialogScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(900, 900);
        window.show();
    }

    // Rejects any dialog still open and waits until none is left, so no overlay carries over into
    // the next test.
    void TearDown() override
    {
        if (dialog) dialog->reject();
        EXPECT_TRUE(test::waitForNoDialog());
    }

    // Cases call this in a loop, so the previous dialog is rejected and gone before the next one
    // opens. A failing ASSERT here only leaves openOn, not the whole test.
    void openOn(const LegalDocument &document, bool isNew)
    {
        if (dialog) dialog->reject();
        ASSERT_TRUE(test::waitForNoDialog());
        dialog = new LegalDocumentDialog(&window, document, rubrics(), isNew, clock);
        // open() shows the dialog without blocking; running the queued events lets it lay out and
        // draw before it is inspected.
        dialog->open();
        test::runQueuedEvents();
    }

    // A missing child records a failure naming the object and then returns nullptr.
    template <typename T> T *find(const QString &name) const
    {
        T *widget = dialog->findChild<T *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    QString text(const QString &name) const
    {
        auto *label = dialog->findChild<QLabel *>(name);
        return label ? label->text() : u"<none>"_s;
    }

    // The publication and duration chips, "*" before the selected ones, and the last-day box.
    QString dates() const
    {
        QStringList shown;
        for (ChoiceChip *chip : dialog->findChildren<ChoiceChip *>()) {
            // Chips without an object name are left out of the line.
            if (chip->objectName().isEmpty()) continue;
            shown << (chip->isSelected() ? u"*"_s : QString()) + chip->text();
        }
        return shown.join(u" | "_s) + u" / "_s + text(u"documentLastDay"_s);
    }

    void tap(const QString &chip)
    {
        find<QPushButton>(chip)->click();
        test::runQueuedEvents();
    }

    // Taps `button` and answers the date picker it opens with `day` (none: "Annuler"), then the
    // time picker, when one follows, with `time` (none: "Annuler").
    Picker pick(const QString &button, std::optional<QDate> day,
                std::optional<std::optional<QTime>> time = std::nullopt)
    {
        Picker seen;
        // The answer runs once the named dialog appears. It reads the picker before changing the
        // selection, so `shown` is the day the picker opened on.
        QPointer<QTimer> date = test::whenDialogNamed(u"datePickerDialog"_s, [&](OverlayDialog *d) {
            auto *picker = static_cast<DatePickerDialog *>(d);
            seen = {d->findChild<QLabel *>(u"datePickerTitle"_s)->text(),
                    picker->calendar()->selectedDate(), picker->calendar()->minimumDate(),
                    picker->calendar()->maximumDate(),
                    d->findChild<QPushButton *>(u"datePickerOk"_s)->text()};
            if (day) {
                picker->calendar()->setSelectedDate(*day);
                // Confirms with the button text just read, because the two pickers use different
                // labels ("Valider" and "OK").
                test::pressButton(d, seen.confirm);
            } else {
                test::pressButton(d, u"Annuler"_s);
            }
        });
        QPointer<QTimer> clockPicker;
        // With no time picker expected, clockPicker stays a null QPointer, so the wait below needs
        // only the date answer.
        if (time) {
            clockPicker = test::whenDialogNamed(u"timePickerDialog"_s, [time](OverlayDialog *d) {
                if (!*time) return test::pressButton(d, u"Annuler"_s);
                d->findChild<QSpinBox *>(u"timePickerHour"_s)->setValue((*time)->hour());
                d->findChild<QSpinBox *>(u"timePickerMinute"_s)->setValue((*time)->minute());
                test::pressButton(d, u"OK"_s);
            });
        }
        find<QPushButton>(button)->click();
        // Both answers must have run within 5 s, and the document dialog must be back in front,
        // before the draft is read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return date.isNull() && clockPicker.isNull(); }, 5000));
        EXPECT_TRUE(test::waitUntilInFront(dialog));
        // Deleting what the QPointers still hold is a no-op when both answers ran. After a timeout
        // it removes the pending answer so it cannot fire during a later case.
        delete date.data();
        delete clockPicker.data();
        return seen;
    }

    QMainWindow window;
    // Every dialog gets this clock, so "now" is always 12/03/2025 10:42:31.
    test::FixedClock clock{kNow};
    QPointer<LegalDocumentDialog> dialog;
};

TEST_F(LegalDocumentDialogScreenTest, OpensOnTheDocumentAndFollowsTheChips)
{
    struct Case
    {
        const char *name;
        LegalDocument document;
        bool isNew;
        QString title;
        QString dates;
        QString explanation;
    };
    const QDateTime posted(QDate(2025, 3, 12), QTime(10, 42));
    // In the dates line, "*" marks the selected chips; the part after " / " is the last-day box.
    // "Programmer le…" replaces the start date when the document is new. The fourth case, rubric
    // "c", adds a "3 semaines" chip selected by default.
    const Case cases[] = {
        {"edited, with a last day",
         stored(QDateTime(QDate(2025, 3, 1), QTime(8, 5)), QDate(2025, 4, 30)), false,
         u"Modifier le document"_s,
         u"Maintenant | *Le 01/03/2025 à 08:05 | 10 jours | 15 jours | 1 mois | 2 mois | "
         u"*Jusqu'au 30/04/2025 | Sans date de fin / 30/04/2025 inclus"_s,
         u"Affiché jusqu'au 30/04/2025 inclus, puis retiré automatiquement de toutes les bornes."_s},
        {"edited, without", stored(QDateTime(QDate(2025, 3, 1), QTime(8, 5)), std::nullopt), false,
         u"Modifier le document"_s,
         u"Maintenant | *Le 01/03/2025 à 08:05 | 10 jours | 15 jours | 1 mois | 2 mois | "
         u"Jusqu'au… (date) | *Sans date de fin / Aucun : reste affiché"_s,
         u"Sans date de fin : le document reste affiché jusqu'à ce que vous le retiriez."_s},
        {"new, in a rubric kept until a date", stored(posted, std::nullopt, u"e"_s), true,
         u"Nouveau document"_s,
         u"*Maintenant | Programmer le… | 10 jours | 15 jours | 1 mois | 2 mois | "
         u"*Jusqu'au… (date) | Sans date de fin / Aucun : reste affiché"_s,
         u"Sans date de fin : le document reste affiché jusqu'à ce que vous le retiriez."_s},
        {"new, in a rubric of three weeks", stored(posted, QDate(2025, 4, 2), u"c"_s), true,
         u"Nouveau document"_s,
         u"*Maintenant | Programmer le… | 10 jours | 15 jours | 1 mois | 2 mois | *3 semaines | "
         u"Jusqu'au… (date) | Sans date de fin / 02/04/2025 inclus"_s,
         u"Affiché jusqu'au 02/04/2025 inclus, puis retiré automatiquement de toutes les bornes."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openOn(c.document, c.isNew);
        EXPECT_EQ(text(u"documentDialogTitle"_s), c.title);
        EXPECT_EQ(text(u"documentSizeNote"_s),
                  u"✓ 1,2 Mo : pourra être envoyé par e-mail depuis la borne"_s);
        EXPECT_EQ(find<QPushButton>(u"documentSave"_s)->text(),
                  c.isNew ? u"Ajouter"_s : u"Enregistrer"_s);
        // The combo box must show the item whose data is the stored rubric id.
        EXPECT_EQ(
            find<QComboBox>(u"documentRubric"_s)->currentText(),
            find<QComboBox>(u"documentRubric"_s)
                ->itemText(find<QComboBox>(u"documentRubric"_s)->findData(c.document.rubricId)));
        EXPECT_EQ(dates(), c.dates);
        // The explanation contains no-break spaces (U+00A0), while the cases are written with
        // plain spaces.
        EXPECT_EQ(text(u"documentExplanation"_s).replace(QChar(0xA0), u' '), c.explanation);
        // The button that clears the last day exists only when a last day is set.
        EXPECT_EQ(dialog->findChild<QPushButton *>(u"documentClearLastDay"_s) != nullptr,
                  c.document.lastDay.has_value());
        // No case here has a last day before its start, so the red warning is absent.
        EXPECT_EQ(dialog->findChild<QLabel *>(u"documentNeverShown"_s), nullptr);
    }

    // Chips: "1 mois" counts from the start day; tapped again it still reacts (after "Retirer la
    // date de fin").
    openOn(stored(QDateTime(QDate(2025, 3, 1), QTime(8, 5)), std::nullopt), false);
    // From a start of 01/03/2025, one month gives 01/04/2025 as the last day.
    tap(u"documentDuration_1m"_s);
    EXPECT_EQ(text(u"documentLastDay"_s), u"01/04/2025 inclus"_s);
    tap(u"documentClearLastDay"_s);
    EXPECT_EQ(text(u"documentLastDay"_s), u"Aucun : reste affiché"_s);
    // After the last day is cleared, the same chip must set it again, not be treated as already
    // selected.
    tap(u"documentDuration_1m"_s);
    EXPECT_EQ(text(u"documentLastDay"_s), u"01/04/2025 inclus"_s);
    // "Maintenant" starts at the minute of now and moves the counted last day with it.
    tap(u"documentNow"_s);
    // The start moves to now with the seconds dropped: 10:42:31 becomes 10:42. The one-month last
    // day follows it, from 12/03 to 12/04/2025.
    EXPECT_EQ(dialog->draft().start(), QDateTime(QDate(2025, 3, 12), QTime(10, 42)));
    EXPECT_EQ(text(u"documentLastDay"_s), u"12/04/2025 inclus"_s);

    // The rubric: a new document takes the new rubric's default, an edited one keeps its dates.
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew);
        openOn(stored(posted, QDate(2025, 3, 22)), isNew);
        auto *rubric = find<QComboBox>(u"documentRubric"_s);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand to act as one.
        rubric->setCurrentIndex(2);
        emit rubric->activated(2);
        test::runQueuedEvents();
        EXPECT_EQ(dialog->result().rubricId, u"c"_s);
        // Index 2 is rubric "c" (3w). A new document counts 21 days from 12/03, giving 02/04/2025;
        // an edited one keeps 22/03.
        EXPECT_EQ(dialog->result().lastDay, isNew ? QDate(2025, 4, 2) : QDate(2025, 3, 22));
    }

    // The title is trimmed, and a blank one is "Document"; the file's facts pass unchanged.
    openOn(stored(posted, std::nullopt), false);
    find<QLineEdit>(u"documentTitle"_s)->setText(u"  Avis  "_s);
    EXPECT_EQ(dialog->result().title, u"Avis"_s);
    // A title of spaces only trims to nothing and falls back to "Document".
    find<QLineEdit>(u"documentTitle"_s)->setText(u"   "_s);
    const LegalDocument result = dialog->result();
    EXPECT_EQ(result.title, u"Document"_s);
    EXPECT_EQ(result.toJson()["fileName"], "legal_doc_1a2b3c4d.pdf");
    EXPECT_EQ(result.sizeBytes, 1300000);
}

// Pressed from the keyboard, a chip or a picker's button draws the dates again without losing
// the focus: it stays on the control pressed, never on the title, whose selected text the next
// Space would replace.
TEST_F(LegalDocumentDialogScreenTest, TheFocusStaysOnThePressedControl)
{
    struct Case
    {
        const char *name;
        QString control;
        // Each picker named here is answered by pressing Return on its focused widget. The answers
        // are registered before the control is pressed.
        QStringList pickers; // answered with Enter, in turn
        QString focus;       // where the focus is afterwards
    };
    const QString date = u"datePickerDialog"_s;
    const QString time = u"timePickerDialog"_s;
    const Case cases[] = {
        {"now", u"documentNow"_s, {}, u"documentNow"_s},
        {"15 days", u"documentDuration_15d"_s, {}, u"documentDuration_15d"_s},
        {"10 days", u"documentDuration_10d"_s, {}, u"documentDuration_10d"_s},
        {"no end", u"documentDuration_none"_s, {}, u"documentDuration_none"_s},
        {"scheduled", u"documentSchedule"_s, {date, time}, u"documentSchedule"_s},
        {"until a day", u"documentDuration_until"_s, {date}, u"documentDuration_until"_s},
        {"the last day's button", u"documentPickLastDay"_s, {date}, u"documentPickLastDay"_s},
        {"a picker cancelled", u"documentPickLastDay"_s, {}, u"documentPickLastDay"_s},
        // Gone with the end date: the focus goes to the button that chooses it again.
        {"the end date removed", u"documentClearLastDay"_s, {}, u"documentPickLastDay"_s},
    };
    // Keyboard focus and key clicks need the window to be active.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openOn(stored(QDateTime(QDate(2025, 3, 1), QTime(8, 5)), QDate(2025, 4, 30)), false);
        QList<QPointer<QTimer>> answers;
        for (const QString &picker : c.pickers) {
            answers << test::whenDialogNamed(picker, [](OverlayDialog *d) {
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            });
        }
        // This case lists no pickers, yet pressing the last-day button still opens the date
        // picker, which is dismissed with Escape.
        const bool cancelled = c.pickers.isEmpty() && c.control == u"documentPickLastDay"_s;
        if (cancelled) {
            answers << test::whenDialogNamed(
                date, [](OverlayDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); });
        }
        // Focus is given as Tab would give it, and the button is pressed with Space, the keyboard
        // path this test is about.
        find<QPushButton>(c.control)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(answers.begin(), answers.end(),
                                   [](const QPointer<QTimer> &t) { return t.isNull(); });
            },
            5000));
        // Runs the queued events so that any redraw and any focus move it makes are done before
        // the focus is read.
        ASSERT_TRUE(test::waitUntilInFront(dialog));
        test::runQueuedEvents();
        QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : u"<none>"_s, c.focus);
        // The title is unchanged, so the Space press never reached it.
        EXPECT_EQ(find<QLineEdit>(u"documentTitle"_s)->text(), u"Arrêté"_s);
    }
}

TEST_F(LegalDocumentDialogScreenTest, DatePickers)
{
    const QDateTime march(QDate(2025, 3, 1), QTime(8, 5));
    struct Case
    {
        const char *name;
        LegalDocument document;
        bool isNew;
        QString duration; // chip tapped before, empty for none
        QString button;
        std::optional<QDate> day;
        std::optional<std::optional<QTime>> time;
        Picker picker;
        QDateTime start;
        std::optional<QDate> lastDay;
        bool red;
    };
    const QString untilChip = u"documentDuration_until"_s;
    const QString startChip = u"documentSchedule"_s;
    const QString chooseDay = u"documentPickLastDay"_s;
    // The last-day picker opens on 31/03/2025, which is the start 01/03 plus 30 days. Its first
    // selectable day is the start date and its last is 01/01/2100.
    const Picker lastDayPicker{u"Dernier jour d'affichage"_s, QDate(2025, 3, 31), march.date(),
                               QDate(2100, 1, 1), u"Valider"_s};
    const Case cases[] = {
        {"until proposes the start plus 30 days; cancelled",
         stored(march, std::nullopt),
         false,
         {},
         untilChip,
         std::nullopt,
         std::nullopt,
         lastDayPicker,
         march,
         std::nullopt,
         false},
        {"until, a day chosen",
         stored(march, std::nullopt),
         false,
         {},
         untilChip,
         QDate(2025, 5, 2),
         std::nullopt,
         lastDayPicker,
         march,
         QDate(2025, 5, 2),
         false},
        {"the box's button picks from the last day",
         stored(march, QDate(2025, 6, 1)),
         false,
         {},
         chooseDay,
         QDate(2025, 6, 15),
         std::nullopt,
         {lastDayPicker.title, QDate(2025, 6, 1), march.date(), QDate(2100, 1, 1), u"Valider"_s},
         march,
         QDate(2025, 6, 15),
         false},
        {"a new start with 10 days moves the last day; time cancelled gives 08:00",
         stored(march, std::nullopt),
         false,
         u"documentDuration_10d"_s,
         startChip,
         QDate(2025, 4, 1),
         std::optional<QTime>(),
         {u"Choisir une date"_s, march.date(), QDate(2020, 1, 1), QDate(2100, 1, 1), u"OK"_s},
         QDateTime(QDate(2025, 4, 1), QTime(8, 0)),
         QDate(2025, 4, 11),
         false},
        {"a start after the chosen last day keeps it, in red",
         stored(march, QDate(2025, 3, 20)),
         false,
         {},
         startChip,
         QDate(2025, 4, 1),
         std::optional<QTime>(QTime(9, 30)),
         {u"Choisir une date"_s, march.date(), QDate(2020, 1, 1), QDate(2100, 1, 1), u"OK"_s},
         QDateTime(QDate(2025, 4, 1), QTime(9, 30)),
         QDate(2025, 3, 20),
         true},
        {"a start of 2019 opens the picker on its first day; cancelled",
         stored(QDateTime(QDate(2019, 6, 3), QTime(9, 0)), QDate(2019, 7, 3)),
         false,
         {},
         startChip,
         std::nullopt,
         std::nullopt,
         {u"Choisir une date"_s, QDate(2020, 1, 1), QDate(2020, 1, 1), QDate(2100, 1, 1), u"OK"_s},
         QDateTime(QDate(2019, 6, 3), QTime(9, 0)),
         QDate(2019, 7, 3),
         false},
        {"a last day of 2101 opens the picker on its last day; cancelled",
         stored(march, QDate(2101, 3, 1)),
         false,
         {},
         chooseDay,
         std::nullopt,
         std::nullopt,
         {lastDayPicker.title, QDate(2100, 1, 1), march.date(), QDate(2100, 1, 1), u"Valider"_s},
         march,
         QDate(2101, 3, 1),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openOn(c.document, c.isNew);
        // A duration chip is tapped first only when the case names one, so that the new start then
        // moves the counted last day.
        if (!c.duration.isEmpty()) tap(c.duration);
        const Picker seen = pick(c.button, c.day, c.time);
        EXPECT_EQ(seen.title, c.picker.title);
        EXPECT_EQ(seen.shown, c.picker.shown);
        EXPECT_EQ(seen.first, c.picker.first);
        EXPECT_EQ(seen.last, c.picker.last);
        EXPECT_EQ(seen.confirm, c.picker.confirm);
        const LegalDocument result = dialog->result();
        EXPECT_EQ(result.publishedAt, c.start);
        EXPECT_EQ(result.lastDay, c.lastDay);
        auto *red = dialog->findChild<QLabel *>(u"documentNeverShown"_s);
        // ASSERT, so that a warning in the wrong state stops the case before its text is checked.
        ASSERT_EQ(red != nullptr, c.red);
        if (red) {
            EXPECT_EQ(red->text(), u"Le dernier jour d'affichage est avant le début de la "
                                   u"publication : le document ne serait jamais affiché."_s);
        }
    }
}

} // namespace
} // namespace vp
