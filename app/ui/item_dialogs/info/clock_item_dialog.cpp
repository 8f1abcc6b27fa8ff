/*
 * Builds the add-or-edit form of a clock slide inside an ItemDialog, which showItemDialog receives
 * together with the context and the initial item. The constructor reads the initial item, adds
 * every widget to the dialog's column and connects each edit to rebuild(). rebuild() is the single
 * place that brings visibility, chip selection and the preview in line with the state fields, then
 * refreshes the dialog. Validity and build are handed to the dialog as lambdas. build() turns the
 * state into a clock PlaylistItem and writes the analog form's keys into a copy of the kept extra
 * settings.
 */
#include "ui/item_dialogs/info/clock_item_dialog.h"

#include "models/clock_text.h"
#include "models/modules/clock_item_form.h"
#include "platform/clock.h"
#include "ui/item_dialogs/dial_numerals_picker.h"
#include "ui/item_dialogs/info/clock_preview.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/slide_color_fields.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/segmented_choice.h"
#include "ui/kit/switch_row.h"
#include "utils/color_hex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Stored as the item's clockStyle and used as the segmented choice's codes, so a stored style must
// equal one of these to be recognised.
const QString kDigital = QStringLiteral("digital");
const QString kAnalog = QStringLiteral("analog");
// Used when the item has no format and again on save when the field trims to empty.
const QString kDefaultPattern = QStringLiteral("HH:mm");

// Creates the box through the reference, so the caller's member pointer is set before the layout
// comes back; rebuild() then shows or hides the whole box as one unit.
QVBoxLayout *section(QWidget *&box, const QString &name, QWidget *parent)
{
    box = new QWidget(parent);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Adds a caption and then a line edit below it, in that order, to `layout`; `hint` becomes the
// placeholder shown while the field is empty.
QLineEdit *labelledField(QVBoxLayout *layout, const QString &label, const QString &hint,
                         const QString &text, const QString &name, QWidget *parent)
{
    layout->addWidget(new QLabel(label, parent));
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    layout->addWidget(field);
    return field;
}

// The form of one open dialog; it lives and dies with the dialog.
class ClockItemState : public QObject
{
  public:
    ClockItemState(ItemDialog *dialog, const ItemDialogContext &context,
                   const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_clock(context.clock)
    {
        // Null when adding a new clock; every read below falls back to a default in that case.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // Extra settings that are not a JSON object are replaced by an empty object, so they are
        // not carried into the saved item.
        m_extra = item && item->extra.is_object() ? item->extra : Json::object();
        // Only an exact "analog" opens in analog mode; a missing or unknown style opens as
        // digital.
        m_analog = item && item->clockStyle == kAnalog;
        const ClockItemForm opened = ClockItemForm::read(item);
        m_numerals = opened.numerals;
        m_details = opened.details;
        const QString pattern = item ? item->format.value_or(kDefaultPattern) : kDefaultPattern;
        // A stored pattern outside the presets opens the custom box so it can be seen and edited.
        // For example "HH:mm" keeps it closed, while "EEEE d MMMM" opens it.
        m_showFree = !isPreset(pattern);

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        m_preview = new ClockPreview(body);
        column->addWidget(m_preview);

        column->addWidget(new QLabel(QStringLiteral("Mode d'affichage"), body));
        m_style = new SegmentedChoice(
            {
                {kDigital, QStringLiteral("Numérique"), QString(), QStringLiteral("styleDigital")},
                {kAnalog, QStringLiteral("Aiguilles"), QString(), QStringLiteral("styleAnalog")},
            },
            m_analog ? kAnalog : kDigital, body);
        // The code is either kDigital or kAnalog; anything other than kAnalog counts as digital.
        connect(m_style, &SegmentedChoice::chosen, this, [this](const QString &code) {
            m_analog = code == kAnalog;
            rebuild();
        });
        column->addWidget(m_style);

        QVBoxLayout *analog = section(m_analogBox, QStringLiteral("analogOptions"), body);
        m_numeralsPicker = new DialNumeralsPicker(
            m_numerals,
            [this](const QString &code) {
                m_numerals = code;
                rebuild();
            },
            m_analogBox);
        analog->addWidget(m_numeralsPicker);
        m_detailsSwitch =
            new SwitchRow(QStringLiteral("Heure et date à côté du cadran"),
                          QStringLiteral("En paysage à droite du cadran, en portrait en dessous."),
                          m_details, m_analogBox);
        m_detailsSwitch->setObjectName(QStringLiteral("detailsSwitch"));
        connect(m_detailsSwitch, &SwitchRow::toggled, this, [this](bool on) {
            m_details = on;
            rebuild();
        });
        analog->addWidget(m_detailsSwitch);
        // Nested inside the analog box, so the title and text fields disappear with it in digital
        // mode, whatever m_details is.
        QVBoxLayout *fields = section(m_detailsBox, QStringLiteral("detailsFields"), m_analogBox);
        m_label =
            labelledField(fields, QStringLiteral("Petit titre au-dessus de l'heure (facultatif)"),
                          QStringLiteral("Ex. nom du magasin"), opened.label,
                          QStringLiteral("clockLabelField"), m_detailsBox);
        m_message = labelledField(fields, QStringLiteral("Petit texte sous la date (facultatif)"),
                                  QStringLiteral("Ex. Bonne journée !"), opened.message,
                                  QStringLiteral("clockMessageField"), m_detailsBox);
        analog->addWidget(m_detailsBox);
        column->addWidget(m_analogBox);

        QVBoxLayout *digital = section(m_digitalBox, QStringLiteral("digitalOptions"), body);
        auto *chips = new QWidget(m_digitalBox);
        auto *flow = new FlowLayout(chips);
        // Chip i gets object name formatPreset<i>, and rebuild() matches m_chips to presets() by
        // that same index. Both lists therefore have to stay in the same order.
        for (qsizetype i = 0; i < ClockItemDialog::presets().size(); ++i) {
            const auto &[preset, label] = ClockItemDialog::presets().at(i);
            auto *chip = new ChoiceChip(label, QString(), chips);
            chip->setObjectName(QStringLiteral("formatPreset%1").arg(i));
            // The preset goes into the same field the custom box edits, so the field stays the one
            // source of the digital pattern. Clicking a chip also closes the custom box.
            connect(chip, &ChoiceChip::clicked, this, [this, preset] {
                m_format->setText(preset);
                m_showFree = false;
                rebuild();
            });
            flow->addWidget(chip);
            m_chips << chip;
        }
        digital->addWidget(chips);
        m_freeToggle = new QPushButton(m_digitalBox);
        m_freeToggle->setObjectName(QStringLiteral("customFormatToggle"));
        applyTextButtonStyle(m_freeToggle);
        connect(m_freeToggle, &QPushButton::clicked, this, [this] {
            m_showFree = !m_showFree;
            rebuild();
        });
        digital->addWidget(m_freeToggle, 0, Qt::AlignLeft);
        QVBoxLayout *free = section(m_freeBox, QStringLiteral("customFormat"), m_digitalBox);
        // Holds the pattern read from the item; it stays set while analog is chosen and is saved
        // either way.
        m_format = labelledField(free, QStringLiteral("Format (motifs de date ICU)"), QString(),
                                 pattern, QStringLiteral("formatField"), m_freeBox);
        // Each keystroke re-formats the pattern, so the preview, the chips and the validity follow
        // the typing.
        connect(m_format, &QLineEdit::textChanged, this, [this] { rebuild(); });
        free->addWidget(
            makeGreyNote(QStringLiteral("Ex. HH:mm, HH:mm:ss, EEEE d MMMM"), m_freeBox));
        digital->addWidget(m_freeBox);
        column->addWidget(m_digitalBox);

        // The background photo; "clock_bg_" is the name prefix handed to PhotoRow.
        m_photo =
            new PhotoRow(dialog, context, QStringLiteral("clock_bg_"),
                         item ? item->localFilePath : std::nullopt, PhotoRow::Form::thumbnail);
        connect(m_photo, &PhotoRow::changed, this, [this] { rebuild(); });
        column->addWidget(m_photo);

        // Colours missing from the item fall back to a black background and white ink.
        m_colors = new SlideColorFields(
            colorFromHex(item ? item->bgColor : std::nullopt, Qt::black),
            colorFromHex(item ? item->textColor : std::nullopt, Qt::white), body);
        connect(m_colors, &SlideColorFields::changed, this, [this] { rebuild(); });
        column->addWidget(m_colors);

        // The stored duration when the item has one, otherwise kDefaultDuration (8 seconds).
        m_duration = new DurationRow(item && item->durationSec ? *item->durationSec
                                                               : ClockItemDialog::kDefaultDuration,
                                     ClockItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        for (QLineEdit *field : {m_label, m_message})
            connect(field, &QLineEdit::textChanged, this, [this] { rebuild(); });
        // Analog is always valid. Digital is valid only while the field formats against the
        // current time, so a broken pattern blocks saving.
        dialog->setValidity([this] { return m_analog || formatted().has_value(); });
        dialog->setBuild([this] { return build(); });
        // Runs once before the dialog shows, so hidden sections, chip states and the preview
        // already match the opened item.
        rebuild();
    }

  private:
    // An exact string match; "HH:mm " with a trailing space is not a preset.
    static bool isPreset(const QString &pattern)
    {
        for (const auto &preset : ClockItemDialog::presets()) {
            if (preset.first == pattern) return true;
        }
        return false;
    }

    // Formats the untrimmed field with the clock's current time. nullopt means the pattern did not
    // format, and the preview then shows it as invalid.
    std::optional<QString> formatted() const
    {
        return formatClockTime(m_format->text(), m_clock->now());
    }

    void rebuild()
    {
        // Sets the segmented choice back from m_analog, so the control and the state field cannot
        // drift apart.
        m_style->setValue(m_analog ? kAnalog : kDigital);
        // Hidden fields keep what was typed in them.
        m_analogBox->setVisible(m_analog);
        // This box sits inside the analog box, so it only shows when both m_analog and m_details
        // are true.
        m_detailsBox->setVisible(m_details);
        m_digitalBox->setVisible(!m_analog);
        m_freeBox->setVisible(m_showFree);
        m_freeToggle->setText(m_showFree ? QStringLiteral("Masquer le format personnalisé")
                                         : QStringLiteral("Format personnalisé (avancé)"));
        // A chip is selected only while the field equals its preset exactly; a custom pattern
        // selects none.
        for (qsizetype i = 0; i < m_chips.size(); ++i)
            m_chips.at(i)->setSelected(m_format->text() == ClockItemDialog::presets().at(i).first);
        m_numeralsPicker->setValue(m_numerals);
        m_colors->setInkLabel(m_analog ? QStringLiteral("Couleur du cadran/aiguilles")
                                       : QStringLiteral("Couleur du texte"));

        // Colours go first so that the analog or digital content below is drawn with the current
        // ink.
        m_preview->setColors(m_colors->background(), m_colors->ink());
        if (m_analog) {
            // Title and text are trimmed only for the preview; build() saves them untrimmed.
            m_preview->showAnalog(m_numerals, m_details, m_label->text().trimmed(),
                                  m_message->text().trimmed(), m_clock->now());
        } else {
            m_preview->showDigital(formatted());
        }
        m_dialog->refresh();
    }

    PlaylistItem build() const
    {
        // A pattern that trims to empty is saved as "HH:mm"; any other text is saved trimmed.
        QString pattern = m_format->text().trimmed();
        if (pattern.isEmpty()) pattern = kDefaultPattern;
        const PlaylistItem item = PlaylistItem::clock(ClockItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .bgColor = colorToHex(m_colors->background()),
            .textColor = colorToHex(m_colors->ink()),
            .format = pattern,
            .clockStyle = m_analog ? kAnalog : kDigital,
            .localFilePath = m_photo->path(),
        });
        // The analog-only settings travel in extra rather than as item fields.
        const ClockItemForm form{
            .numerals = m_numerals,
            .details = m_details,
            .label = m_label->text(),
            .message = m_message->text(),
        };
        // form.write is given the kept extra and the current style. Keys of the edited item's
        // extra that the form does not write are taken from m_extra.
        return item.copyWith({.extra = form.write(m_extra, m_analog)});
    }

    ItemDialog *m_dialog;
    // The one source of "now" for both the preview and the validity check.
    const Clock *m_clock;
    QString m_id;
    // The edited item's settings; the clock's own keys are changed in a copy on save.
    Json m_extra;
    bool m_analog = false;
    QString m_numerals;
    bool m_details = true;
    // Whether the custom-pattern box is open; it is set from the opened pattern and changed by the
    // chips and the toggle.
    bool m_showFree = false;
    ClockPreview *m_preview = nullptr;
    SegmentedChoice *m_style = nullptr;
    QWidget *m_analogBox = nullptr;
    DialNumeralsPicker *m_numeralsPicker = nullptr;
    SwitchRow *m_detailsSwitch = nullptr;
    QWidget *m_detailsBox = nullptr;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_message = nullptr;
    QWidget *m_digitalBox = nullptr;
    QList<ChoiceChip *> m_chips;
    QPushButton *m_freeToggle = nullptr;
    QWidget *m_freeBox = nullptr;
    QLineEdit *m_format = nullptr;
    PhotoRow *m_photo = nullptr;
    SlideColorFields *m_colors = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

const QList<std::pair<QString, QString>> &ClockItemDialog::presets()
{
    // Built once on first call and shared. Each pair is the pattern followed by the chip's
    // caption.
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("HH:mm"), QStringLiteral("Heure : minute")},
        {QStringLiteral("HH:mm:ss"), QStringLiteral("Heure : minute : seconde")},
        {QStringLiteral("EEEE d MMMM 'à' HH:mm"), QStringLiteral("Avec la date")},
    };
    return list;
}

QCoro::Task<std::optional<PlaylistItem>> ClockItemDialog::show(QWidget *parent,
                                                               ItemDialogContext context,
                                                               std::optional<PlaylistItem> initial)
{
    // initial.has_value() picks the edit title over the add title.
    return showItemDialog<ClockItemState>(parent,
                                          {.objectName = QStringLiteral("clockItemDialog"),
                                           .addTitle = QStringLiteral("Ajouter une horloge"),
                                           .editTitle = QStringLiteral("Modifier l'horloge"),
                                           .contentWidth = 420},
                                          initial.has_value(), context, initial);
}

} // namespace vp
