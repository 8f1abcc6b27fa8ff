/*
 * Builds the dialog for the queue display item. QueueDialog::show passes a QueueDialogState to
 * showItemDialog. That state is parented to the ItemDialog, lays out every field and keeps a
 * QueueDisplayForm as the single model. The switches, the combo box and the theme picker write
 * into m_form as they change. The queue and desk lists are rebuilt whole by showQueues() and
 * showDesks() after each add, edit or removal. The editors open as coroutines that check the state
 * still exists before they touch it. Saving asks m_form.canSave() for validity, and build() copies
 * in the title and calls m_form.save().
 */
#include "ui/item_dialogs/queue/queue_dialog.h"

#include "models/queue/queue_display_form.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/arrow_badge.h"
#include "ui/kit/arrow_picker_dialog.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/row_buttons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/text_prompt.h"
#include "utils/french_number.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// The badge is 32 px inside a 36 px button, placed at (2, 2), so it is centred with 2 px to spare
// on each side.
constexpr int kArrowBadgeSize = 32;

QToolButton *removeButton(const QString &name, bool enabled, QWidget *parent)
{
    // The button is disabled when the form refuses the removal, through the `enabled` flag passed
    // in.
    QToolButton *button = makeRowIconButton(name, QStringLiteral("delete_outline"),
                                            QStringLiteral("Retirer"), parent);
    button->setEnabled(enabled);
    return button;
}

QLabel *letterBadge(const QString &letter, QWidget *parent)
{
    auto *badge = new QLabel(letter, parent);
    // PlainText keeps a letter from ever being read as rich text.
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    // 32 × 32 with a 16 px radius makes the badge a circle.
    badge->setFixedSize(32, 32);
    const ColorScheme &scheme = appColorScheme();
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 16px;"
                                        " font-weight: bold; }")
                             .arg(scheme.primary.name(), scheme.onPrimary.name()));
    return badge;
}

// The form of one open dialog; it lives and dies with the dialog.
class QueueDialogState : public QObject
{
  public:
    QueueDialogState(ItemDialog *dialog, const ItemDialogContext &context,
                     const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys), m_initial(initial),
          m_form(QueueDisplayForm::read(initial))
    {

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();
        column->addWidget(makeGreyNote(
            QStringLiteral(
                "L’écran de la salle d’attente affiche le numéro appelé en très grand (« ding » et "
                "clignotement), le guichet et sa flèche, les appels précédents et les numéros qui "
                "attendent ; avec plusieurs guichets, une case par guichet. Tickets pris à la "
                "borne (élément « Borne à tickets ») ou rouleau de tickets. Les guichets appellent "
                "depuis l’appli : bouton « Guichet » de l’accueil. Remise à zéro chaque matin."),
            body));

        auto *titleCaption = new QLabel(QStringLiteral("Titre (facultatif)"), body);
        column->addWidget(titleCaption);
        // The title field starts from the form but is read back only in build(), not on every
        // keystroke.
        m_title = new QLineEdit(m_form.title, body);
        m_title->setObjectName(QStringLiteral("titleField"));
        m_title->setPlaceholderText(QStringLiteral("Numéro appelé"));
        titleCaption->setBuddy(m_title);
        column->addWidget(m_title);

        m_themePicker = new LightDarkPicker(
            m_form.theme,
            [this](const QString &value) {
                // The picker's selection follows the form: the value is stored first and then
                // shown.
                m_form.theme = value;
                m_themePicker->setValue(m_form.theme);
            },
            body);
        column->addWidget(m_themePicker);

        auto *sound =
            new SwitchRow(QStringLiteral("« Ding » à chaque appel"),
                          QStringLiteral("Le numéro appelé clignote aussi."), m_form.sound, body);
        sound->setObjectName(QStringLiteral("soundSwitch"));
        // Each switch writes straight into the form, and build() saves what the form holds.
        connect(sound, &SwitchRow::toggled, this, [this](bool on) { m_form.sound = on; });
        column->addWidget(sound);

        auto *callCaption = new QLabel(QStringLiteral("Durée de l’écran d’appel"), body);
        column->addWidget(callCaption);
        auto *callNote = makeGreyNote(QStringLiteral("Avec d’autres éléments dans le programme : "
                                                     "chaque appel passe devant tout pendant ce "
                                                     "temps."),
                                      body);
        // The note is capped at two lines, plus 2 px.
        callNote->setMaximumHeight(callNote->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(callNote);
        auto *callSeconds = new QComboBox(body);
        callSeconds->setObjectName(QStringLiteral("callSecondsField"));
        // Each entry carries its number of seconds as item data, and the default entry is marked
        // as advised.
        for (const int seconds : QueueDisplayForm::kCallSeconds) {
            QString label = QStringLiteral("%1 secondes").arg(seconds);
            if (seconds == QueueDisplayForm::kDefaultCallSeconds)
                label += QStringLiteral(" (conseillé)");
            callSeconds->addItem(label, seconds);
        }
        // If the form's value is not in the list, findData gives −1 and the box shows no choice.
        // The handler is connected only afterwards, so this leaves m_form.callSeconds as it was
        // read.
        callSeconds->setCurrentIndex(callSeconds->findData(m_form.callSeconds));
        callCaption->setBuddy(callSeconds);
        connect(callSeconds, &QComboBox::currentIndexChanged, this, [this, callSeconds](int index) {
            // An index below zero means the box was cleared, and the default is used.
            m_form.callSeconds = index < 0 ? QueueDisplayForm::kDefaultCallSeconds
                                           : callSeconds->itemData(index).toInt();
        });
        column->addWidget(callSeconds);

        auto *band = new SwitchRow(QStringLiteral("Bandeau des numéros en bas"),
                                   QStringLiteral("Pendant les autres éléments : derniers appelés "
                                                  "et prochains numéros (jamais de nom), à la "
                                                  "place du bandeau d’actualités."),
                                   m_form.band, body);
        band->setObjectName(QStringLiteral("bandSwitch"));
        connect(band, &SwitchRow::toggled, this, [this](bool on) { m_form.band = on; });
        column->addWidget(band);

        m_queueCount = makeSecondaryLabel(QString(), body, 12);
        m_queueCount->setObjectName(QStringLiteral("queueCount"));
        column->addWidget(m_queueCount);
        m_queueRows = new QVBoxLayout;
        m_queueRows->setSpacing(2);
        column->addLayout(m_queueRows);
        m_addQueue = new QPushButton(QStringLiteral("Ajouter une file"), body);
        m_addQueue->setObjectName(QStringLiteral("addQueue"));
        m_addQueue->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 20));
        // Calling the editor with no index means adding a new queue.
        connect(m_addQueue, &QPushButton::clicked, this, [this] { editQueue(std::nullopt); });
        column->addWidget(m_addQueue, 0, Qt::AlignLeft);

        m_deskCount = makeSecondaryLabel(QString(), body, 12);
        m_deskCount->setObjectName(QStringLiteral("deskCount"));
        column->addWidget(m_deskCount);
        m_deskRows = new QVBoxLayout;
        m_deskRows->setSpacing(2);
        column->addLayout(m_deskRows);
        m_addDesk = new QPushButton(QStringLiteral("Ajouter un guichet"), body);
        m_addDesk->setObjectName(QStringLiteral("addDesk"));
        m_addDesk->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 20));
        connect(m_addDesk, &QPushButton::clicked, this, [this] { editDesk(std::nullopt); });
        column->addWidget(m_addDesk, 0, Qt::AlignLeft);

        m_duration = new DurationRow(
            initial && initial->durationSec ? *initial->durationSec : QueueDialog::kDefaultDuration,
            QueueDialog::kDefaultDuration, QueueDialog::kLowestDuration, body);
        m_duration->setLabel(QStringLiteral("Durée d'affichage (secondes)"));
        column->addWidget(m_duration);
        column->addWidget(makeGreyNote(
            QStringLiteral("Seul élément du programme : l’écran reste sur la file."), body));

        dialog->setValidity([this] { return m_form.canSave(); });
        // build() runs only when the dialog saves, so the form is turned into an item only once.
        dialog->setBuild([this] { return build(); });
        // Fills both lists and their counts for the first time.
        showQueues();
        showDesks();
    }

  private:
    void showQueues()
    {
        QWidget *body = m_dialog->body();
        m_queueCount->setText(QStringLiteral("Files (%1)").arg(frenchInteger(m_form.queueCount())));
        // Old rows are dropped and all rows are built again, so object names and captured indices
        // always match the form. Removing queue 0 of three turns queueRow_1 into queueRow_0.
        releaseLayoutWidgets(m_queueRows);
        for (int index = 0; index < m_form.queueCount(); ++index) {
            const QString suffix = QString::number(index);
            auto *row = new QWidget(body);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(letterBadge(m_form.queueLetter(index), row));
            QPushButton *edit = makeTextRowButton(QStringLiteral("queueRow_") + suffix,
                                                  m_form.queueLabel(index), row);
            // The index is captured by value; this holds because every change rebuilds the rows.
            connect(edit, &QPushButton::clicked, this, [this, index] { editQueue(index); });
            line->addWidget(edit, 1);
            QToolButton *remove =
                removeButton(QStringLiteral("queueRemove_") + suffix, m_form.canRemoveQueue(), row);
            connect(remove, &QToolButton::clicked, this, [this, index] {
                m_form.removeQueue(index);
                showQueues();
            });
            line->addWidget(remove);
            m_queueRows->addWidget(row);
        }
        // Whether another queue can be added is the form's decision, and the button follows it
        // after each rebuild.
        m_addQueue->setEnabled(m_form.canAddQueue());
        m_dialog->refresh();
    }

    void showDesks()
    {
        QWidget *body = m_dialog->body();
        m_deskCount->setText(
            QStringLiteral("Guichets (%1)").arg(frenchInteger(m_form.deskCount())));
        releaseLayoutWidgets(m_deskRows);
        for (int index = 0; index < m_form.deskCount(); ++index) {
            const QString suffix = QString::number(index);
            auto *row = new QWidget(body);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            QPushButton *edit =
                makeTextRowButton(QStringLiteral("deskRow_") + suffix, m_form.deskName(index), row);
            connect(edit, &QPushButton::clicked, this, [this, index] { editDesk(index); });
            line->addWidget(edit, 1);
            auto *arrow = new QToolButton(row);
            arrow->setObjectName(QStringLiteral("deskArrow_") + suffix);
            arrow->setToolTip(QStringLiteral("Flèche"));
            arrow->setAutoRaise(true);
            arrow->setFixedSize(kArrowBadgeSize + 4, kArrowBadgeSize + 4);
            // The badge is a child drawn over the tool button, and mouse-transparent so clicks
            // reach the button.
            auto *badge = new ArrowBadge(m_form.deskArrow(index), arrow);
            badge->setFixedSize(kArrowBadgeSize, kArrowBadgeSize);
            badge->move(2, 2);
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(arrow, &QToolButton::clicked, this, [this, index] { pickArrow(index); });
            line->addWidget(arrow);
            QToolButton *remove =
                removeButton(QStringLiteral("deskRemove_") + suffix, m_form.canRemoveDesk(), row);
            connect(remove, &QToolButton::clicked, this, [this, index] {
                m_form.removeDesk(index);
                showDesks();
            });
            line->addWidget(remove);
            m_deskRows->addWidget(row);
        }
        m_addDesk->setEnabled(m_form.canAddDesk());
        m_dialog->refresh();
    }

    QCoro::Task<> editQueue(std::optional<int> index)
    {
        const QStringList free = m_form.freeLetters(index);
        // With no letter left to offer, the editor does not open at all.
        if (free.isEmpty()) co_return;
        // The chosen letter is shared by the chip handlers and the code after the await, so it
        // outlives the prompt's widgets.
        auto chosen = std::make_shared<QString>(m_form.startLetter(index));

        QPointer<QueueDialogState> self(this);
        QCoro::Task<std::optional<QString>> asking =
            askText(m_dialog,
                    TextPrompt{
                        .objectName = QStringLiteral("queueEditor"),
                        .title = index ? QStringLiteral("Modifier la file")
                                       : QStringLiteral("Ajouter une file"),
                        .label = QStringLiteral("Nom de la file (facultatif)"),
                        .text = index ? m_form.queueName(*index) : QString(),
                        .hint = QStringLiteral("Ex. Consultations"),
                        .above =
                            [free, chosen](QVBoxLayout *column, QWidget *body) {
                                column->addWidget(
                                    makeSecondaryLabel(QStringLiteral("Lettre des tickets"), body));
                                auto *chips = new QWidget(body);
                                auto *flow = new FlowLayout(chips, 8);
                                // The list of chips is shared so each chip's handler can reselect
                                // the others; the match is made on the chip's text.
                                auto all = std::make_shared<QList<ChoiceChip *>>();
                                for (const QString &letter : free) {
                                    auto *chip = new ChoiceChip(letter, QString(), chips);
                                    chip->setObjectName(QStringLiteral("letter_") + letter);
                                    chip->setSelected(letter == *chosen);
                                    all->append(chip);
                                    QObject::connect(
                                        chip, &ChoiceChip::clicked, chip, [chosen, all, letter] {
                                            *chosen = letter;
                                            for (ChoiceChip *other : *all)
                                                other->setSelected(other->text() == letter);
                                        });
                                    flow->addWidget(chip);
                                }
                                column->addWidget(chips);
                            },
                    });
        const std::optional<QString> name = co_await std::move(asking);
        // A cancelled prompt, or a dialog closed while the prompt was open, changes nothing.
        if (!stillShown(self) || !name) co_return;
        // With no index the form adds a queue, otherwise it updates that one with the chosen
        // letter and name.
        m_form.setQueue(index, *chosen, *name);
        showQueues();
    }

    QCoro::Task<> editDesk(std::optional<int> index)
    {
        QPointer<QueueDialogState> self(this);
        // A new desk starts with the form's suggested name, and names are capped at
        // kDeskNameLength characters.
        QCoro::Task<std::optional<QString>> asking =
            askText(m_dialog, TextPrompt{
                                  .objectName = QStringLiteral("deskEditor"),
                                  .title = index ? QStringLiteral("Nom du guichet")
                                                 : QStringLiteral("Ajouter un guichet"),
                                  .text = index ? m_form.deskName(*index) : m_form.newDeskName(),
                                  .hint = QStringLiteral("Ex. Guichet 2, Bureau 3"),
                                  .maxLength = QueueDisplayForm::kDeskNameLength,
                              });
        const std::optional<QString> name = co_await std::move(asking);
        if (!stillShown(self) || !name) co_return;
        m_form.setDeskName(index, *name);
        showDesks();
    }

    QCoro::Task<> pickArrow(int index)
    {
        QPointer<QueueDialogState> self(this);
        QCoro::Task<std::optional<ArrowChoice>> picking = showArrowPicker(
            m_dialog, m_form.deskArrow(index),
            QStringLiteral("Direction de « ") + m_form.deskName(index) + QStringLiteral(" »"));
        const std::optional<ArrowChoice> choice = co_await std::move(picking);
        // The index was captured when the picker opened, so it is checked against the current desk
        // count before use.
        if (!stillShown(self) || !choice || index >= m_form.deskCount()) co_return;
        // The indication the picker also offers is not part of a desk.
        m_form.setDeskArrow(index, choice->arrow);
        showDesks();
    }

    PlaylistItem build()
    {
        // The title field is read at this point because no signal copies it into the form.
        m_form.title = m_title->text();
        // The saved item combines the form, the API keys taken from the context, the duration
        // row's seconds and the item being edited.
        return m_form.save(m_keys, m_duration->seconds(), m_initial);
    }

    ItemDialog *m_dialog;
    ApiKeys m_keys;
    std::optional<PlaylistItem> m_initial;
    QueueDisplayForm m_form;
    QLineEdit *m_title = nullptr;
    LightDarkPicker *m_themePicker = nullptr;
    QLabel *m_queueCount = nullptr;
    QVBoxLayout *m_queueRows = nullptr;
    QPushButton *m_addQueue = nullptr;
    QLabel *m_deskCount = nullptr;
    QVBoxLayout *m_deskRows = nullptr;
    QPushButton *m_addDesk = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
QueueDialog::show(QWidget *parent, ItemDialogContext context, std::optional<PlaylistItem> initial)
{
    // The config sets the object name, the add and edit titles, a save label that always reads the
    // same, and a 460 px content width. initial.has_value() tells showItemDialog whether this is
    // an edit.
    return showItemDialog<QueueDialogState>(
        parent,
        {.objectName = QStringLiteral("queueDialog"),
         .addTitle = QStringLiteral("File d'attente"),
         .editTitle = QStringLiteral("Modifier la file d'attente"),
         .saveLabel = ItemDialogConfig::SaveLabel::alwaysSave,
         .contentWidth = 460},
        initial.has_value(), context, initial);
}

} // namespace vp
