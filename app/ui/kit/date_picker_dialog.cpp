/*
 * Builds the date dialog: a French, Monday-first QCalendarWidget limited to first..last and opened
 * on openingDay(), with "Annuler" and a confirm button in the footer. Either the confirm button or
 * an activated day accepts the dialog. showDatePicker() runs the dialog and returns selectedDate()
 * read at the moment it is accepted; cancelling or dismissing returns nothing.
 */
#include "ui/kit/date_picker_dialog.h"

#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vp {

QDate DatePickerDialog::openingDay(QDate initial, QDate first, QDate last, QDate today)
{
    // An inverted range collapses to the single day `first`, the same rule the constructor applies
    // before setting the calendar's range.
    if (last < first) last = first;
    const QDate day = initial.isValid() ? initial : today;
    // A valid `initial` after `last` opens on `last`. An invalid one is replaced by `today`, which
    // is then brought into range the same way.
    return std::clamp(day, first, last);
}

DatePickerDialog::DatePickerDialog(QWidget *context, const QString &title, QDate initial,
                                   QDate first, QDate last)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("datePickerDialog"));
    // This makes the calendar's range the same one-day range that openingDay() assumes.
    if (last < first) last = first;

    QVBoxLayout *layout = bodyLayout();
    layout->setSpacing(12);
    auto *heading = makeDialogTitle(title, this);
    heading->setObjectName(QStringLiteral("datePickerTitle"));
    layout->addWidget(heading);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    // Callers pass a day from the program's clock; without one the range's first day shows.
    m_calendar->setSelectedDate(openingDay(initial, first, last, first));
    layout->addWidget(m_calendar);

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    applyTextButtonStyle(cancel);
    footerLayout()->addWidget(cancel);
    // m_ok is kept so setConfirmText() can rename the button later.
    auto *ok = m_ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    applyFilledButtonStyle(ok);
    footerLayout()->addWidget(ok);
    // Picking a day stores nothing by itself: the caller decides what the day changes.
    setDefaultButton(ok);
    // The arrows move the day from the first key on; Enter chooses it.
    setOpeningFocus(m_calendar);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(ok, &QPushButton::clicked, this, &OverlayDialog::accept);
    // Activating a day in the calendar accepts the dialog directly, with the same result as
    // pressing the confirm button.
    connect(m_calendar, &QCalendarWidget::activated, this, &OverlayDialog::accept);
}

void DatePickerDialog::setConfirmText(const QString &text)
{
    m_ok->setText(text);
}

QDate DatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, QDate initial, QDate first,
                                                 QDate last, QString title)
{
    auto *dialog = new DatePickerDialog(context, title, initial, first, last);
    std::optional<QDate> result;
    // The day is read in the accepted handler, while the calendar still exists. `result` lives in
    // this coroutine's frame, which stays alive across the co_await.
    QObject::connect(dialog, &OverlayDialog::accepted, dialog,
                     [dialog, &result] { result = dialog->selectedDate(); });
    // Any result other than Accepted, such as a cancel or a dismissal, returns nothing.
    if (co_await dialog->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return result;
}

} // namespace vp
