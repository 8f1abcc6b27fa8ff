#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QTime>

#include <optional>

class QSpinBox;

namespace vp {

// Hours (0 to 23) and minutes (0 to 59) on a 24-hour clock, each shown with two digits and
// wrapping round. Use showTimePicker().
class TimePickerDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    TimePickerDialog(QWidget *context, const QString &title, QTime initial);

    QTime selectedTime() const;
    QSpinBox *hourBox() const { return m_hour; }
    QSpinBox *minuteBox() const { return m_minute; }

  private:
    QSpinBox *m_hour = nullptr;
    QSpinBox *m_minute = nullptr;
};

// Completes with the time chosen with "OK" (whole minutes), nothing when cancelled or dismissed.
// An invalid `initial` opens on midnight.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial,
                                                 QString title = QStringLiteral("Choisir l'heure"));

} // namespace vp
