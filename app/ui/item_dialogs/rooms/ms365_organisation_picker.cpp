/*
 * Shows and changes which linked Microsoft 365 organisation serves a room, inside a LinkPanel
 * frame. An Ms365Linking child holds all the state. Each of its changed signals calls render(),
 * which hands the phase and error to showPhase. The body overrides below build fresh widgets from
 * the linking's current state. Buttons and the code field call back into the linking. Its choice
 * and unlink signals are passed to the dialog through the Inputs callbacks. Unlinking waits for a
 * confirmation before the linking acts.
 */
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"

#include "app_services.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Colour of the domain warning and of the linking's hint.
const QColor kWarning(0xE6, 0x51, 0x00);

// Plain text keeps organisation labels and the hint from being read as rich text. A style sheet is
// set only when a valid colour or the small size is asked for; otherwise the label keeps the
// theme's look.
QLabel *textLabel(const QString &text, QWidget *parent, const QColor &color = {},
                  bool small = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QString style;
    if (color.isValid()) style += QStringLiteral("color: %1;").arg(color.name());
    if (small) style += QStringLiteral("font-size: 12px;");
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

} // namespace

// Points into the program's services. stillWanted is not set here; the constructor adds it.
Ms365OrganisationPicker::Options Ms365OrganisationPicker::optionsFrom(AppServices &services)
{
    Options options;
    options.store = &services.connectionStore;
    options.clock = services.clock.get();
    options.browser = services.browser.get();
    options.clipboard = services.clipboard.get();
    options.makeClient = services.makerClients.ms365;
    return options;
}

Ms365OrganisationPicker::Ms365OrganisationPicker(Options options, Inputs inputs, QWidget *parent)
    : LinkPanel(
          QStringLiteral("ms365OrganisationPicker"), QStringLiteral("ms365"),
          appColorScheme().secondaryContainer,
          makeIconLabel(QStringLiteral("business"), 20, appColorScheme().onSecondaryContainer),
          QStringLiteral("Organisation Microsoft 365"), parent),
      m_inputs(std::move(inputs))
{
    // A panel closed but not yet deleted takes no more answers: nothing is redrawn or reported
    // behind the window, as for the program's other screens.
    options.stillWanted = [this] { return stillShown(this); };
    // The linking is a child of the panel and starts from the organisation the item names and from
    // the typed address.
    m_linking =
        new Ms365Linking(std::move(options), m_inputs.initialConnectionId, m_inputs.address, this);
    // Enter sends the code, and does not save the dialog around the panel.
    codeField()->setProperty("ownEnter", true);
    // Enter sends the typed code exactly as the validate button in confirmBody does.
    connect(codeField(), &QLineEdit::returnPressed, this,
            [this] { m_linking->sendCode(codeField()->text()); });
    connect(m_linking, &Ms365Linking::changed, this, &Ms365OrganisationPicker::render);
    // Both callbacks are checked before use; onUnlinked defaults to empty.
    connect(m_linking, &Ms365Linking::chosenChanged, this,
            [this](const std::optional<Ms365Connection> &chosen) {
                if (m_inputs.onChanged) m_inputs.onChanged(chosen);
            });
    connect(m_linking, &Ms365Linking::unlinked, this, [this](const QString &id) {
        if (m_inputs.onUnlinked) m_inputs.onUnlinked(id);
    });
    // The first render runs once the connections exist, so later redraws come only from changed.
    render();
}

Ms365OrganisationPicker::~Ms365OrganisationPicker() = default;

void Ms365OrganisationPicker::setAddress(const QString &address)
{
    m_linking->setAddress(address);
}

// The organisation is copied before the await because the choice may change while the confirmation
// is open. The QPointer and stillShown then check that the panel still exists and is shown before
// unlinking.
QCoro::Task<> Ms365OrganisationPicker::unlink()
{
    // With nothing chosen there is nothing to unlink, and no question is asked.
    if (!m_linking->chosen()) co_return;
    QPointer<Ms365OrganisationPicker> self(this);
    const Ms365Connection organisation = *m_linking->chosen();
    const QString title = QStringLiteral("Délier cette organisation ?");
    const QString text =
        QStringLiteral("Les écrans qui affichent un agenda de « ") + organisation.label() +
        QStringLiteral(" » ne l’afficheront plus, même après l’avoir reliée de nouveau : il faudra "
                       "rouvrir ces éléments et renvoyer leurs programmes. L’autorisation reste "
                       "dans Microsoft 365 : l’administrateur peut retirer l’application « Vitrel "
                       "Pannex » dans Microsoft Entra (Applications d’entreprise).");
    const QString confirmLabel = QStringLiteral("Délier");
    const bool confirmed = co_await askConfirmation(this, title, text, confirmLabel);
    if (!stillShown(self) || !confirmed) co_return;
    m_linking->unlink(organisation);
}

// entered is true only on the first render of a new phase. The code field is cleared only when
// entering a resting phase, and it takes focus only on entering confirm, so redraws within the
// same phase keep the typing.
void Ms365OrganisationPicker::render()
{
    const Phase phase = m_linking->phase();
    const bool entered = phase != shownPhase();
    // The code field outlives the redraws so that what was typed and the focus stay, until the
    // wait is over.
    if (entered && m_linking->resting()) codeField()->clear();
    showPhase(phase, m_linking->error());
    if (entered && phase == Phase::confirm) codeField()->setFocus();
}

QWidget *Ms365OrganisationPicker::idleBody()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    const std::optional<Ms365Connection> &chosen = m_linking->chosen();
    const QString &address = m_linking->address();
    const bool busy = m_linking->busy();
    const QList<Ms365Connection> readyList = m_linking->ready();
    // The organisation was kept from another device and nothing has been chosen here.
    const bool fromElsewhere = m_linking->keptFromElsewhere() && !chosen;

    if (fromElsewhere) {
        layout->addWidget(textLabel(
            QStringLiteral("Organisation reliée depuis un autre appareil : gardée telle quelle."),
            body, {}, true));
    }
    // When the organisation is kept from elsewhere and none is linked here, only the note above is
    // shown.
    if (!(fromElsewhere && readyList.isEmpty())) {
        // A single linked organisation that is already chosen shows as a ticked line instead of a
        // one-entry list.
        if (readyList.size() == 1 && chosen && readyList.first().id == chosen->id) {
            QLabel *line = textLabel(QStringLiteral("✔ ") + chosen->label(), body);
            line->setObjectName(QStringLiteral("ms365Chosen"));
            layout->addWidget(line);
        } else if (!readyList.isEmpty()) {
            auto *list = new QComboBox(body);
            list->setObjectName(QStringLiteral("ms365Organisations"));
            list->setPlaceholderText(m_linking->keptFromElsewhere()
                                         ? QStringLiteral("Ou choisir une organisation reliée ici")
                                         : QStringLiteral("Choisir l’organisation"));
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            for (const Ms365Connection &organisation : readyList) {
                list->addItem(organisation.label(), organisation.id);
            }
            // findData gives -1 when the chosen id is not in the list, so the placeholder shows,
            // as it does when nothing is chosen.
            list->setCurrentIndex(chosen ? list->findData(chosen->id) : -1);
            list->setEnabled(!busy);
            // activated fires only on a user choice, so the setCurrentIndex above does not call
            // choose().
            connect(list, &QComboBox::activated, this, [this, list](int index) {
                m_linking->choose(list->itemData(index).toString());
            });
            layout->addWidget(list);
        } else {
            // Nothing is linked yet, so the panel explains the one-time consent by the
            // administrator.
            layout->addWidget(textLabel(
                QStringLiteral("Une seule fois par organisation : l’administrateur Microsoft 365 "
                               "du client relie Vitrel Pannex (connexion avec son compte "
                               "professionnel, puis « Accepter »). Le site ") +
                    m_linking->serviceHost() +
                    QStringLiteral(" garde cette connexion ; aucun mot de passe n’est demandé "
                                   "ici."),
                body, {}, true));
        }
    }
    // Warns only when the address has an '@', the chosen organisation lists domains, and it does
    // not own the address. At most three domains are named: with a.fr, b.fr, c.fr and d.fr, the
    // warning shows "a.fr, b.fr, c.fr".
    if (chosen && address.contains(QLatin1Char('@')) && !chosen->owns(address) &&
        !chosen->domains.isEmpty()) {
        QLabel *warning = textLabel(
            QStringLiteral(
                "Attention : l’adresse n’est pas dans un domaine de cette organisation (") +
                chosen->domains.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(")."),
            body, kWarning);
        warning->setObjectName(QStringLiteral("ms365DomainWarning"));
        layout->addWidget(warning);
    }

    auto *buttons = new QHBoxLayout;
    // A plain text button when something can already be chosen or was kept from elsewhere. A
    // spinner while busy with nothing linked. Otherwise the filled main button.
    if (!readyList.isEmpty() || fromElsewhere) {
        QPushButton *link =
            textButton(fromElsewhere ? QStringLiteral("Relier ici")
                                     : QStringLiteral("Relier une autre organisation"),
                       body);
        link->setEnabled(!busy);
        connect(link, &QPushButton::clicked, this, [this] { m_linking->connectAccount(); });
        buttons->addWidget(link);
    } else if (busy) {
        buttons->addWidget(new Spinner(18, 2, appColorScheme().primary, body));
    } else {
        auto *link = new QPushButton(QStringLiteral("Relier Microsoft 365"), body);
        link->setIcon(materialIcon(QStringLiteral("link"), appColorScheme().onPrimary, 18));
        applyFilledButtonStyle(link);
        connect(link, &QPushButton::clicked, this, [this] { m_linking->connectAccount(); });
        buttons->addWidget(link);
    }
    if (chosen) {
        QPushButton *unlinkButton = textButton(QStringLiteral("Délier"), body);
        unlinkButton->setEnabled(!busy);
        // The unlink task is started and not awaited; it guards its own lifetime after the
        // confirmation.
        connect(unlinkButton, &QPushButton::clicked, this, [this] { unlink(); });
        buttons->addWidget(unlinkButton);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

QWidget *Ms365OrganisationPicker::waitingBody()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    addWaitingLine(layout, body,
                   QStringLiteral("Terminez dans le navigateur, avec un compte administrateur "
                                  "Microsoft 365, puis revenez ici."));
    // The hint line appears only when the linking has one.
    if (!m_linking->hint().isEmpty()) {
        QLabel *hint = textLabel(m_linking->hint(), body, kWarning);
        hint->setObjectName(QStringLiteral("ms365Hint"));
        layout->addWidget(hint);
    }
    layout->addWidget(textLabel(
        QStringLiteral("Vous n’êtes pas administrateur ? « Copier le lien » et envoyez-le à votre "
                       "service informatique : il vous donnera le code affiché à la fin (lien "
                       "valable 48 heures)."),
        body, {}, true));

    auto *buttons = new QHBoxLayout;
    const QColor iconColor = appColorScheme().primary;
    // The label and icon follow linkCopied, and are redrawn on the linking's next changed.
    auto *copy = textButton(m_linking->linkCopied() ? QStringLiteral("Lien copié")
                                                    : QStringLiteral("Copier le lien"),
                            body);
    copy->setIcon(materialIcon(m_linking->linkCopied() ? QStringLiteral("check")
                                                       : QStringLiteral("content_copy"),
                               iconColor, 18));
    connect(copy, &QPushButton::clicked, this, [this] { m_linking->copyLink(); });
    auto *reopen = textButton(QStringLiteral("Rouvrir le lien"), body);
    connect(reopen, &QPushButton::clicked, this, [this] { m_linking->openLink(); });
    auto *haveCode = textButton(QStringLiteral("J’ai le code"), body);
    connect(haveCode, &QPushButton::clicked, this, [this] { m_linking->askForCode(); });
    auto *cancel = textButton(QStringLiteral("Annuler"), body);
    connect(cancel, &QPushButton::clicked, this, [this] { m_linking->cancelWaiting(); });
    for (QPushButton *button : {copy, reopen, haveCode, cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

// codeStepBody supplies the code step and its validate button. Return and validate are disabled
// while busy, and validate sends the same text as Enter.
QWidget *Ms365OrganisationPicker::confirmBody()
{
    const bool busy = m_linking->busy();
    QHBoxLayout *buttons = nullptr;
    QPushButton *validate = nullptr;
    QWidget *body = codeStepBody(busy, buttons, validate);
    auto *back = textButton(QStringLiteral("Retour"), body);
    back->setEnabled(!busy);
    connect(back, &QPushButton::clicked, this, [this] { m_linking->backFromCode(); });
    connect(validate, &QPushButton::clicked, this,
            [this] { m_linking->sendCode(codeField()->text()); });
    buttons->addWidget(back);
    buttons->addWidget(validate);
    buttons->addStretch();
    return body;
}

} // namespace vp
