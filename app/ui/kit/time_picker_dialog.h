#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class QSpinBox;

namespace vp {

// Hours (0 to 23) and minutes (0 to 59) on a 24-hour clock, each shown with two digits and
// wrapping round. Use showTimePicker(). It opens with the hours selected in their box, so the
// time is typed as it reads: 0 8, Tab, 3 0, Enter gives 08:30. Tab goes from the hours to the
// minutes and on to the buttons, Enter in a box confirms the time shown. A click beside the dialog
// closes it as "Annuler" does only while the time is the one it opened on: a changed time is never
// dropped without the user saying so, with "Annuler" or Escape.
class TimePickerDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    TimePickerDialog(QWidget *context, const QString &title, QTime initial);

    QTime selectedTime() const;
    QSpinBox *hourBox() const { return m_hour; }
    QSpinBox *minuteBox() const { return m_minute; }

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    QTime m_initial;
    QSpinBox *m_hour = nullptr;
    QSpinBox *m_minute = nullptr;
    QList<QWidget *> m_tabOrder;
};

// Completes with the time chosen with "OK" (whole minutes), nothing when cancelled or dismissed.
// An invalid `initial` opens on midnight.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial,
                                                 QString title = QStringLiteral("Choisir l'heure"));

} // namespace vp
