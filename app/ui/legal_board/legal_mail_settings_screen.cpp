/*
 * Builds the screen that sends SMTP settings, a test e-mail or a clear order to the kiosks checked
 * in its list, and prefills its form from the first configured mail state a kiosk reports. Every
 * action starts only when the screen is not busy and the list exists, and checks its input before
 * it marks the screen busy. It then posts to the chosen kiosks one after another through the
 * list's sendInTurn. After each await, a QPointer on the screen is checked before any widget is
 * touched again.
 */
#include "ui/legal_board/legal_mail_settings_screen.h"

#include "app_services.h"
#include "services/players/device_api.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/pushed_screen.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/segmented_choice.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/legal_board/kiosk_form_field.h"
#include "ui/legal_board/kiosk_list.h"
#include "utils/user_error.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// An opaque ARGB value for the preset note's text; QColor::name() yields only the #rrggbb part, so
// the alpha byte never reaches the style sheet.
constexpr QRgb kNoteColor = 0xFFBF5B00;

// The test e-mail as a send whose answer brings no state.
QCoro::Task<std::optional<KioskState>> sendTest(DeviceApi &api, Device device, QString to)
{
    // Wraps the void test call in the optional-state shape the sendInTurn post callbacks return;
    // the result always carries no state.
    QCoro::Task<> testing = api.sendLegalMailTest(device.ip, device.port, to);
    co_await std::move(testing);
    co_return std::nullopt;
}

// The mail state a row keeps; none before its kiosk has reported one.
const KioskMailState *mailStateOf(const KioskRow &row)
{
    // Null when the kiosk has not reported yet, or when the reported variant holds another kind of
    // state than mail.
    return row.state ? std::get_if<KioskMailState>(&*row.state) : nullptr;
}

// Used as a selection filter by clear and test, which act only on kiosks whose reported mail state
// says it is configured.
bool configured(const KioskRow &row)
{
    const KioskMailState *state = mailStateOf(row);
    return state && state->configured();
}

// For example {"Borne A", "Borne B"} gives "Borne A, Borne B"; an empty list gives an empty
// string.
QString joinNames(const QStringList &names)
{
    return names.join(QStringLiteral(", "));
}

} // namespace

LegalMailSettingsScreen::LegalMailSettingsScreen(AppServices &services, QWidget *parent)
    : KioskScreen(services, QStringLiteral("legalMailScreen"),
                  QStringLiteral("Envoi par e-mail des bornes"), parent)
{
    // The read callback captures the raw DeviceApi pointer, not the screen. Each reported state
    // goes to prefill, and the form callback lays out the widgets below the intro.
    DeviceApi *api = m_api.get();
    load({.intro = QStringLiteral(
              "La borne envoie les documents demandés par le public avec la messagerie de la "
              "mairie. Conseil : une boîte dédiée (par exemple borne@mairie-exemple.fr). Ces "
              "réglages vont directement aux bornes cochées, qui les gardent chiffrés ; ils ne "
              "sont gardés ni dans l'appli ni dans le programme."),
          .read =
              [api](const Device &device) {
                  return asKioskState(api->getLegalMailState(device.ip, device.port));
              },
          .seen = [this](const KioskState &state) { prefill(state); },
          .form = [this](QWidget *content, QVBoxLayout *column) { buildForm(content, column); }});
}

LegalMailSettingsScreen::~LegalMailSettingsScreen() = default;

QCoro::Task<> LegalMailSettingsScreen::open(QWidget *context, AppServices &services)
{
    // The screen is created here and handed to pushUntilClosed; this task resumes only once it has
    // been closed.
    co_await pushUntilClosed(context, new LegalMailSettingsScreen(services));
}

void LegalMailSettingsScreen::buildForm(QWidget *content, QVBoxLayout *column)
{
    column->addWidget(makeSectionHeading(QStringLiteral("Messagerie"), content));
    auto *presets = new QWidget(content);
    auto *presetFlow = new FlowLayout(presets, 8);
    // The chips are named mailPreset_0, mailPreset_1 and so on, in preset order. Each click lambda
    // keeps its own copy of the preset.
    int presetIndex = 0;
    for (const KioskMailPreset &preset : kioskMailPresets()) {
        auto *chip = new ChoiceChip(preset.label, QString(), presets);
        chip->setObjectName(QStringLiteral("mailPreset_%1").arg(presetIndex++));
        connect(chip, &ChoiceChip::clicked, this, [this, preset] { applyPreset(preset); });
        presetFlow->addWidget(chip);
        m_presets.append(chip);
    }
    column->addWidget(presets);
    m_note = new QLabel(content);
    m_note->setObjectName(QStringLiteral("mailPresetNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(QColor::fromRgba(kNoteColor).name()));
    // Stays hidden until applyPreset passes a preset that carries a note. A preset without a note
    // hides it again.
    m_note->hide();
    column->addWidget(m_note);

    m_host = addKioskField(column, content,
                           {.objectName = QStringLiteral("mailHost"),
                            .label = QStringLiteral("Serveur d'envoi (SMTP)"),
                            .hint = QStringLiteral("smtp.mairie-exemple.fr"),
                            .address = true});
    auto *portLine = new QHBoxLayout;
    m_port =
        addKioskField(portLine, content,
                      {.objectName = QStringLiteral("mailPort"), .label = QStringLiteral("Port")});
    m_port.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_port.edit->setMaximumWidth(110);
    // The choice starts on the current m_security value. Picking a segment goes to chooseSecurity,
    // which may also rewrite the port.
    m_securityChoice = new SegmentedChoice({{.code = KioskMailForm::kStartTls,
                                             .text = QStringLiteral("STARTTLS"),
                                             .objectName = QStringLiteral("mailSecurityStarttls")},
                                            {.code = KioskMailForm::kSsl,
                                             .text = QStringLiteral("SSL/TLS"),
                                             .objectName = QStringLiteral("mailSecuritySsl")}},
                                           m_security, content);
    m_securityChoice->setObjectName(QStringLiteral("mailSecurity"));
    connect(m_securityChoice, &SegmentedChoice::chosen, this,
            &LegalMailSettingsScreen::chooseSecurity);
    portLine->addWidget(m_securityChoice, 0, Qt::AlignVCenter);
    portLine->addStretch(1);
    column->addLayout(portLine);

    m_sender = addKioskField(column, content,
                             {.objectName = QStringLiteral("mailSender"),
                              .label = QStringLiteral("Adresse d'envoi"),
                              .hint = QStringLiteral("borne@mairie-exemple.fr"),
                              .address = true});
    m_user = addKioskField(column, content,
                           {.objectName = QStringLiteral("mailUser"),
                            .label = QStringLiteral("Identifiant (si différent de l'adresse "
                                                    "d'envoi)"),
                            .address = true});
    // Only the line edit is kept. An empty password means the kiosk keeps its stored one, and save
    // refuses that when a chosen kiosk has none yet.
    m_password =
        addKioskField(column, content,
                      {.objectName = QStringLiteral("mailPassword"),
                       .label = QStringLiteral("Mot de passe de la boîte"),
                       .help = QStringLiteral("Laissez vide pour garder celui déjà enregistré "
                                              "dans la borne.")})
            .edit;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    const QColor ink = appColorScheme().onSurfaceVariant;
    m_eye = m_password->addAction(materialIcon(QStringLiteral("visibility"), ink),
                                  QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("mailShowPassword"));
    m_eye->setToolTip(QStringLiteral("Afficher le mot de passe"));
    // shown is computed before the switch: true when the field was still masked. Masked → Normal
    // mode with the visibility_off icon and a "hide" tooltip; unmasked → back to Password mode.
    connect(m_eye, &QAction::triggered, this, [this, ink] {
        const bool shown = m_password->echoMode() == QLineEdit::Password;
        m_password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        m_eye->setIcon(materialIcon(
            shown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), ink));
        m_eye->setToolTip(shown ? QStringLiteral("Masquer le mot de passe")
                                : QStringLiteral("Afficher le mot de passe"));
    });
    m_name = addKioskField(column, content,
                           {.objectName = QStringLiteral("mailName"),
                            .label = QStringLiteral("Nom affiché"),
                            .hint = QStringLiteral("Mairie d'Exemple"),
                            .maxLength = KioskMailForm::kMaxNameLength});
    m_replyTo = addKioskField(
        column, content,
        {.objectName = QStringLiteral("mailReplyTo"),
         .label = QStringLiteral("Réponses à (facultatif)"),
         .help = QStringLiteral("Vide : le message dit « merci de ne pas répondre »."),
         .hint = QStringLiteral("accueil@mairie-exemple.fr"),
         .address = true});

    m_save = new QPushButton(QStringLiteral("Enregistrer dans les bornes cochées"), content);
    m_save->setObjectName(QStringLiteral("mailSave"));
    m_save->setIcon(materialIcon(QStringLiteral("save"), appColorScheme().onPrimary, 18));
    applyFilledButtonStyle(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save);

    column->addWidget(makeSectionHeading(QStringLiteral("E-mail de test"), content));
    m_testAddress = addKioskField(column, content,
                                  {.objectName = QStringLiteral("mailTestAddress"),
                                   .label = QStringLiteral("Envoyer un test à"),
                                   .hint = QStringLiteral("prenom.nom@exemple.fr"),
                                   .address = true})
                        .edit;
    m_test = new QPushButton(QStringLiteral("Envoyer le test depuis les bornes cochées"), content);
    m_test->setObjectName(QStringLiteral("mailTest"));
    m_test->setIcon(materialIcon(QStringLiteral("send"), appColorScheme().primary, 18));
    connect(m_test, &QPushButton::clicked, this, [this] { test(); });
    column->addWidget(m_test);

    m_clear = makeKioskRedButton(QStringLiteral("mailClear"),
                                 QStringLiteral("Effacer les réglages des bornes cochées"),
                                 QStringLiteral("delete"), content);
    connect(m_clear, &QPushButton::clicked, this, [this] { clear(); });
    column->addWidget(m_clear, 0, Qt::AlignLeft);
    // The preset chips, then save, test and clear, go to setActions as one list.
    QList<QWidget *> actions(m_presets.begin(), m_presets.end());
    actions << m_save << m_test << m_clear;
    setActions(std::move(actions));

    column->addWidget(makeKioskNote(
        QStringLiteral("Sans Internet, la borne garde les demandes (chiffrées) et les envoie au "
                       "retour de la connexion, 24 h au plus ; 20 envois par heure au plus. Les "
                       "adresses du public ne sont jamais conservées."),
        content));
    // Needs every field above to exist, because showForm dereferences each edit and the security
    // choice. Starts the form from a default KioskMailForm.
    showForm(KioskMailForm{});
}

KioskMailForm LegalMailSettingsScreen::form() const
{
    KioskMailForm form;
    // Before buildForm has run, the edits are null, so a default form is returned instead of
    // reading them.
    if (!m_host.edit) return form;
    form.host = m_host.edit->text();
    form.port = m_port.edit->text();
    form.security = m_security;
    form.fromAddress = m_sender.edit->text();
    form.username = m_user.edit->text();
    form.password = m_password->text();
    form.fromName = m_name.edit->text();
    form.replyTo = m_replyTo.edit->text();
    return form;
}

void LegalMailSettingsScreen::showForm(const KioskMailForm &form)
{
    m_host.edit->setText(form.host);
    m_port.edit->setText(form.port);
    // Both the stored code and the segmented widget are set, so form() and what is shown agree.
    m_security = form.security;
    m_securityChoice->setValue(form.security);
    m_sender.edit->setText(form.fromAddress);
    m_user.edit->setText(form.username);
    m_password->setText(form.password);
    m_name.edit->setText(form.fromName);
    m_replyTo.edit->setText(form.replyTo);
}

void LegalMailSettingsScreen::applyPreset(const KioskMailPreset &preset)
{
    // Ignored while a post is running, so a chip cannot rewrite the fields during a send. The
    // numeric port becomes text, e.g. 587 → "587".
    if (isBusy()) return;
    m_host.edit->setText(preset.host);
    m_port.edit->setText(QString::number(preset.port));
    m_security = preset.security;
    m_securityChoice->setValue(preset.security);
    showNote(preset.note);
}

void LegalMailSettingsScreen::chooseSecurity(const QString &security)
{
    m_security = security;
    // portForSecurity gets the current port text along with the new mode, so the port shown may
    // change with the mode or stay as typed.
    m_port.edit->setText(portForSecurity(security, m_port.edit->text()));
}

void LegalMailSettingsScreen::showNote(const std::optional<QString> &note)
{
    m_note->setText(note.value_or(QString()));
    m_note->setVisible(note.has_value());
}

void LegalMailSettingsScreen::prefill(const KioskState &state)
{
    const auto *mail = std::get_if<KioskMailState>(&state);
    // Only the first configured mail state is taken. Later reports from other kiosks, or
    // refreshes, never overwrite what the user has since typed.
    if (m_prefilled || !mail || !mail->configured()) return;
    m_prefilled = true;
    // The current field values are merged with the kiosk's state through KioskMailForm::prefilled.
    showForm(form().prefilled(*mail));
}

bool LegalMailSettingsScreen::validate()
{
    // The password and the test address are not part of these checks; the password is only checked
    // in save, against the kiosks' state.
    const std::pair<const KioskField *, std::optional<QString>> checks[] = {
        {&m_host, kioskServerProblem(m_host.edit->text())},
        {&m_port, kioskPortProblem(m_port.edit->text())},
        {&m_sender, kioskSenderProblem(m_sender.edit->text())},
        {&m_user, kioskOneLineProblem(m_user.edit->text())},
        {&m_name, kioskOneLineProblem(m_name.edit->text())},
        {&m_replyTo, kioskReplyToProblem(m_replyTo.edit->text())},
    };
    bool valid = true;
    // No check stops the loop. Every field shows its own problem or clears an old one, and valid
    // turns false as soon as any problem exists.
    for (const auto &[field, problem] : checks) {
        field->showError(problem.value_or(QString()));
        valid = valid && !problem;
    }
    return valid;
}

QCoro::Task<> LegalMailSettingsScreen::post(QList<int> chosen, KioskMailRequest request,
                                            QString success)
{
    // The request is moved into the callback once and reused for each chosen kiosk. takesAnswer is
    // set here, unlike in the test send.
    return m_list->sendInTurn(
        m_api, std::move(chosen),
        {.post =
             [request = std::move(request)](DeviceApi &api, const Device &device) {
                 return asKioskState(api.sendLegalMailSettings(device.ip, device.port, request));
             },
         .success = std::move(success),
         .takesAnswer = true});
}

QCoro::Task<> LegalMailSettingsScreen::save()
{
    // Order of checks: not busy, field validation, at least one kiosk checked, then the password
    // rule. Only after all of these does the screen mark itself busy.
    if (isBusy() || !m_list) co_return;
    if (!validate()) co_return;
    const QList<int> chosen = m_list->selection();
    if (chosen.isEmpty()) {
        showSnackBar(this, QStringLiteral("Cochez au moins une borne joignable."));
        co_return;
    }
    // With an empty password, each chosen kiosk must already hold one. Example: with rows 0 and 2
    // checked, if row 2 has no state or hasPassword() is false, its shown name is listed and
    // nothing is sent.
    if (m_password->text().isEmpty()) {
        QList<int> withoutPassword;
        for (int index : chosen) {
            const KioskMailState *state = mailStateOf(m_list->rows()[index]);
            if (!state || !state->hasPassword()) withoutPassword.append(index);
        }
        if (!withoutPassword.isEmpty()) {
            showSnackBar(this, QStringLiteral("Mot de passe à saisir : ") +
                                   joinNames(m_list->shownNames(withoutPassword)) +
                                   QStringLiteral(" n'en a pas encore."));
            co_return;
        }
    }
    QPointer<LegalMailSettingsScreen> self(this);
    markBusy(true);
    QCoro::Task<> posting =
        post(chosen, form().request(), QStringLiteral("Réglages enregistrés dans la borne"));
    co_await std::move(posting);
    // If the screen was closed during the send, it returns without touching the destroyed widgets.
    if (!stillShown(self)) co_return;
    // The password has reached the kiosks that answered; it is not kept here a moment longer.
    m_password->clear();
    markBusy(false);
}

QCoro::Task<> LegalMailSettingsScreen::clear()
{
    if (isBusy() || !m_list) co_return;
    // Only checked kiosks whose state is configured are kept, so checked but unconfigured kiosks
    // are silently left out.
    const QList<int> chosen = m_list->selection(configured);
    if (chosen.isEmpty()) {
        showSnackBar(this, QStringLiteral("Cochez une borne réglée."));
        co_return;
    }
    QPointer<LegalMailSettingsScreen> self(this);
    QCoro::Task<bool> asking = askConfirmation(
        this, QStringLiteral("Effacer les réglages ?"),
        QStringLiteral("Les bornes ") + joinNames(m_list->shownNames(chosen)) +
            QStringLiteral(" ne proposeront plus l'envoi par e-mail tant que de nouveaux "
                           "réglages ne leur seront pas envoyés."),
        QStringLiteral("Effacer"));
    const bool confirmed = co_await std::move(asking);
    // Busy is tested again because another action may have started while the dialog was open. A
    // closed screen or a refused dialog also ends the task here.
    if (!stillShown(self) || !confirmed || isBusy()) co_return;
    markBusy(true);
    QCoro::Task<> posting =
        post(chosen, KioskMailRequest::clear(), QStringLiteral("Réglages effacés"));
    co_await std::move(posting);
    if (!stillShown(self)) co_return;
    markBusy(false);
}

QCoro::Task<> LegalMailSettingsScreen::test()
{
    if (isBusy() || !m_list) co_return;
    // The address is trimmed before the check and is reused, trimmed, in the callback and in the
    // success text.
    const QString address = m_testAddress->text().trimmed();
    if (!isKioskMailAddress(address)) {
        showSnackBar(this,
                     QStringLiteral("Saisissez l'adresse qui doit recevoir l'e-mail de test."));
        co_return;
    }
    // Testing needs settings already stored in the kiosk, so only configured kiosks are taken. The
    // form's unsaved fields play no part here.
    const QList<int> chosen = m_list->selection(configured);
    if (chosen.isEmpty()) {
        showSnackBar(this, QStringLiteral(
                               "Cochez une borne déjà réglée (enregistrez d'abord les réglages)."));
        co_return;
    }
    QPointer<LegalMailSettingsScreen> self(this);
    markBusy(true);
    QCoro::Task<> sending = m_list->sendInTurn(
        m_api, chosen,
        {.post = [address](DeviceApi &api,
                           const Device &device) { return sendTest(api, device, address); },
         .success = QStringLiteral("E-mail de test envoyé : vérifiez la boîte ") + address,
         .failurePrefix = QStringLiteral("Test en échec : "),
         .pending = QStringLiteral("Envoi du test…")});
    co_await std::move(sending);
    if (!stillShown(self)) co_return;
    markBusy(false);
    // Runs after busy is lifted and rereads the state of the kiosks that were tested.
    co_await m_list->refreshInTurn(chosen);
}

} // namespace vp
