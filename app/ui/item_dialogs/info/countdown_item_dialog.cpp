/*
 * Builds the add-or-edit form of a countdown slide inside an ItemDialog: the label, a mode of
 * either one date or a daily time, the target picked through pickers, a photo, colours and the
 * duration. The constructor reads the initial item and adds the widgets to the dialog's column in
 * the order they are created. Mode changes and finished picks call rebuild(), which shows the
 * right button and note and refreshes the dialog. The picks run as coroutines that check the
 * dialog is still shown after each await. build() writes only the target of the chosen mode.
 */
#include "ui/item_dialogs/info/countdown_item_dialog.h"

#include "models/countdown_target.h"
#include "platform/clock.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/slide_color_fields.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/segmented_choice.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/time_picker_dialog.h"
#include "utils/color_hex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Stored as countdownMode and used as the segmented choice's codes.
const QString kOnce = QStringLiteral("once");
const QString kDaily = QStringLiteral("daily");

// The form of one open dialog; it lives and dies with the dialog.
class CountdownItemState : public QObject
{
  public:
    CountdownItemState(ItemDialog *dialog, const ItemDialogContext &context,
                       const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_clock(context.clock)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // Both targets live side by side, so switching the mode back and forth loses neither.
        m_daily = item && item->countdownMode == kDaily;
        if (m_daily) {
            // A non-daily item leaves m_dailyTime at DailyTime's defaults, and a daily item leaves
            // m_onceTarget empty.
            m_dailyTime = readDailyTarget(item->countdownTarget);
        } else if (item) {
            m_onceTarget = item->countdownTarget;
        }
        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        column->addWidget(new QLabel(QStringLiteral("Texte affiché"), body));
        // A new item, or one without a label, opens with "Happy Hour".
        m_label = new QLineEdit(item ? item->countdownLabel.value_or(QStringLiteral("Happy Hour"))
                                     : QStringLiteral("Happy Hour"),
                                body);
        m_label->setObjectName(QStringLiteral("labelField"));
        m_label->setPlaceholderText(QStringLiteral("Ex. Happy Hour, Ouverture des soldes"));
        column->addWidget(m_label);

        m_mode = new SegmentedChoice(
            {
                {kOnce, QStringLiteral("Date précise"), QStringLiteral("event"),
                 QStringLiteral("modeOnce")},
                {kDaily, QStringLiteral("Chaque jour"), QStringLiteral("repeat"),
                 QStringLiteral("modeDaily")},
            },
            m_daily ? kDaily : kOnce, body);
        connect(m_mode, &SegmentedChoice::chosen, this, [this](const QString &code) {
            m_daily = code == kDaily;
            rebuild();
        });
        column->addWidget(m_mode);

        m_dailyNote = makeGreyNote(
            QStringLiteral("Compte à rebours vers cette heure chaque jour — bascule "
                           "automatiquement sur demain une fois l'heure passée, sans rien à "
                           "refaire."),
            body);
        m_dailyNote->setObjectName(QStringLiteral("dailyNote"));
        column->addWidget(m_dailyNote);
        // targetButton appends to the column as it is called, so the note, the daily button and
        // the once button sit in that order above the photo.
        m_dailyButton = targetButton(QStringLiteral("schedule"), QStringLiteral("dailyTimeButton"));
        connect(m_dailyButton, &QPushButton::clicked, this, [this] { pickDailyTime(); });
        m_onceButton = targetButton(QStringLiteral("event"), QStringLiteral("onceTargetButton"));
        connect(m_onceButton, &QPushButton::clicked, this, [this] { pickOnceTarget(); });

        m_photo =
            new PhotoRow(dialog, context, QStringLiteral("countdown_bg_"),
                         item ? item->localFilePath : std::nullopt, PhotoRow::Form::thumbnail);
        column->addWidget(m_photo);

        m_colors = new SlideColorFields(
            colorFromHex(item ? item->bgColor : std::nullopt, Qt::black),
            colorFromHex(item ? item->textColor : std::nullopt, Qt::white), body);
        column->addWidget(m_colors);

        m_duration = new DurationRow(
            item && item->durationSec ? *item->durationSec : CountdownItemDialog::kDefaultDuration,
            CountdownItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        // Daily is always valid. A one-time countdown needs a stored or picked target, even one
        // that does not read as a date.
        dialog->setValidity([this] { return m_daily || m_onceTarget.has_value(); });
        dialog->setBuild([this] { return build(); });
        rebuild();
    }

  private:
    // The icon is drawn in dark grey at 18 pixels. The button is added straight to the dialog's
    // column, so its position depends on when this is called.
    QPushButton *targetButton(const QString &icon, const QString &name)
    {
        auto *button = new QPushButton(m_dialog->body());
        button->setObjectName(name);
        button->setIcon(materialIcon(icon, QColor(0x42, 0x42, 0x42), 18));
        applyOutlinedButtonStyle(button);
        m_dialog->column()->addWidget(button);
        return button;
    }

    void rebuild()
    {
        m_dailyNote->setVisible(m_daily);
        m_dailyButton->setVisible(m_daily);
        m_onceButton->setVisible(!m_daily);
        // The daily button's text is kept current even while it is hidden, so it reads right on
        // switching modes.
        m_dailyButton->setText(dailyTimeText(m_dailyTime));
        const std::optional<OnceTarget> once =
            m_onceTarget ? readOnceTarget(*m_onceTarget) : std::nullopt;
        // A stored target that does not read as a date shows the prompt here, yet it is still
        // saved unchanged.
        m_onceButton->setText(once ? once->shown()
                                   : QStringLiteral("Choisir une date et une heure"));
        m_dialog->refresh();
    }

    QCoro::Task<> pickOnceTarget()
    {
        // The guarded pointer becomes null if the dialog is destroyed while a picker is open;
        // stillShown is checked after each await before `this` is touched.
        QPointer<ItemDialog> dialog(m_dialog);
        const std::optional<OnceTarget> current =
            m_onceTarget ? readOnceTarget(*m_onceTarget) : std::nullopt;
        const QDateTime now = m_clock->now();
        // Yesterday stays on offer: a target earlier today must still be reachable wherever the
        // day starts for the player.
        QCoro::Task<std::optional<QDate>> pickingDay =
            showDatePicker(dialog, current ? current->day : now.date(),
                           now.addSecs(-24 * 3600).date(), QDate(2100, 1, 1));
        const std::optional<QDate> day = co_await std::move(pickingDay);
        // Cancelling the day, or the dialog going away, leaves the old target untouched; the time
        // is only asked after a day is chosen.
        if (!day || !stillShown(dialog)) co_return;
        QCoro::Task<std::optional<QTime>> pickingTime =
            showTimePicker(dialog, current ? current->time : QTime(18, 0));
        const std::optional<QTime> time = co_await std::move(pickingTime);
        if (!time || !stillShown(dialog)) co_return;
        // Both parts are replaced together, and only when both pickers returned a value.
        m_onceTarget = onceTargetText(*day, *time);
        rebuild();
    }

    QCoro::Task<> pickDailyTime()
    {
        QPointer<ItemDialog> dialog(m_dialog);
        // A stored time such as 25:70 is written back as read unless a new one is picked; the
        // picker can only show it brought into range.
        const QTime shown(qBound(0, m_dailyTime.hour, 23), qBound(0, m_dailyTime.minute, 59));
        QCoro::Task<std::optional<QTime>> picking = showTimePicker(dialog, shown);
        const std::optional<QTime> time = co_await std::move(picking);
        if (!time || !stillShown(dialog)) co_return;
        // Only a confirmed pick replaces the stored time.
        m_dailyTime = DailyTime{time->hour(), time->minute()};
        rebuild();
    }

    PlaylistItem build() const
    {
        // A label that trims to empty is saved as "Compte à rebours".
        QString label = m_label->text().trimmed();
        if (label.isEmpty()) label = QStringLiteral("Compte à rebours");
        return PlaylistItem::countdown(CountdownItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .bgColor = colorToHex(m_colors->background()),
            .textColor = colorToHex(m_colors->ink()),
            .countdownLabel = label,
            .countdownMode = m_daily ? kDaily : kOnce,
            .countdownTarget =
                m_daily ? dailyTimeText(m_dailyTime) : m_onceTarget.value_or(QString()),
            .localFilePath = m_photo->path(),
        });
    }

    ItemDialog *m_dialog;
    const Clock *m_clock;
    QString m_id;
    bool m_daily = false;
    DailyTime m_dailyTime;
    // As stored or picked; written back unchanged even when it does not read as a date.
    std::optional<QString> m_onceTarget;
    QLineEdit *m_label = nullptr;
    SegmentedChoice *m_mode = nullptr;
    QLabel *m_dailyNote = nullptr;
    QPushButton *m_dailyButton = nullptr;
    QPushButton *m_onceButton = nullptr;
    PhotoRow *m_photo = nullptr;
    SlideColorFields *m_colors = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
CountdownItemDialog::show(QWidget *parent, ItemDialogContext context,
                          std::optional<PlaylistItem> initial)
{
    // initial.has_value() picks the edit title over the add title; the content is 400 pixels wide.
    return showItemDialog<CountdownItemState>(
        parent,
        {.objectName = QStringLiteral("countdownItemDialog"),
         .addTitle = QStringLiteral("Ajouter un compte à rebours"),
         .editTitle = QStringLiteral("Modifier le compte à rebours"),
         .contentWidth = 400},
        initial.has_value(), context, initial);
}

} // namespace vp
