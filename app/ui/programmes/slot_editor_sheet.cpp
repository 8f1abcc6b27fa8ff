/*
 * Edits one schedule slot in a form: its programme, days, start and end times, optional validity
 * dates, priority, active flag and label. The constructor copies the slot's fields into member
 * state, and each control changes that state and then calls refresh, which redraws the texts and
 * decides whether saving is allowed. editedSlot rebuilds a ScheduleSlot from that state; save
 * checks it, keeps it in m_result and accepts the sheet. showSlotEditorSheet runs the sheet and
 * hands back that result, or nothing when the sheet ends any other way. The time and date pickers
 * share one m_picking flag, so only one picker is open at a time.
 */
#include "ui/programmes/slot_editor_sheet.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/kept_edits.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/time_picker_dialog.h"
#include "ui/programmes/programme_picker_sheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vp {

namespace {

// Upper bound for the priority: the constructor clamps the incoming value into 0..99 and the step
// buttons clamp each change, so 99 plus one stays 99 and 0 minus one stays 0.
constexpr int kMaxPriority = 99;
// One letter per day chip, read at index day minus one for days numbered 1 to 7.
const std::array<const char *, 7> kDayLetters = {"L", "M", "M", "J", "V", "S", "D"};

QLabel *makeSectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// A set date shows as day/month/year; an unset one shows a dash.
QString dateText(const std::optional<QDate> &date)
{
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

} // namespace

// Reads "HH:MM" leniently: a missing or non-numeric part counts as zero, so "9" gives 09:00 and
// "ab:30" gives 00:30. Only the first two parts are read, so any seconds are ignored; out-of-range
// numbers such as "25:00" give an invalid QTime.
QTime SlotEditorSheet::readTime(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const auto part = [&parts](qsizetype index) {
        if (index >= parts.size()) return 0;
        bool ok = false;
        const int value = parts.at(index).toInt(&ok);
        return ok ? value : 0;
    };
    return QTime(part(0), part(1));
}

// Pads hours and minutes to two digits, so 9:05 becomes "09:05", the form readTime reads back.
QString SlotEditorSheet::writeTime(QTime time)
{
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

SlotEditorSheet::SlotEditorSheet(QWidget *context, const ScheduleSlot &slot, bool isNew,
                                 QList<ProgrammeSummary> programmes, QDate today)
    : BottomSheet(context), m_slot(slot), m_programmes(std::move(programmes)), m_today(today),
      m_programId(slot.programId), m_days(slot.days), m_startTime(slot.startTime),
      m_endTime(slot.endTime), m_startDate(slot.startDate), m_endDate(slot.endDate),
      m_priority(std::clamp(slot.priority, 0, kMaxPriority))
{
    setObjectName(QStringLiteral("slotEditorSheet"));
    QVBoxLayout *content = contentLayout();
    content->setSpacing(10);
    QWidget *form = body();

    addTitle(isNew ? QStringLiteral("Nouveau créneau") : QStringLiteral("Modifier le créneau"))
        ->setObjectName(QStringLiteral("slotSheetTitle"));

    auto *labelCaption = makeSecondaryLabel(QStringLiteral("Nom du créneau (optionnel)"), form);
    m_label = new QLineEdit(slot.label, form);
    m_label->setObjectName(QStringLiteral("slotLabel"));
    m_label->setPlaceholderText(QStringLiteral("Ex. Happy hour"));
    m_label->setAccessibleName(labelCaption->text());
    labelCaption->setBuddy(m_label);
    content->addWidget(labelCaption);
    content->addWidget(m_label);

    auto *programmeCaption = makeSecondaryLabel(QStringLiteral("Programme diffusé"), form);
    m_programme = new QComboBox(form);
    m_programme->setObjectName(QStringLiteral("slotProgramme"));
    m_programme->setAccessibleName(programmeCaption->text());
    programmeCaption->setBuddy(m_programme);
    // Each item carries the programme's localId as data, which findData and the activated handler
    // use to map between items and m_programId.
    for (const ProgrammeSummary &programme : std::as_const(m_programmes)) {
        m_programme->addItem(programme.displayName(), programme.localId);
    }
    // A slot whose programme has gone shows no choice, and keeps its programme unless one is
    // chosen.
    m_programme->setCurrentIndex(m_programme->findData(m_programId));
    // activated fires only on a user's choice, not on the setCurrentIndex above, so m_programId
    // changes only when a programme is actually picked.
    connect(m_programme, &QComboBox::activated, this, [this](int index) {
        m_programId = m_programme->itemData(index).toString();
        refresh();
    });
    content->addWidget(programmeCaption);
    content->addWidget(m_programme);

    content->addWidget(makeSectionLabel(QStringLiteral("Jours"), form));
    auto *days = new QHBoxLayout;
    days->setSpacing(6);
    for (int day = 1; day <= 7; ++day) {
        auto *chip = new ChoiceChip(QString::fromLatin1(kDayLetters.at(day - 1)), {}, form);
        chip->setObjectName(QStringLiteral("slotDay%1").arg(day));
        connect(chip, &QPushButton::clicked, this, [this, day] {
            // erase returns how many were removed; a day that was not selected is inserted
            // instead, so each click toggles it.
            if (!m_days.erase(day)) m_days.insert(day);
            refresh();
        });
        // Kept so that refresh can mark each chip selected from m_days.
        m_dayChips.at(static_cast<size_t>(day - 1)) = chip;
        days->addWidget(chip);
    }
    days->addStretch();
    content->addLayout(days);

    auto *times = new QHBoxLayout;
    m_startTimeButton = new QPushButton(form);
    m_startTimeButton->setObjectName(QStringLiteral("slotStartTime"));
    m_endTimeButton = new QPushButton(form);
    m_endTimeButton->setObjectName(QStringLiteral("slotEndTime"));
    for (QPushButton *button : {m_startTimeButton, m_endTimeButton}) {
        button->setIcon(materialIcon(QStringLiteral("schedule"), appColorScheme().primary, 18));
        times->addWidget(button, 1);
    }
    connect(m_startTimeButton, &QPushButton::clicked, this, [this] { pickTime(true); });
    connect(m_endTimeButton, &QPushButton::clicked, this, [this] { pickTime(false); });
    content->addLayout(times);

    content->addWidget(makeSectionLabel(QStringLiteral("Période de validité (optionnel)"), form));
    content->addWidget(makeSecondaryLabel(
        QStringLiteral("Pour une opération limitée dans le temps (ex. soldes) — sans date, le "
                       "créneau se répète indéfiniment."),
        form, 12));
    auto *dates = new QHBoxLayout;
    // Builds one date field, a picker button plus a clear button, and writes both widgets back
    // through the reference parameters so that refresh can update them later.
    const auto dateField = [this, form, dates](const QString &name, QPushButton *&button,
                                               QToolButton *&clear, bool start) {
        auto *field = new QHBoxLayout;
        field->setSpacing(2);
        button = new QPushButton(form);
        button->setObjectName(name);
        button->setIcon(materialIcon(QStringLiteral("event"), appColorScheme().primary, 18));
        clear = new QToolButton(form);
        clear->setObjectName(name + QStringLiteral("Clear"));
        clear->setText(QStringLiteral("close"));
        clear->setFont(materialIconFont(16));
        clear->setAutoRaise(true);
        clear->setToolTip(QStringLiteral("Effacer la date"));
        clear->setAccessibleName(clear->toolTip());
        clear->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, start] { pickDate(start); });
        // Clearing resets only the member state; refresh then hides the clear button because the
        // date is gone.
        connect(clear, &QToolButton::clicked, this, [this, start, button, clear] {
            (start ? m_startDate : m_endDate).reset();
            // The clear button goes with the date: the keyboard stays on the field it cleared.
            if (focusWidget() == clear) button->setFocus(Qt::OtherFocusReason);
            refresh();
        });
        field->addWidget(button, 1);
        field->addWidget(clear);
        dates->addLayout(field, 1);
    };
    dateField(QStringLiteral("slotStartDate"), m_startDateButton, m_startDateClear, true);
    dateField(QStringLiteral("slotEndDate"), m_endDateButton, m_endDateClear, false);
    content->addLayout(dates);

    auto *priority = new QHBoxLayout;
    priority->addWidget(makeSectionLabel(QStringLiteral("Priorité"), form));
    priority->addStretch();
    auto *minus = new QToolButton(form);
    minus->setObjectName(QStringLiteral("slotPriorityMinus"));
    auto *plus = new QToolButton(form);
    plus->setObjectName(QStringLiteral("slotPriorityPlus"));
    m_priorityLabel = new QLabel(form);
    m_priorityLabel->setObjectName(QStringLiteral("slotPriority"));
    m_priorityLabel->setAlignment(Qt::AlignCenter);
    m_priorityLabel->setMinimumWidth(32);
    // Both step buttons share their look; auto-repeat lets a held button keep stepping the
    // priority.
    for (auto [button, icon, tip] :
         {std::tuple{minus, QStringLiteral("remove"), QStringLiteral("Baisser la priorité")},
          std::tuple{plus, QStringLiteral("add"), QStringLiteral("Monter la priorité")}}) {
        button->setText(icon);
        button->setFont(materialIconFont(20));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRepeat(true);
    }
    const auto step = [this](int by) {
        m_priority = std::clamp(m_priority + by, 0, kMaxPriority);
        refresh();
    };
    connect(minus, &QToolButton::clicked, this, [step] { step(-1); });
    connect(plus, &QToolButton::clicked, this, [step] { step(1); });
    priority->addWidget(minus);
    priority->addWidget(m_priorityLabel);
    priority->addWidget(plus);
    content->addLayout(priority);

    m_active = new SwitchRow(QStringLiteral("Créneau actif"), {}, slot.active, form);
    m_active->setObjectName(QStringLiteral("slotActive"));
    content->addWidget(m_active);

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("slotCancel"));
    applyTextButtonStyle(cancel);
    footerLayout()->addWidget(cancel);
    m_save = new QPushButton(QStringLiteral("Enregistrer"), this);
    m_save->setObjectName(QStringLiteral("slotSave"));
    applyFilledButtonStyle(m_save);
    footerLayout()->addWidget(m_save);
    setDefaultButton(cancel);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SlotEditorSheet::save);

    // refresh runs first so every button has its text before the starting state is captured.
    refresh();
    // The baseline comes from editedSlot rather than the incoming slot, because the priority is
    // clamped and the label trimmed here; an untouched form therefore compares equal even when the
    // slot came with priority 120 or a padded label. keepEdits gets a test that is true once the
    // form differs from it.
    m_initial = editedSlot();
    keepEdits(
        this, [this] { return editedSlot() != m_initial; },
        isNew ? QStringLiteral("Le nouveau créneau ne sera pas enregistré.")
              : QStringLiteral("Les modifications du créneau seront perdues."));
}

// Redraws everything from member state; every edit calls it, so the controls never hold state of
// their own apart from the label field and the active switch.
void SlotEditorSheet::refresh()
{
    for (int day = 1; day <= 7; ++day) {
        m_dayChips.at(static_cast<size_t>(day - 1))->setSelected(m_days.contains(day));
    }
    m_startTimeButton->setText(QStringLiteral("Début : ") + m_startTime);
    m_endTimeButton->setText(QStringLiteral("Fin : ") + m_endTime);
    m_startDateButton->setText(QStringLiteral("Début : ") + dateText(m_startDate));
    m_endDateButton->setText(QStringLiteral("Fin : ") + dateText(m_endDate));
    m_startDateClear->setVisible(m_startDate.has_value());
    m_endDateClear->setVisible(m_endDate.has_value());
    m_priorityLabel->setText(QString::number(m_priority));
    // Saving needs at least one day and a programme, so a slot whose programme has gone stays
    // unsavable until another one is chosen.
    m_save->setEnabled(!m_days.empty() && !m_programId.isEmpty());
}

QCoro::Task<> SlotEditorSheet::pickTime(bool start)
{
    // A second click while a picker is open does nothing.
    if (m_picking) co_return;
    QPointer<SlotEditorSheet> self(this);
    m_picking = true;
    QCoro::Task<std::optional<QTime>> picking =
        showTimePicker(this, readTime(start ? m_startTime : m_endTime));
    const std::optional<QTime> picked = co_await std::move(picking);
    // The sheet may have been closed while the picker was open; self is checked before any member
    // is touched.
    if (!stillShown(self)) co_return;
    m_picking = false;
    // A cancelled picker leaves the time as it was.
    if (!picked) co_return;
    (start ? m_startTime : m_endTime) = writeTime(*picked);
    refresh();
}

QCoro::Task<> SlotEditorSheet::pickDate(bool start)
{
    if (m_picking) co_return;
    QPointer<SlotEditorSheet> self(this);
    m_picking = true;
    const std::optional<QDate> &field = start ? m_startDate : m_endDate;
    // The picker spans January 1 of the year before today up to January 1 five years after, so a
    // today in year Y allows Y−1 through the first day of Y+5.
    const QDate first(m_today.year() - 1, 1, 1);
    const QDate last(m_today.year() + 5, 1, 1);
    QCoro::Task<std::optional<QDate>> picking =
        showDatePicker(this, field.value_or(m_today), first, last);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!stillShown(self)) co_return;
    m_picking = false;
    if (!picked) co_return;
    (start ? m_startDate : m_endDate) = *picked;
    refresh();
}

ScheduleSlot SlotEditorSheet::editedSlot() const
{
    // An empty label, or one of spaces only, is stored as an empty string after trimming; each
    // clear flag is true exactly when its date is unset.
    return m_slot.copyWith({
        .programId = m_programId,
        .days = m_days,
        .startTime = m_startTime,
        .endTime = m_endTime,
        .startDate = m_startDate,
        .endDate = m_endDate,
        .label = m_label->text().trimmed(),
        .priority = m_priority,
        .active = m_active->isOn(),
        .clearStartDate = !m_startDate.has_value(),
        .clearEndDate = !m_endDate.has_value(),
    });
}

void SlotEditorSheet::save()
{
    // Repeats the save button's own condition, so save never stores a slot without a programme or
    // a day.
    if (m_programId.isEmpty() || m_days.empty()) return;
    // Only an end date strictly before the start date is refused, and the sheet stays open; equal
    // dates, or just one date, pass.
    if (m_startDate && m_endDate && *m_endDate < *m_startDate) {
        showSnackBar(this, QStringLiteral("La date de fin doit être après la date de début."));
        return;
    }
    // Kept on the sheet so that showSlotEditorSheet can read it once the sheet is accepted.
    m_result = editedSlot();
    accept();
}

QCoro::Task<std::optional<ScheduleSlot>> showSlotEditorSheet(QWidget *context, ScheduleSlot slot,
                                                             bool isNew,
                                                             QList<ProgrammeSummary> programmes,
                                                             QDate today)
{
    auto *sheet = new SlotEditorSheet(context, slot, isNew, std::move(programmes), today);
    std::optional<ScheduleSlot> result;
    // The accepted handler copies m_result into the local result while the sheet still exists; the
    // reference to result stays valid because this coroutine is still waiting on run.
    QObject::connect(sheet, &OverlayDialog::accepted, sheet,
                     [sheet, &result] { result = sheet->m_result; });
    // Any outcome other than Accepted, such as cancelling or closing, gives no slot.
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return result;
}

} // namespace vp
