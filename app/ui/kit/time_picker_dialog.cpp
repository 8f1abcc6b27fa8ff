/*
 * Centred overlay dialog with a two-digit wrapping spin box for hours and one for minutes, plus
 * "Annuler" and "OK". showTimePicker runs it and copies selectedTime() when the dialog is
 * accepted. The seconds are dropped, and an invalid initial time becomes 00:00. The Tab order is
 * given explicitly, and mouse presses the dialog receives are kept from the base class once the
 * time has been changed.
 */
#include "ui/kit/time_picker_dialog.h"

#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <tuple>

namespace vp {

namespace {

// Shows 7 as "07".
class TwoDigitBox : public QSpinBox
{
  public:
    using QSpinBox::QSpinBox;

  protected:
    QString textFromValue(int value) const override
    {
        // Field width 2, padded with '0'.
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

} // namespace

TimePickerDialog::TimePickerDialog(QWidget *context, const QString &title, QTime initial)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("timePickerDialog"));
    if (!initial.isValid()) initial = QTime(0, 0);
    // Seconds and milliseconds are dropped, so comparing with selectedTime(), which has hours and
    // minutes only, is exact.
    m_initial = QTime(initial.hour(), initial.minute());

    QVBoxLayout *layout = bodyLayout();
    layout->setSpacing(16);
    auto *heading = makeDialogTitle(title, this);
    heading->setObjectName(QStringLiteral("timePickerTitle"));
    layout->addWidget(heading);

    auto *row = new QHBoxLayout;
    row->addStretch();
    m_hour = new TwoDigitBox(this);
    m_minute = new TwoDigitBox(this);
    for (auto [box, maximum, value, name, accessible] :
         {std::tuple{m_hour, 23, initial.hour(), QStringLiteral("timePickerHour"),
                     QStringLiteral("Heures")},
          std::tuple{m_minute, 59, initial.minute(), QStringLiteral("timePickerMinute"),
                     QStringLiteral("Minutes")}}) {
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        box->setRange(0, maximum);
        // Wrapping: one step up from 23 gives 0, and one step down from 0 gives 23.
        box->setWrapping(true);
        box->setValue(value);
        box->setAlignment(Qt::AlignCenter);
        QFont font = box->font();
        font.setPixelSize(28);
        box->setFont(font);
        box->setMinimumWidth(88);
    }
    row->addWidget(m_hour);
    auto *colon = new QLabel(QStringLiteral(":"), this);
    QFont colonFont = colon->font();
    colonFont.setPixelSize(28);
    colon->setFont(colonFont);
    row->addWidget(colon);
    row->addWidget(m_minute);
    row->addStretch();
    layout->addLayout(row);

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    applyTextButtonStyle(cancel);
    footerLayout()->addWidget(cancel);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("timePickerOk"));
    applyFilledButtonStyle(ok);
    footerLayout()->addWidget(ok);
    setDefaultButton(ok);
    setEnterButton(ok);
    m_tabOrder = {m_hour, m_minute, cancel, ok};
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(ok, &QPushButton::clicked, this, &OverlayDialog::accept);
}

void TimePickerDialog::mousePressEvent(QMouseEvent *event)
{
    // Once the time differs from the initial one, the press stops here and OverlayDialog's handler
    // never gets it.
    if (selectedTime() != m_initial) {
        event->accept();
        return;
    }
    OverlayDialog::mousePressEvent(event);
}

// The boxes hand their focus to the fields inside them, which the dialog's reading order would
// take for one more stop on the same box: the order is given here.
bool TimePickerDialog::focusNextPrevChild(bool next)
{
    QWidget *focus = focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < m_tabOrder.size(); ++i) {
        // isAncestorOf catches the focus sitting in a spin box's inner field.
        if (focus && (m_tabOrder[i] == focus || m_tabOrder[i]->isAncestorOf(focus))) current = i;
    }
    const qsizetype count = m_tabOrder.size();
    const qsizetype target =
        current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    m_tabOrder[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Always handled here, so Tab never leaves the four stops.
    return true;
}

QTime TimePickerDialog::selectedTime() const
{
    return QTime(m_hour->value(), m_minute->value());
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial, QString title)
{
    auto *dialog = new TimePickerDialog(context, title, initial);
    std::optional<QTime> result;
    // result lives in the coroutine frame, which outlasts the dialog; the time is read while the
    // dialog and its boxes still exist.
    QObject::connect(dialog, &OverlayDialog::accepted, dialog,
                     [dialog, &result] { result = dialog->selectedTime(); });
    // Cancelled or dismissed in any other way: no time.
    if (co_await dialog->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return result;
}

} // namespace vp
