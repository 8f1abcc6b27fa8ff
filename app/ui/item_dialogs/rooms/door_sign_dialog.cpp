/*
 * Builds the door sign form inside the shared ItemDialog and turns it into a playlist item.
 * DoorSignState reads a DoorSignForm from the initial item and lays out fields, switches and chip
 * choices; the switches and chips write into that form as they change. It then registers a
 * validity check and a build step with the dialog, and both go through current(), which copies the
 * text fields and the Microsoft 365 account into a copy of the form. The provider chips show or
 * hide the calendar parts and create or delete the organisation picker, while the buttons and code
 * switches show or hide the code rows. show passes the state type and the dialog settings to
 * showItemDialog.
 */
#include "ui/item_dialogs/rooms/door_sign_dialog.h"

#include "config/api_keys.h"
#include "models/modules/door_sign_form.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/rooms/ms365_picker_link.h"
#include "ui/item_dialogs/rooms/service_account_line.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/labelled_field.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/switch_row.h"
#include "utils/french_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <vector>

namespace vp {

namespace {

// These are the form's fixed choice values, taken once when the file loads; the chips select
// against them and the provider logic compares m_form.provider to them.
const QString kNone = DoorSignForm::none();
const QString kMs365 = DoorSignForm::ms365();
const QString kGoogle = DoorSignForm::google();
const QString kFeminine = DoorSignForm::feminine();
const QString kMasculine = DoorSignForm::masculine();
// This is the upper bound used by both the code field's validator and its counter.
constexpr int kCodeLength = DoorSignForm::kCodeLength;

// A caption and a row of chips of which exactly one is selected; a press on the selected chip
// keeps it selected.
class ChipChoice : public QWidget
{
  public:
    // value is what select and onChosen receive, text is what the chip shows, and objectName is
    // set on the chip.
    struct Option
    {
        QString value;
        QString text;
        QString objectName;
    };

    // Builds one chip per option in order, then selects value; if value matches no option, no chip
    // starts selected. A click first selects the chip's value and then calls onChosen, so the
    // callback runs with the row already updated.
    ChipChoice(const QString &caption, const std::vector<Option> &options, const QString &value,
               std::function<void(const QString &)> onChosen, QWidget *parent)
        : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(makeSecondaryLabel(caption, this, 12));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        for (const Option &option : options) {
            auto *chip = new ChoiceChip(option.text, QString(), this);
            chip->setObjectName(option.objectName);
            // Each lambda captures its own option's value by copy, so the options vector does not
            // need to outlive the constructor.
            connect(chip, &ChoiceChip::clicked, this, [this, onChosen, value = option.value] {
                select(value);
                onChosen(value);
            });
            row->addWidget(chip);
            m_chips.push_back({option.value, chip});
        }
        row->addStretch(1);
        column->addLayout(row);
        select(value);
    }

  private:
    // Marks every chip whose value equals value and clears the others; if two options share a
    // value, both are marked.
    void select(const QString &value)
    {
        for (const auto &[chipValue, chip] : m_chips)
            chip->setSelected(chipValue == value);
    }

    std::vector<std::pair<QString, ChoiceChip *>> m_chips;
};

// The form of one open dialog; it lives and dies with the dialog.
class DoorSignState : public QObject
{
  public:
    // The state is parented to the dialog, so the dialog deletes it. m_form is the working copy
    // that every switch and chip writes into, and m_initial and m_keys are kept for build. The
    // constructor ends by installing the validity and build callbacks, applying provider and code
    // visibility once, and refreshing the dialog so its save state matches the stored values.
    DoorSignState(ItemDialog *dialog, const ItemDialogContext &context,
                  const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys), m_initial(initial),
          m_form(DoorSignForm::read(initial))
    {
        // The link is made before the calendar area because showProvider, run at the end, asks it
        // for a picker; any change it reports refreshes the dialog so validity is checked again.
        m_link = new Ms365PickerLink(context.ms365, m_form.storedEmail, m_form.storedKey, this);
        connect(m_link, &Ms365PickerLink::changed, this, [this] { m_dialog->refresh(); });

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        column->addWidget(makeGreyNote(
            QStringLiteral("Pour une tablette fixée près de la porte, toujours branchée (comme la "
                           "borne de salle de réunion). La personne touche Disponible, Occupée ou "
                           "Ne pas déranger ; un appui long propose 30 min ou 1 h."),
            body));

        m_name = addLabelledField(column, body, QStringLiteral("Nom"), QStringLiteral("nameField"),
                                  m_form.name, QStringLiteral("Ex. Camille Martin"));
        dialog->watch(m_name);
        m_role = addLabelledField(column, body, QStringLiteral("Fonction (facultatif)"),
                                  QStringLiteral("roleField"), m_form.role,
                                  QStringLiteral("Ex. Responsable commerciale"));
        m_service = addLabelledField(column, body, QStringLiteral("Service et bureau (facultatif)"),
                                     QStringLiteral("serviceField"), m_form.service,
                                     QStringLiteral("Ex. Service Ventes · Bureau 12"));

        m_showLogoRow = new SwitchRow(
            QStringLiteral("Logo du programme"),
            QStringLiteral("Celui de la « Superposition (logo + horloge) » du programme."),
            m_form.showLogo, body);
        m_showLogoRow->setObjectName(QStringLiteral("showLogoSwitch"));
        // The switches write straight into m_form; because current() starts from a copy of m_form,
        // these values reach validity and build with no further step.
        connect(m_showLogoRow, &SwitchRow::toggled, this,
                [this](bool on) { m_form.showLogo = on; });
        column->addWidget(m_showLogoRow);

        // The callback stores the chosen theme and pushes it back into the picker, so what the
        // picker shows follows m_form.theme.
        m_themePicker = new LightDarkPicker(
            m_form.theme,
            [this](const QString &value) {
                m_form.theme = value;
                m_themePicker->setValue(m_form.theme);
            },
            body);
        column->addWidget(m_themePicker);

        // For the agreement chips, the form's own values serve as both the stored value and the
        // visible text.
        column->addWidget(new ChipChoice(
            QStringLiteral("Accord"),
            {{kFeminine, kFeminine, QStringLiteral("busyLabelFeminine")},
             {kMasculine, kMasculine, QStringLiteral("busyLabelMasculine")}},
            m_form.busyLabel, [this](const QString &value) { m_form.busyLabel = value; }, body));
        // The provider chips go through setProvider, which ignores a repeat of the current
        // provider and otherwise updates the calendar area and refreshes the dialog.
        column->addWidget(new ChipChoice(
            QStringLiteral("Agenda (facultatif)"),
            {{kNone, QStringLiteral("Aucun"), QStringLiteral("providerNone")},
             {kMs365, QStringLiteral("Microsoft 365"), QStringLiteral("providerMs365")},
             {kGoogle, QStringLiteral("Google"), QStringLiteral("providerGoogle")}},
            m_form.provider, [this](const QString &value) { setProvider(value); }, body));

        // It is added after the provider chips and before the buttons switch, so the calendar area
        // sits between them in the column.
        buildCalendarArea(column, body, context);

        m_buttonsRow = new SwitchRow(
            QStringLiteral("Boutons sur la tablette"),
            QStringLiteral("Sans boutons : agenda, statut Teams, ou l’appli sur le PC (fiche de "
                           "l’écran > « Plaque de porte »)."),
            m_form.buttons, body);
        m_buttonsRow->setObjectName(QStringLiteral("buttonsSwitch"));
        connect(m_buttonsRow, &SwitchRow::toggled, this, [this](bool on) {
            m_form.buttons = on;
            showCodeRows();
        });
        column->addWidget(m_buttonsRow);
        buildCodeArea(column, body);

        // If the edited item carries a durationSec that tests true, it is kept; otherwise the row
        // starts at kDefaultDuration (3600 seconds). The default and the 10-second kLowestDuration
        // are passed as the next two arguments.
        m_duration = new DurationRow(
            initial && initial->durationSec ? *initial->durationSec
                                            : DoorSignDialog::kDefaultDuration,
            DoorSignDialog::kDefaultDuration, DoorSignDialog::kLowestDuration, body);
        m_duration->setLabel(QStringLiteral("Durée d'affichage (secondes)"));
        column->addWidget(m_duration);
        column->addWidget(makeGreyNote(
            QStringLiteral("Seul élément du programme : la plaque reste affichée."), body));

        // Validity and build both read current(), so they see the text typed so far and the
        // picker's account, not only what the switches stored.
        dialog->setValidity([this] { return current().canSave(); });
        dialog->setBuild([this] { return build(); });
        // These run only here, once every control exists: both methods touch widgets built above,
        // which are still null before that.
        showProvider();
        showCodeRows();
        dialog->refresh();
    }

  private:
    // Builds the label, the address field, the Microsoft 365 area (a picker slot plus the presence
    // switch) and the Google service-account line; which of these show is left to showProvider.
    void buildCalendarArea(QVBoxLayout *column, QWidget *body, const ItemDialogContext &context)
    {
        m_calendarArea = new QWidget(body);
        m_calendarArea->setObjectName(QStringLiteral("calendarArea"));
        auto *area = new QVBoxLayout(m_calendarArea);
        area->setContentsMargins(0, 0, 0, 0);
        m_calendarLabel = new QLabel(m_calendarArea);
        m_calendarLabel->setObjectName(QStringLiteral("calendarIdLabel"));
        area->addWidget(m_calendarLabel);
        m_calendar = new QLineEdit(m_form.calendarId, m_calendarArea);
        m_calendar->setObjectName(QStringLiteral("calendarIdField"));
        m_calendar->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        m_calendarLabel->setBuddy(m_calendar);
        m_dialog->watch(m_calendar);
        // A typed address is passed to the picker, trimmed, only while a picker exists, that is,
        // only with Microsoft 365 chosen.
        connect(m_calendar, &QLineEdit::textChanged, this, [this] {
            if (m_picker) m_picker->setAddress(m_calendar->text().trimmed());
        });
        area->addWidget(m_calendar);
        QLabel *support = makeGreyNote(
            QStringLiteral("« Occupée » pendant les rendez-vous ; un appui sur la tablette reste "
                           "prioritaire jusqu’au prochain rendez-vous."),
            m_calendarArea);
        support->setObjectName(QStringLiteral("calendarSupport"));
        area->addWidget(support);

        // The picker is later inserted at index 0 of m_ms365Column, so it appears above the
        // presence switch.
        m_ms365Area = new QWidget(m_calendarArea);
        m_ms365Area->setObjectName(QStringLiteral("ms365Area"));
        m_ms365Column = new QVBoxLayout(m_ms365Area);
        m_ms365Column->setContentsMargins(0, 0, 0, 0);
        m_presenceRow = new SwitchRow(
            QStringLiteral("Suivre le statut Teams"),
            QStringLiteral("Disponible, Occupée, Ne pas déranger, Absente : comme dans Teams, mis "
                           "à jour chaque minute (autorisation donnée en reliant l’organisation)."),
            m_form.presence, m_ms365Area);
        m_presenceRow->setObjectName(QStringLiteral("presenceSwitch"));
        connect(m_presenceRow, &SwitchRow::toggled, this,
                [this](bool on) { m_form.presence = on; });
        m_ms365Column->addWidget(m_presenceRow);
        area->addWidget(m_ms365Area);

        // The line is the meeting room's: with no address in the settings it says so and copies
        // nothing, instead of announcing a copy that did not happen.
        m_googleArea = new ServiceAccountLine(
            m_keys.calendarServiceAccountEmail, context.clipboard, ApiKeys::defaultPath(),
            m_calendarArea,
            ServiceAccountLineTexts{
                .lead = QStringLiteral("Partagez l’agenda (lecture des détails) avec le compte de "
                                       "service de l’appli :"),
                .button = QStringLiteral("Copier l’adresse"),
                .copied = QStringLiteral("Adresse copiée."),
            });
        area->addWidget(m_googleArea);
        column->addWidget(m_calendarArea);
    }

    void buildCodeArea(QVBoxLayout *column, QWidget *body)
    {
        m_codeArea = new QWidget(body);
        m_codeArea->setObjectName(QStringLiteral("codeArea"));
        auto *area = new QVBoxLayout(m_codeArea);
        area->setContentsMargins(0, 0, 0, 0);
        m_useCodeRow = new SwitchRow(QStringLiteral("Code pour changer l’état"),
                                     QStringLiteral("Évite qu’un visiteur le change en passant."),
                                     m_form.useCode, m_codeArea);
        m_useCodeRow->setObjectName(QStringLiteral("useCodeSwitch"));
        // The switch stores useCode, shows or hides the code row, and refreshes the dialog so the
        // save state is checked again.
        connect(m_useCodeRow, &SwitchRow::toggled, this, [this](bool on) {
            m_form.useCode = on;
            showCodeRows();
            m_dialog->refresh();
        });
        area->addWidget(m_useCodeRow);

        m_codeRow = new QWidget(m_codeArea);
        auto *codeColumn = new QVBoxLayout(m_codeRow);
        codeColumn->setContentsMargins(0, 0, 0, 0);
        auto *caption = new QLabel(QStringLiteral("Code (4 à 8 chiffres)"), m_codeRow);
        codeColumn->addWidget(caption);
        // The validator limits what is typed, not what was stored: a longer stored code shows
        // whole and keeps the save off until it is corrected.
        m_code = new QLineEdit(m_form.code, m_codeRow);
        m_code->setObjectName(QStringLiteral("codeField"));
        m_code->setEchoMode(QLineEdit::Password);
        m_code->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
        // The pattern allows zero up to kCodeLength digits, so an empty or short code can still be
        // typed; only longer input and non-digits are refused.
        m_code->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kCodeLength)), m_code));
        caption->setBuddy(m_code);
        m_dialog->watch(m_code);
        codeColumn->addWidget(m_code);
        // This label shows the typed length against the maximum and is kept current by the
        // textChanged connection below.
        m_codeCounter = makeSecondaryLabel(QString(), m_codeRow, 11);
        m_codeCounter->setObjectName(QStringLiteral("codeCounter"));
        m_codeCounter->setAlignment(Qt::AlignRight);
        codeColumn->addWidget(m_codeCounter);
        connect(m_code, &QLineEdit::textChanged, this, [this] { showCounter(); });
        showCounter();
        area->addWidget(m_codeRow);
        column->addWidget(m_codeArea);
    }

    // Both numbers go through frenchInteger; for example, three digits typed shows 3, a slash,
    // then kCodeLength.
    void showCounter()
    {
        m_codeCounter->setText(QStringLiteral("%1/%2").arg(frenchInteger(m_code->text().size()),
                                                           frenchInteger(kCodeLength)));
    }

    // A click on the provider already chosen changes nothing and does not refresh the dialog.
    void setProvider(const QString &provider)
    {
        if (provider == m_form.provider) return;
        m_form.provider = provider;
        showProvider();
        m_dialog->refresh();
    }

    // The calendar field's words and the provider's own rows. The picker lives only while
    // Microsoft 365 is chosen: choosing it again makes a new one, which loads and reports again.
    void showProvider()
    {
        const bool ms365 = m_form.provider == kMs365;
        m_calendarArea->setVisible(m_form.provider != kNone);
        m_calendarLabel->setText(ms365 ? QStringLiteral("Adresse e-mail de la personne")
                                       : QStringLiteral("Identifiant de l’agenda Google"));
        m_calendar->setPlaceholderText(ms365 ? QStringLiteral("camille.martin@entreprise.fr")
                                             : QStringLiteral("camille.martin@gmail.com"));
        m_ms365Area->setVisible(ms365);
        m_googleArea->setVisible(m_form.provider == kGoogle);
        if (ms365 && !m_picker) {
            // The new picker starts from the address already in the field, trimmed.
            m_picker = m_link->makePicker(m_calendar->text().trimmed(), m_ms365Area);
            m_ms365Column->insertWidget(0, m_picker);
        } else if (!ms365 && m_picker) {
            // QPointer clears itself when the widget is deleted, which is what lets the !m_picker
            // test above see that the picker is gone.
            delete m_picker.data();
        }
    }

    // Hidden switches keep their values: the code still counts while the buttons are off.
    void showCodeRows()
    {
        m_codeArea->setVisible(m_form.buttons);
        m_codeRow->setVisible(m_form.useCode);
    }

    // The form with what the fields and the organisation picker hold now.
    DoorSignForm current() const
    {
        // It starts from m_form for the switch and chip values, then overrides the text fields,
        // which are taken untrimmed, and the account reported by the link.
        DoorSignForm form = m_form;
        form.name = m_name->text();
        form.role = m_role->text();
        form.service = m_service->text();
        form.calendarId = m_calendar->text();
        form.code = m_code->text();
        form.account = m_link->account();
        return form;
    }

    // The keys, the duration row's seconds and the initial item are all handed to save.
    PlaylistItem build() const { return current().save(m_keys, m_duration->seconds(), m_initial); }

    // Not owned: the dialog is this state's parent.
    ItemDialog *m_dialog;
    ApiKeys m_keys;
    std::optional<PlaylistItem> m_initial;
    DoorSignForm m_form;
    Ms365PickerLink *m_link = nullptr;
    // A QPointer, so that deletion in showProvider, or along with its parent widget, leaves it
    // null instead of dangling.
    QPointer<Ms365OrganisationPicker> m_picker;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_role = nullptr;
    QLineEdit *m_service = nullptr;
    SwitchRow *m_showLogoRow = nullptr;
    LightDarkPicker *m_themePicker = nullptr;
    QWidget *m_calendarArea = nullptr;
    QLabel *m_calendarLabel = nullptr;
    QLineEdit *m_calendar = nullptr;
    QWidget *m_ms365Area = nullptr;
    QVBoxLayout *m_ms365Column = nullptr;
    SwitchRow *m_presenceRow = nullptr;
    ServiceAccountLine *m_googleArea = nullptr;
    SwitchRow *m_buttonsRow = nullptr;
    QWidget *m_codeArea = nullptr;
    SwitchRow *m_useCodeRow = nullptr;
    QWidget *m_codeRow = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_codeCounter = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

// Edit mode is chosen by initial.has_value(); the context and the initial item are passed after
// it.
QCoro::Task<std::optional<PlaylistItem>> DoorSignDialog::show(QWidget *parent,
                                                              ItemDialogContext context,
                                                              std::optional<PlaylistItem> initial)
{
    return showItemDialog<DoorSignState>(
        parent,
        {.objectName = QStringLiteral("doorSignDialog"),
         .addTitle = QStringLiteral("Plaque de porte"),
         .editTitle = QStringLiteral("Modifier la plaque de porte"),
         .saveLabel = ItemDialogConfig::SaveLabel::alwaysSave,
         .contentWidth = 440},
        initial.has_value(), context, initial);
}

} // namespace vp
