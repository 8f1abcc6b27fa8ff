/*
 * Builds the page that sets the outage alerts of the kiosks and sends it to them. The constructor
 * gives KioskScreen::load a page: the intro, a reader that asks each kiosk for its alert state
 * through the shared DeviceApi, a callback that fills the form from the first enabled state seen,
 * and buildForm for the controls. Choices made with chips, switches and time buttons are kept in
 * m_form and drawn again by showChoices, while the two texts stay in their fields until form()
 * reads them. send checks the ticks and the form, turns the actions off, posts one settings value
 * to each ticked kiosk in turn, then reads those kiosks again after m_refreshDelay. Each coroutine
 * checks that the screen is still shown after every wait.
 */
#include "ui/legal_board/legal_alerts_screen.h"

#include "app_services.h"
#include "services/players/device_api.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/pushed_screen.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/time_picker_dialog.h"
#include "ui/legal_board/kiosk_form_field.h"
#include "ui/legal_board/kiosk_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

namespace vp {

namespace {

// Labels of the seven day chips, indexed by day - 1 for days 1 to 7, in the order the chips are
// added.
const QString kDayLetters[] = {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"),
                               QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"),
                               QStringLiteral("D")};

} // namespace

LegalAlertsScreen::LegalAlertsScreen(AppServices &services, QString siteName,
                                     std::chrono::milliseconds refreshDelay, QWidget *parent)
    : KioskScreen(services, QStringLiteral("legalAlertsScreen"),
                  QStringLiteral("Alertes en cas de panne"), parent),
      m_refreshDelay(refreshDelay)
{
    // Set before the form exists: showForm at the end of buildForm copies it into the site name
    // field.
    m_form.group = std::move(siteName);
    DeviceApi *api = m_api.get();
    load({.intro = QStringLiteral(
              "Chaque borne envoie un signe de vie au site Vitrel toutes les 5 minutes. Si elle "
              "se tait plus longtemps que le délai choisi, pendant les heures de surveillance, "
              "le site envoie UN e-mail aux adresses ci-dessous, puis un e-mail « rétabli ». Si "
              "toutes les bornes d'un même site se taisent ensemble : un seul e-mail « coupure "
              "probable » (Internet ou électricité)."),
          .read =
              [api](const Device &device) {
                  // The answer is wrapped into the KioskState the list shows; prefill later takes
                  // the KioskAlertState alternative out of it.
                  return asKioskState(api->getLegalAlertState(device.ip, device.port));
              },
          .seen = [this](const KioskState &state) { prefill(state); },
          .form = [this](QWidget *content, QVBoxLayout *column) { buildForm(content, column); }});
}

LegalAlertsScreen::~LegalAlertsScreen() = default;

QCoro::Task<> LegalAlertsScreen::open(QWidget *context, AppServices &services, QString siteName)
{
    co_await pushUntilClosed(context, new LegalAlertsScreen(services, std::move(siteName)));
}

void LegalAlertsScreen::buildForm(QWidget *content, QVBoxLayout *column)
{
    column->addWidget(makeSectionHeading(QStringLiteral("Qui prévenir"), content));
    QLabel *addressLabel = makeKioskNote(QStringLiteral("Adresses d'alerte (3 au plus)"), content);
    column->addWidget(addressLabel);
    m_addresses = new QPlainTextEdit(content);
    m_addresses->setObjectName(QStringLiteral("alertAddresses"));
    m_addresses->setAccessibleName(QStringLiteral("Adresses d'alerte (3 au plus)"));
    m_addresses->setPlaceholderText(
        QStringLiteral("informatique@mairie-exemple.fr, accueil@mairie-exemple.fr"));
    m_addresses->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                     Qt::ImhNoPredictiveText);
    // Tab leaves the box instead of typing a tab character into the addresses.
    m_addresses->setTabChangesFocus(true);
    // One line to two: room for three addresses without a scroll bar.
    const int lineHeight = m_addresses->fontMetrics().lineSpacing();
    // With a line spacing of 18 px the box is 18 * 2 + 16 = 52 px tall.
    m_addresses->setFixedHeight(lineHeight * 2 + 16);
    // Ties the label to the box, so the label's shortcut and accessibility point at it.
    addressLabel->setBuddy(m_addresses);
    column->addWidget(m_addresses);
    column->addWidget(makeKioskNote(
        QStringLiteral("Séparées par des virgules. Le service informatique, de préférence."),
        content));

    m_group = addKioskField(column, content,
                            {.objectName = QStringLiteral("alertGroup"),
                             .label = QStringLiteral("Nom du site"),
                             .help = QStringLiteral("Même nom pour toutes les bornes d'un même "
                                                    "bâtiment : une coupure générale fait un seul "
                                                    "e-mail."),
                             .hint = QStringLiteral("Mairie d'Exemple"),
                             .maxLength = KioskAlertForm::kMaxGroupLength})
                  .edit;

    m_copy = new SwitchRow(QStringLiteral("Copie à Vitrel"),
                           QStringLiteral("Vitrel reçoit aussi les alertes (maintenance)."),
                           m_form.copy, content);
    m_copy->setObjectName(QStringLiteral("alertCopy"));
    // Written straight into m_form with no redraw: nothing else on the page depends on this
    // switch.
    connect(m_copy, &SwitchRow::toggled, this, [this](bool on) { m_form.copy = on; });
    column->addWidget(m_copy);

    column->addWidget(makeSectionHeading(QStringLiteral("Quand prévenir"), content));
    column->addWidget(
        new QLabel(QStringLiteral("Après combien de minutes sans signe de vie :"), content));
    auto *delays = new QWidget(content);
    auto *delayFlow = new FlowLayout(delays, 8);
    // Chips are appended in kDelays order, so m_delayChips[i] matches kDelays[i]; showChoices
    // relies on this.
    for (int minutes : KioskAlertForm::kDelays) {
        auto *chip =
            new ChoiceChip(QString::number(minutes) + QStringLiteral(" min"), QString(), delays);
        chip->setObjectName(QStringLiteral("alertDelay_%1").arg(minutes));
        connect(chip, &ChoiceChip::clicked, this, [this, minutes] {
            m_form.delayMin = minutes;
            // Selecting one delay unselects the others, since showChoices marks only the chip
            // equal to delayMin.
            showChoices();
        });
        delayFlow->addWidget(chip);
        m_delayChips.append(chip);
    }
    column->addWidget(delays);

    m_allDay = new SwitchRow(QStringLiteral("Surveiller 24 h / 24, tous les jours"),
                             QStringLiteral("Sinon : seulement pendant les heures choisies (une "
                                            "borne éteinte la nuit ne donne pas d'alerte)."),
                             m_form.allDay, content);
    m_allDay->setObjectName(QStringLiteral("alertAllDay"));
    connect(m_allDay, &SwitchRow::toggled, this, [this](bool on) {
        m_form.allDay = on;
        showChoices();
    });
    column->addWidget(m_allDay);

    m_window = new QWidget(content);
    m_window->setObjectName(QStringLiteral("alertWindow"));
    auto *windowColumn = new QVBoxLayout(m_window);
    windowColumn->setContentsMargins(0, 0, 0, 0);
    auto *hours = new QHBoxLayout;
    hours->addWidget(new QLabel(QStringLiteral("De "), m_window));
    m_fromButton = new QPushButton(m_window);
    m_fromButton->setObjectName(QStringLiteral("alertFrom"));
    connect(m_fromButton, &QPushButton::clicked, this, [this] { pickTime(true); });
    hours->addWidget(m_fromButton);
    hours->addWidget(new QLabel(QStringLiteral("  à  "), m_window));
    m_toButton = new QPushButton(m_window);
    m_toButton->setObjectName(QStringLiteral("alertTo"));
    connect(m_toButton, &QPushButton::clicked, this, [this] { pickTime(false); });
    hours->addWidget(m_toButton);
    hours->addStretch(1);
    windowColumn->addLayout(hours);
    auto *days = new QWidget(m_window);
    auto *dayFlow = new FlowLayout(days, 6);
    // Days run from 1 to 7, the same numbers kept in m_form.days and used by showChoices.
    for (int day = 1; day <= 7; ++day) {
        auto *chip = new ChoiceChip(kDayLetters[day - 1], QString(), days);
        chip->setObjectName(QStringLiteral("alertDay_%1").arg(day));
        connect(chip, &ChoiceChip::clicked, this, [this, day] {
            // erase returns 0 when the day was not chosen, and then it is added: with days {1, 2},
            // clicking 2 gives {1}, clicking 3 gives {1, 2, 3}.
            if (!m_form.days.erase(day)) m_form.days.insert(day);
            showChoices();
        });
        dayFlow->addWidget(chip);
        m_dayChips.append(chip);
    }
    windowColumn->addWidget(days);
    column->addWidget(m_window);

    m_save = new QPushButton(QStringLiteral("Enregistrer dans les bornes cochées"), content);
    m_save->setObjectName(QStringLiteral("alertSave"));
    m_save->setIcon(
        materialIcon(QStringLiteral("notifications_active"), appColorScheme().onPrimary, 18));
    applyFilledButtonStyle(m_save);
    // The click starts the send coroutine without waiting on it; isBusy stops a second one
    // meanwhile.
    connect(m_save, &QPushButton::clicked, this, [this] { send(true); });
    column->addWidget(m_save);

    m_off = makeKioskRedButton(QStringLiteral("alertOff"),
                               QStringLiteral("Couper les alertes des bornes cochées"),
                               QStringLiteral("notifications_off"), content);
    connect(m_off, &QPushButton::clicked, this, [this] { send(false); });
    column->addWidget(m_off, 0, Qt::AlignLeft);
    // markBusy turns both of these off while a send runs.
    setActions({m_save, m_off});

    column->addWidget(makeKioskNote(
        QStringLiteral("Aucune donnée du public n'est envoyée au site : seulement le nom de la "
                       "borne, ces réglages et l'état de sa messagerie."),
        content));
    // Draws the initial m_form, including the site name passed to the constructor, into the
    // controls just made.
    showForm(m_form);
}

KioskAlertForm LegalAlertsScreen::form() const
{
    // Starts from the chip and switch choices and overlays the texts; the null checks let this run
    // before buildForm has made the fields.
    KioskAlertForm form = m_form;
    if (m_addresses) form.addresses = m_addresses->toPlainText();
    if (m_group) form.group = m_group->text();
    return form;
}

void LegalAlertsScreen::showForm(const KioskAlertForm &form)
{
    // Needs the form to have been built: every field is used without a check.
    m_form = form;
    m_addresses->setPlainText(form.addresses);
    m_group->setText(form.group);
    m_copy->setOn(form.copy);
    m_allDay->setOn(form.allDay);
    showChoices();
}

void LegalAlertsScreen::showChoices()
{
    // Only the chip whose delay equals delayMin is selected; if no delay matches, none is.
    for (int i = 0; i < m_delayChips.size(); ++i)
        m_delayChips[i]->setSelected(KioskAlertForm::kDelays[i] == m_form.delayMin);
    for (int day = 1; day <= 7; ++day)
        m_dayChips[day - 1]->setSelected(m_form.days.contains(day));
    m_fromButton->setText(kioskClockText(m_form.from));
    m_toButton->setText(kioskClockText(m_form.to));
    // The hours and days only apply when the kiosk is not watched all day, so they are hidden
    // otherwise.
    m_window->setVisible(!m_form.allDay);
}

void LegalAlertsScreen::prefill(const KioskState &state)
{
    const auto *alerts = std::get_if<KioskAlertState>(&state);
    // Only the first kiosk reporting enabled alerts fills the form; kiosks read later, and states
    // that are not alert states or are disabled, leave it as it is.
    if (m_prefilled || !alerts || !alerts->enabled()) return;
    m_prefilled = true;
    // form() brings the texts typed so far, so prefilled works from the form as the user sees it.
    showForm(form().prefilled(*alerts));
}

QCoro::Task<> LegalAlertsScreen::pickTime(bool from)
{
    // The screen can close while the time dialog is open.
    QPointer<LegalAlertsScreen> self(this);
    QCoro::Task<std::optional<QTime>> picking =
        showTimePicker(this, from ? m_form.from : m_form.to);
    const std::optional<QTime> chosen = co_await std::move(picking);
    // A cancelled picker or a closed screen leaves the times unchanged.
    if (!stillShown(self) || !chosen) co_return;
    (from ? m_form.from : m_form.to) = *chosen;
    showChoices();
}

QCoro::Task<> LegalAlertsScreen::send(bool enabled)
{
    // Nothing happens during another send or while the players are still being read.
    if (isBusy() || !m_list) co_return;
    const QList<int> chosen = m_list->selection();
    if (chosen.isEmpty()) {
        showSnackBar(this, QStringLiteral("Cochez au moins une borne joignable."));
        co_return;
    }
    const KioskAlertForm typed = form();
    // Only enabling is checked; turning the alerts off sends the form as it stands.
    if (enabled) {
        if (const std::optional<QString> problem = typed.problem()) {
            showSnackBar(this, *problem);
            co_return;
        }
    }
    QPointer<LegalAlertsScreen> self(this);
    // Turns the list's ticks and refresh buttons and both actions off until the send is done.
    markBusy(true);
    // Taken once: what the user changes during the send goes with the next one.
    const KioskAlertSettings settings = typed.settings(enabled);
    QCoro::Task<> sending = m_list->sendInTurn(
        m_api, chosen,
        {.post =
             [settings](DeviceApi &api, const Device &device) {
                 // Every chosen kiosk receives the same settings, one after another, through the
                 // shared client.
                 return asKioskState(api.sendLegalAlertSettings(device.ip, device.port, settings));
             },
         .success = enabled ? QStringLiteral("Alertes enregistrées dans la borne")
                            : QStringLiteral("Alertes coupées")});
    co_await std::move(sending);
    // If the screen closed during the send, neither the busy state nor the list is touched again.
    if (!stillShown(self)) co_return;
    markBusy(false);
    // The kiosks pass the new setting to the site; what they report then is read a moment later.
    co_await QCoro::sleepFor(m_refreshDelay);
    if (!stillShown(self)) co_return;
    // Reads again only the kiosks just sent to, one after another.
    co_await m_list->refreshInTurn(chosen);
}

} // namespace vp
