#pragma once

#include "models/players/schedule_slot.h"
#include "models/programme_summary.h"
#include "ui/kit/bottom_sheet.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QList>

#include <array>
#include <optional>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vp {

class ChoiceChip;
class SwitchRow;

// Edits one slot of a weekly schedule: its name, programme, days, times, optional dates, priority
// and whether it is in force. The sheet holds its own copy until "Enregistrer"; the slot comes
// back with the same id. Once something is changed, Escape or a click beside the sheet asks
// before dropping it. Use showSlotEditorSheet().
class SlotEditorSheet : public BottomSheet
{
    Q_OBJECT

  public:
    // `programmes` are those the drop-down offers; `today` fixes the selectable dates (1 January
    // of last year to 1 January of the fifth year after this one).
    SlotEditorSheet(QWidget *context, const ScheduleSlot &slot, bool isNew,
                    QList<ProgrammeSummary> programmes, QDate today);

    // The slot as the sheet holds it now (label trimmed, an empty date cleared).
    ScheduleSlot editedSlot() const;

    // Reads "HH:mm" leniently: a missing part or one that is not a whole number counts as 0.
    static QTime readTime(const QString &text);
    static QString writeTime(QTime time);

  private:
    QCoro::Task<> pickTime(bool start);
    QCoro::Task<> pickDate(bool start);
    void save();
    void refresh();

    ScheduleSlot m_slot;
    // The slot as the sheet showed it first, to tell whether anything was changed.
    ScheduleSlot m_initial;
    QList<ProgrammeSummary> m_programmes;
    QDate m_today;

    QString m_programId;
    std::set<int> m_days;
    QString m_startTime;
    QString m_endTime;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    int m_priority = 0;

    QLineEdit *m_label = nullptr;
    QComboBox *m_programme = nullptr;
    std::array<ChoiceChip *, 7> m_dayChips{};
    QPushButton *m_startTimeButton = nullptr;
    QPushButton *m_endTimeButton = nullptr;
    QPushButton *m_startDateButton = nullptr;
    QPushButton *m_endDateButton = nullptr;
    QToolButton *m_startDateClear = nullptr;
    QToolButton *m_endDateClear = nullptr;
    QLabel *m_priorityLabel = nullptr;
    SwitchRow *m_active = nullptr;
    QPushButton *m_save = nullptr;
    bool m_picking = false;
    std::optional<ScheduleSlot> m_result;

    friend QCoro::Task<std::optional<ScheduleSlot>>
    showSlotEditorSheet(QWidget *, ScheduleSlot, bool, QList<ProgrammeSummary>, QDate);
};

// Completes with the edited slot on "Enregistrer"; nothing on "Annuler", or when dismissed
// unchanged or after the user said to leave the changes.
QCoro::Task<std::optional<ScheduleSlot>> showSlotEditorSheet(QWidget *context, ScheduleSlot slot,
                                                             bool isNew,
                                                             QList<ProgrammeSummary> programmes,
                                                             QDate today);

} // namespace vp
