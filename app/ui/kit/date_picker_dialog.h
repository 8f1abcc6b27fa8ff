#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QString>

#include <optional>

class QCalendarWidget;
class QPushButton;

namespace vp {

// A month calendar in French from which one day between `first` and `last` is chosen. Use
// showDatePicker(). It opens with the focus on the day shown: the arrows move it, Enter chooses
// it.
class DatePickerDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    DatePickerDialog(QWidget *context, const QString &title, QDate initial, QDate first,
                     QDate last);

    QDate selectedDate() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    // The confirming button reads "OK" unless told otherwise.
    void setConfirmText(const QString &text);

    // The day the calendar opens on: `initial` (today when it is not valid) brought into the
    // selectable days, so a stored date from long ago never keeps the picker from opening.
    static QDate openingDay(QDate initial, QDate first, QDate last, QDate today);

  private:
    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_ok = nullptr;
};

// Completes with the day chosen with "OK", nothing when cancelled or dismissed. Days before
// `first` and after `last` cannot be chosen; when `last` lies before `first`, `first` is the only
// day.
QCoro::Task<std::optional<QDate>>
showDatePicker(QWidget *context, QDate initial, QDate first, QDate last,
               QString title = QStringLiteral("Choisir une date"));

} // namespace vp
