#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"

#include "platform/clipboard.h"
#include "ui/kit/still_shown.h"

#include "app_services.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "platform/url_opener.h"
#include "services/link_flow.h"
#include "services/ms365_api.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/spinner.h"
#include "utils/lenient_json.h"
#include "utils/user_error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vp {

namespace {

const QColor kWarning(0xE6, 0x51, 0x00);

// Every argument of an awaited call is a named value: GCC 12 destroys the temporaries made inside
// a co_await expression twice.
const std::optional<Ms365Pending> noPending;

QString goneText(const Ms365Connection &organisation)
{
    return QStringLiteral("L’organisation « ") + organisation.label() +
           QStringLiteral(" » n’est plus reliée : reliez-la de nouveau.");
}

QString consentWithdrawnText(const Ms365Connection &organisation)
{
    return QStringLiteral("L’administrateur Microsoft 365 de « ") + organisation.label() +
           QStringLiteral(" » a retiré l’autorisation de Vitrel Pannex : les écrans n’ont plus "
                          "l’agenda. Reliez l’organisation de nouveau.");
}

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

// The column of one phase's display.
QVBoxLayout *columnOf(QWidget *body)
{
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QPushButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    applyTextButtonStyle(button);
    return button;
}

bool sameId(const std::optional<Ms365Connection> &a, const std::optional<Ms365Connection> &b)
{
    if (!a || !b) return !a && !b;
    return a->id == b->id;
}

} // namespace

Ms365OrganisationPicker::Options Ms365OrganisationPicker::Options::from(AppServices &services)
{
    Options options;
    options.preferences = services.preferences.get();
    options.secrets = services.secrets.get();
    options.clock = services.clock.get();
    options.browser = services.browser.get();
    options.clipboard = services.clipboard.get();
    options.makeClient = services.makerClients.ms365;
    return options;
}

Ms365OrganisationPicker::Ms365OrganisationPicker(Options options, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_inputs(std::move(inputs)),
      m_api(m_options.makeClient())
{
    setObjectName(QStringLiteral("ms365OrganisationPicker"));
    setAttribute(Qt::WA_StyledBackground);
    const ColorScheme &scheme = appColorScheme();
    setStyleSheet(
        QStringLiteral("#ms365OrganisationPicker { background: %1; border-radius: 12px; }")
            .arg(scheme.secondaryContainer.name()));

    m_layout = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    heading->addWidget(makeIconLabel(QStringLiteral("business"), 20, scheme.onSecondaryContainer));
    auto *title = new QLabel(QStringLiteral("Organisation Microsoft 365"), this);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    heading->addWidget(title, 1);
    m_layout->addLayout(heading);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("ms365Code"));
    m_code->setPlaceholderText(QStringLiteral("Code"));
    m_code->setMaxLength(7);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont codeFont = m_code->font();
    codeFont.setPointSizeF(codeFont.pointSizeF() * 1.6);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_code->setFont(codeFont);
    m_code->hide();
    connect(m_code, &QLineEdit::returnPressed, this, [this] { sendCode(); });

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Ms365OrganisationPicker::tick);

    render();
    load();
}

Ms365OrganisationPicker::~Ms365OrganisationPicker()
{
    stopPolling();
}

std::optional<std::chrono::milliseconds> Ms365OrganisationPicker::pollInterval() const
{
    if (!m_timer->isActive()) return std::nullopt;
    return std::chrono::milliseconds(m_timer->interval());
}

QList<Ms365Connection> Ms365OrganisationPicker::ready() const
{
    QList<Ms365Connection> list;
    for (const Ms365Connection &organisation : m_organisations) {
        if (!organisation.screenKey.isEmpty()) list.append(organisation);
    }
    return list;
}

std::optional<Ms365Connection> Ms365OrganisationPicker::bestFor(const QString &address) const
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || address.mid(at + 1).trimmed().isEmpty()) return std::nullopt;
    for (const Ms365Connection &organisation : ready()) {
        if (organisation.owns(address)) return organisation;
    }
    return std::nullopt;
}

std::optional<Ms365Connection> Ms365OrganisationPicker::savedWith(const QString &id) const
{
    for (const Ms365Connection &organisation : m_organisations) {
        if (organisation.id == id) return organisation;
    }
    return std::nullopt;
}

void Ms365OrganisationPicker::notify()
{
    if (m_inputs.onChanged) m_inputs.onChanged(m_chosen);
}

void Ms365OrganisationPicker::notifyAfterFrame()
{
    // The dialog hears of the choice once the panel is drawn, never while it is being built.
    QTimer::singleShot(0, this, [this] { notify(); });
}

void Ms365OrganisationPicker::report(const std::optional<QString> &unlinkedId)
{
    if (unlinkedId && m_inputs.onUnlinked) m_inputs.onUnlinked(*unlinkedId);
    notify();
}

void Ms365OrganisationPicker::setAddress(const QString &address)
{
    m_inputs.address = address;
    if (m_followAddress && m_phase == Phase::idle) {
        const std::optional<Ms365Connection> best = bestFor(address);
        if (!sameId(best, m_chosen)) {
            m_chosen = best;
            notifyAfterFrame();
        }
    }
    render();
}

QCoro::Task<> Ms365OrganisationPicker::load()
{
    QPointer<Ms365OrganisationPicker> self(this);
    Preferences &preferences = *m_options.preferences;
    SecretStore &secrets = *m_options.secrets;
    QList<Ms365Connection> organisations;
    std::optional<Ms365Pending> pending;
    try {
        organisations = co_await Ms365Api::saved(preferences, secrets);
        pending = co_await Ms365Api::pending(preferences, secrets);
    } catch (const UserError &failure) {
        if (!stillShown(self)) co_return;
        m_error = failure.message();
    }
    if (!stillShown(self)) co_return;
    m_organisations = organisations;

    if (!m_inputs.initialConnectionId) {
        m_chosen = bestFor(m_inputs.address);
        m_followAddress = true;
        notifyAfterFrame();
    } else {
        m_chosen = savedWith(*m_inputs.initialConnectionId);
        m_keptFromElsewhere = !m_chosen;
        if (m_chosen) notifyAfterFrame();
    }

    const QDateTime now = m_options.clock->now();
    const bool expired = pending && pending->started.msecsTo(now) >= m_options.linkLifetime.count();
    if (!pending || expired) {
        if (pending) {
            try {
                co_await Ms365Api::savePending(preferences, secrets, noPending);
            } catch (const UserError &) {
                // Read as expired next time too.
            }
            if (!stillShown(self)) co_return;
        }
        m_phase = Phase::idle;
        render();
    } else {
        m_pending = pending->connection;
        m_link = pending->link;
        m_started = pending->started;
        m_phase = Phase::waiting;
        render();
        startPolling();
        checkPending();
    }

    for (const Ms365Connection &organisation : std::as_const(m_organisations)) {
        if (sameId(organisation, m_chosen) || organisation.screenKey.isEmpty()) {
            refresh(organisation);
        }
    }
}

QCoro::Task<> Ms365OrganisationPicker::refresh(Ms365Connection organisation)
{
    QPointer<Ms365OrganisationPicker> self(this);
    const std::shared_ptr<Ms365Api> api = m_api;
    Preferences &preferences = *m_options.preferences;
    SecretStore &secrets = *m_options.secrets;
    const MetaResult answer = co_await api->status(organisation);
    if (!stillShown(self)) co_return;

    try {
        if (Ms365Api::isGone(answer)) {
            co_await Ms365Api::remove(preferences, secrets, organisation.id);
            QList<Ms365Connection> list = co_await Ms365Api::saved(preferences, secrets);
            if (!stillShown(self)) co_return;
            m_organisations = list;
            if (sameId(organisation, m_chosen)) {
                m_chosen = bestFor(m_inputs.address);
                m_followAddress = true;
            }
            m_error = goneText(organisation);
            render();
            report(organisation.id);
            co_return;
        }
        if (answer.status == 200 &&
            lenient::text(answer.body, "state") == QLatin1String("connected")) {
            const Ms365Connection updated = organisation.withStatus(answer.body);
            co_await Ms365Api::keep(preferences, secrets, updated);
            if (!stillShown(self)) co_return;
            for (Ms365Connection &entry : m_organisations) {
                if (entry.id == updated.id) entry = updated;
            }
            if (sameId(updated, m_chosen)) {
                m_chosen = updated;
            } else if (!m_chosen && !m_keptFromElsewhere && m_followAddress &&
                       !updated.screenKey.isEmpty() && updated.owns(m_inputs.address)) {
                m_chosen = updated;
            }
            if (lenient::boolean(answer.body, "consent") == false) {
                m_error = consentWithdrawnText(updated);
            }
            render();
            if (sameId(updated, m_chosen)) notify();
        }
    } catch (const UserError &failure) {
        if (!stillShown(self)) co_return;
        m_error = failure.message();
        render();
    }
}

QCoro::Task<> Ms365OrganisationPicker::connectNew()
{
    QPointer<Ms365OrganisationPicker> self(this);
    const std::shared_ptr<Ms365Api> api = m_api;
    m_busy = true;
    m_error.reset();
    m_hint.clear();
    render();
    const MetaResult answer = co_await api->start();
    if (!stillShown(self)) co_return;

    const std::optional<LinkStart> start = LinkFlow::acceptStart(answer.status, answer.body);
    if (!start) {
        m_busy = false;
        m_error = Ms365Api::message(answer, m_api->baseUrl());
        render();
        co_return;
    }
    const Ms365Connection pending{start->connection, start->secret};
    const QString link = *lenient::text(answer.body, "authorizeUrl");
    const QDateTime started = m_options.clock->now();
    const std::optional<Ms365Pending> record = Ms365Pending{pending, link, started};
    try {
        co_await Ms365Api::savePending(*m_options.preferences, *m_options.secrets, record);
    } catch (const UserError &failure) {
        if (!stillShown(self)) co_return;
        m_busy = false;
        m_error = failure.message();
        render();
        co_return;
    }
    if (!stillShown(self)) co_return;
    m_pending = pending;
    m_link = link;
    m_started = started;
    m_busy = false;
    m_phase = Phase::waiting;
    m_backFromCode = false;
    m_linkCopied = false;
    render();
    startPolling();
    openLink();
}

void Ms365OrganisationPicker::openLink()
{
    // The link comes back from the store, where anything may have been written since it was
    // received: it is opened only while it is still an https address.
    const QUrl url(m_link, QUrl::StrictMode);
    const bool opened = m_link.startsWith(QLatin1String("https://")) && url.isValid() &&
                        !url.host().isEmpty() && m_options.browser->open(url);
    if (!opened) {
        m_error = QStringLiteral(
            "Impossible d’ouvrir le navigateur : copiez le lien et ouvrez-le vous-même.");
        render();
    }
}

void Ms365OrganisationPicker::copyLink()
{
    if (m_options.clipboard) m_options.clipboard->setText(m_link);
    m_linkCopied = true;
    render();
}

void Ms365OrganisationPicker::startPolling()
{
    m_timer->stop();
    const QDateTime now = m_options.clock->now();
    const QDateTime started = m_started.value_or(now);
    m_fastTimer = started.msecsTo(now) < m_options.fastWindow.count();
    m_timer->start(m_fastTimer ? m_options.fastPoll : m_options.slowPoll);
}

void Ms365OrganisationPicker::stopPolling()
{
    if (m_timer) m_timer->stop();
}

void Ms365OrganisationPicker::tick()
{
    if (m_fastTimer) {
        const QDateTime now = m_options.clock->now();
        if (m_started.value_or(now).msecsTo(now) >= m_options.fastWindow.count()) {
            startPolling();
            return;
        }
    }
    checkPending();
}

QCoro::Task<> Ms365OrganisationPicker::checkPending()
{
    if (!m_pending || m_pollRunning || m_phase != Phase::waiting) co_return;
    QPointer<Ms365OrganisationPicker> self(this);
    const std::shared_ptr<Ms365Api> api = m_api;
    const QDateTime now = m_options.clock->now();
    if (m_started && m_started->msecsTo(now) > m_options.linkLifetime.count()) {
        cancelWaiting(QStringLiteral("Lien de connexion expiré (48 heures) : recommencez."));
        co_return;
    }
    const Ms365Connection pending = *m_pending;
    m_pollRunning = true;
    const MetaResult answer = co_await api->status(pending);
    if (!stillShown(self)) co_return;
    m_pollRunning = false;
    if (m_phase != Phase::waiting) co_return;

    const QString state = lenient::text(answer.body, "state").value_or(QString());
    const bool ok = answer.status == 200;
    if (ok && state == QLatin1String("confirm") && !m_backFromCode) {
        stopPolling();
        m_phase = Phase::confirm;
        m_error.reset();
        m_hint.clear();
        render();
        m_code->setFocus();
    } else if (ok && state == QLatin1String("connected")) {
        stopPolling();
        finish(pending.withStatus(answer.body));
    } else if (ok && state == QLatin1String("not_admin")) {
        m_hint =
            QStringLiteral("Ce compte n’est pas administrateur Microsoft 365. Copiez le lien et "
                           "envoyez-le à votre service informatique : il vous donnera le code "
                           "affiché à la fin.");
        render();
    } else if (ok && state == QLatin1String("denied")) {
        m_hint = QStringLiteral(
            "Autorisation refusée dans Microsoft 365. Rouvrez le lien pour recommencer.");
        render();
    } else if (Ms365Api::isGone(answer)) {
        cancelWaiting(QStringLiteral("La connexion n’a pas abouti : recommencez."));
    }
}

QCoro::Task<> Ms365OrganisationPicker::sendCode()
{
    if (!m_pending || m_busy) co_return;
    QPointer<Ms365OrganisationPicker> self(this);
    const std::shared_ptr<Ms365Api> api = m_api;
    // The store outlives the panel: what was confirmed is kept even when the panel closes
    // meanwhile.
    Preferences &preferences = *m_options.preferences;
    SecretStore &secrets = *m_options.secrets;
    const std::optional<QString> digits = LinkFlow::codeDigits(m_code->text());
    if (!digits) {
        m_error = QStringLiteral("Le code a 6 chiffres.");
        render();
        co_return;
    }
    const Ms365Connection pending = *m_pending;
    m_busy = true;
    m_error.reset();
    render();
    const MetaResult answer = co_await api->confirm(pending, *digits);
    if (!stillShown(self)) co_return;

    if (answer.status == 200) {
        const MetaResult status = co_await api->status(pending);
        if (!stillShown(self)) co_return;
        if (status.status == 200) {
            const Ms365Connection linked = pending.withStatus(status.body);
            if (!linked.screenKey.isEmpty()) {
                co_await finish(linked);
                co_return;
            }
        }
        m_busy = false;
        m_error = QStringLiteral("Organisation reliée, mais le site n’a pas répondu : fermez et "
                                 "rouvrez cette fenêtre.");
        render();
        // Kept without its screen key, the organisation is refreshed at the next opening.
        try {
            QCoro::Task<> kept = Ms365Api::keep(preferences, secrets, pending);
            co_await std::move(kept);
            QCoro::Task<> dropped = Ms365Api::savePending(preferences, secrets, noPending);
            co_await std::move(dropped);
        } catch (const UserError &failure) {
            if (!stillShown(self)) co_return;
            m_error = failure.message();
            render();
        }
        co_return;
    }
    if (Ms365Api::isGone(answer)) {
        m_busy = false;
        cancelWaiting(QStringLiteral("Trop d’essais : recommencez la connexion."));
        co_return;
    }
    m_busy = false;
    m_error = Ms365Api::message(answer, m_api->baseUrl());
    render();
}

QCoro::Task<> Ms365OrganisationPicker::finish(Ms365Connection organisation)
{
    QPointer<Ms365OrganisationPicker> self(this);
    Preferences &preferences = *m_options.preferences;
    SecretStore &secrets = *m_options.secrets;
    QList<Ms365Connection> list;
    std::optional<QString> failure;
    try {
        co_await Ms365Api::keep(preferences, secrets, organisation);
        co_await Ms365Api::savePending(preferences, secrets, noPending);
        list = co_await Ms365Api::saved(preferences, secrets);
    } catch (const UserError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return;
    if (failure) {
        // Still pending: the next opening checks the link again.
        m_busy = false;
        m_error = failure;
        render();
        co_return;
    }
    m_code->clear();
    m_busy = false;
    m_organisations = list;
    m_chosen = savedWith(organisation.id).value_or(organisation);
    m_keptFromElsewhere = false;
    m_followAddress = false;
    m_pending.reset();
    m_phase = Phase::idle;
    m_error.reset();
    m_hint.clear();
    render();
    notify();
}

void Ms365OrganisationPicker::cancelWaiting(const std::optional<QString> &text)
{
    stopPolling();
    if (m_pending) {
        // Not awaited: the service forgets the attempt on its own in time anyway.
        [](std::shared_ptr<Ms365Api> api, Ms365Connection pending) -> QCoro::Task<> {
            co_await api->disconnect(std::move(pending));
        }(m_api, *m_pending);
    }
    m_pending.reset();
    [](Preferences &preferences, SecretStore &secrets) -> QCoro::Task<> {
        try {
            co_await Ms365Api::savePending(preferences, secrets, noPending);
        } catch (const UserError &) {
            // An old record is dropped at a later opening.
        }
    }(*m_options.preferences, *m_options.secrets);
    m_code->clear();
    m_busy = false;
    m_phase = Phase::idle;
    m_error = text;
    m_hint.clear();
    render();
}

QCoro::Task<> Ms365OrganisationPicker::unlink()
{
    if (!m_chosen) co_return;
    QPointer<Ms365OrganisationPicker> self(this);
    const std::shared_ptr<Ms365Api> api = m_api;
    Preferences &preferences = *m_options.preferences;
    SecretStore &secrets = *m_options.secrets;
    const Ms365Connection organisation = *m_chosen;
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

    m_busy = true;
    render();
    const MetaResult answer = co_await api->disconnect(organisation);
    if (!stillShown(self)) co_return;
    if (answer.status == 0) {
        m_busy = false;
        m_error = QStringLiteral(
            "Pas de connexion Internet : l’organisation n’a pas pu être déliée. Réessayez.");
        render();
        co_return;
    }
    QList<Ms365Connection> list;
    try {
        QCoro::Task<> removed = Ms365Api::remove(preferences, secrets, organisation.id);
        co_await std::move(removed);
        // The organisation is unlinked either way; only an open panel needs the new list.
        if (!stillShown(self)) co_return;
        QCoro::Task<QList<Ms365Connection>> reread = Ms365Api::saved(preferences, secrets);
        list = co_await std::move(reread);
    } catch (const UserError &failure) {
        if (!stillShown(self)) co_return;
        m_busy = false;
        m_error = failure.message();
        render();
        co_return;
    }
    if (!stillShown(self)) co_return;
    m_busy = false;
    m_organisations = list;
    m_chosen = bestFor(m_inputs.address);
    m_followAddress = true;
    m_keptFromElsewhere = false;
    m_error.reset();
    render();
    report(organisation.id);
}

void Ms365OrganisationPicker::choose(const QString &id)
{
    const std::optional<Ms365Connection> picked = savedWith(id);
    if (!picked) return;
    m_chosen = picked;
    m_keptFromElsewhere = false;
    m_followAddress = false;
    render();
    notify();
}

void Ms365OrganisationPicker::render()
{
    // The code field outlives the redraws so that what was typed and the focus stay.
    m_code->hide();
    m_code->setParent(this);
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    switch (m_phase) {
    case Phase::loading: {
        m_body = new QWidget(this);
        columnOf(m_body)->addWidget(new Spinner(24, 3, appColorScheme().primary, m_body), 0,
                                    Qt::AlignLeft);
        break;
    }
    case Phase::idle:
        m_body = renderIdle();
        break;
    case Phase::waiting:
        m_body = renderWaiting();
        break;
    case Phase::confirm:
        m_body = renderConfirm();
        break;
    }
    auto *layout = qobject_cast<QVBoxLayout *>(m_body->layout());
    if (m_error && layout) {
        QLabel *error = textLabel(*m_error, m_body, appColorScheme().error);
        error->setObjectName(QStringLiteral("ms365Error"));
        layout->addWidget(error);
    }
    m_layout->addWidget(m_body);
    // Shown now rather than from the event loop, so that what the panel says is there at once.
    m_body->show();
    emit redrawn();
}

QWidget *Ms365OrganisationPicker::renderIdle()
{
    auto *body = new QWidget(this);
    QVBoxLayout *layout = columnOf(body);
    const QList<Ms365Connection> readyList = ready();
    const bool fromElsewhere = m_keptFromElsewhere && !m_chosen;

    if (fromElsewhere) {
        layout->addWidget(textLabel(
            QStringLiteral("Organisation reliée depuis un autre appareil : gardée telle quelle."),
            body, {}, true));
    }
    if (!(fromElsewhere && readyList.isEmpty())) {
        if (readyList.size() == 1 && sameId(readyList.first(), m_chosen)) {
            QLabel *line = textLabel(QStringLiteral("✔ ") + m_chosen->label(), body);
            line->setObjectName(QStringLiteral("ms365Chosen"));
            layout->addWidget(line);
        } else if (!readyList.isEmpty()) {
            auto *list = new QComboBox(body);
            list->setObjectName(QStringLiteral("ms365Organisations"));
            list->setPlaceholderText(m_keptFromElsewhere
                                         ? QStringLiteral("Ou choisir une organisation reliée ici")
                                         : QStringLiteral("Choisir l’organisation"));
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            for (const Ms365Connection &organisation : readyList) {
                list->addItem(organisation.label(), organisation.id);
            }
            list->setCurrentIndex(m_chosen ? list->findData(m_chosen->id) : -1);
            list->setEnabled(!m_busy);
            connect(list, &QComboBox::activated, this,
                    [this, list](int index) { choose(list->itemData(index).toString()); });
            layout->addWidget(list);
        } else {
            layout->addWidget(textLabel(
                QStringLiteral("Une seule fois par organisation : l’administrateur Microsoft 365 "
                               "du client relie Vitrel Pannex (connexion avec son compte "
                               "professionnel, puis « Accepter »). Le site ") +
                    MakerServiceHttp::hostName(m_api->baseUrl()) +
                    QStringLiteral(" garde cette connexion ; aucun mot de passe n’est demandé "
                                   "ici."),
                body, {}, true));
        }
    }
    if (m_chosen && m_inputs.address.contains(QLatin1Char('@')) &&
        !m_chosen->owns(m_inputs.address) && !m_chosen->domains.isEmpty()) {
        QLabel *warning = textLabel(
            QStringLiteral(
                "Attention : l’adresse n’est pas dans un domaine de cette organisation (") +
                m_chosen->domains.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(")."),
            body, kWarning);
        warning->setObjectName(QStringLiteral("ms365DomainWarning"));
        layout->addWidget(warning);
    }

    auto *buttons = new QHBoxLayout;
    if (!readyList.isEmpty() || fromElsewhere) {
        QPushButton *link =
            textButton(fromElsewhere ? QStringLiteral("Relier ici")
                                     : QStringLiteral("Relier une autre organisation"),
                       body);
        link->setEnabled(!m_busy);
        connect(link, &QPushButton::clicked, this, [this] { connectNew(); });
        buttons->addWidget(link);
    } else if (m_busy) {
        buttons->addWidget(new Spinner(18, 2, appColorScheme().primary, body));
    } else {
        auto *link = new QPushButton(QStringLiteral("Relier Microsoft 365"), body);
        link->setIcon(materialIcon(QStringLiteral("link"), appColorScheme().onPrimary, 18));
        applyFilledButtonStyle(link);
        connect(link, &QPushButton::clicked, this, [this] { connectNew(); });
        buttons->addWidget(link);
    }
    if (m_chosen) {
        QPushButton *unlinkButton = textButton(QStringLiteral("Délier"), body);
        unlinkButton->setEnabled(!m_busy);
        connect(unlinkButton, &QPushButton::clicked, this, [this] { unlink(); });
        buttons->addWidget(unlinkButton);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

QWidget *Ms365OrganisationPicker::renderWaiting()
{
    auto *body = new QWidget(this);
    QVBoxLayout *layout = columnOf(body);
    auto *row = new QHBoxLayout;
    row->addWidget(new Spinner(16, 2, appColorScheme().primary, body));
    row->addWidget(textLabel(QStringLiteral("Terminez dans le navigateur, avec un compte "
                                            "administrateur Microsoft 365, puis revenez ici."),
                             body),
                   1);
    layout->addLayout(row);
    if (!m_hint.isEmpty()) {
        QLabel *hint = textLabel(m_hint, body, kWarning);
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
    auto *copy = textButton(
        m_linkCopied ? QStringLiteral("Lien copié") : QStringLiteral("Copier le lien"), body);
    copy->setIcon(materialIcon(
        m_linkCopied ? QStringLiteral("check") : QStringLiteral("content_copy"), iconColor, 18));
    connect(copy, &QPushButton::clicked, this, [this] { copyLink(); });
    auto *reopen = textButton(QStringLiteral("Rouvrir le lien"), body);
    connect(reopen, &QPushButton::clicked, this, [this] { openLink(); });
    auto *haveCode = textButton(QStringLiteral("J’ai le code"), body);
    connect(haveCode, &QPushButton::clicked, this, [this] {
        m_phase = Phase::confirm;
        m_backFromCode = false;
        render();
        m_code->setFocus();
    });
    auto *cancel = textButton(QStringLiteral("Annuler"), body);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelWaiting(std::nullopt); });
    for (QPushButton *button : {copy, reopen, haveCode, cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

QWidget *Ms365OrganisationPicker::renderConfirm()
{
    auto *body = new QWidget(this);
    QVBoxLayout *layout = columnOf(body);
    layout->addWidget(textLabel(
        QStringLiteral("Dernière étape : tapez le code à 6 chiffres affiché dans le navigateur."),
        body));
    m_code->setParent(body);
    m_code->setEnabled(!m_busy);
    m_code->show();
    layout->addWidget(m_code);

    auto *buttons = new QHBoxLayout;
    auto *back = textButton(QStringLiteral("Retour"), body);
    back->setEnabled(!m_busy);
    connect(back, &QPushButton::clicked, this, [this] {
        m_phase = Phase::waiting;
        m_backFromCode = true;
        render();
        startPolling();
    });
    auto *validate = new QPushButton(QStringLiteral("Valider"), body);
    applyFilledButtonStyle(validate);
    validate->setEnabled(!m_busy);
    connect(validate, &QPushButton::clicked, this, [this] { sendCode(); });
    buttons->addWidget(back);
    buttons->addWidget(validate);
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

} // namespace vp
