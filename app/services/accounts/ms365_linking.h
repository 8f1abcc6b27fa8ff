#pragma once

#include "models/accounts/ms365_connection.h"
#include "services/accounts/account_linking.h"
#include "services/accounts/maker_clients.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vp {

class Clipboard;
class Ms365Api;
class UrlOpener;
class Clock;
class ConnectionStore;

// Which linked Microsoft 365 organisation serves a room's calendar, and the linking behind it (the
// frame of AccountLinking, linked() while any organisation is):
// the ready organisation whose mail domain matches the room's address is chosen unless the user
// picks another; a new organisation is linked with the administrator's consent in the browser,
// a wait that asks the maker's service, then a 6-digit code; one is unlinked on request; the
// links are refreshed at opening. Organisations and the link under way are kept in the
// ConnectionStore, so a link started in one dialog is waited for again in the next.
//
// Every change of what it holds is told by changed(); the choice, once the owner has had a
// chance to show it, by chosenChanged(). Nothing it starts touches it once it is gone or its owner
// no longer wants it, but what it has begun to store is stored to the end.
class Ms365Linking : public AccountLinking
{
    Q_OBJECT

  public:
    // What the linking uses of the program. The pacing is shortened by tests.
    struct Options
    {
        ConnectionStore *store = nullptr;
        const Clock *clock = nullptr;
        UrlOpener *browser = nullptr;
        Clipboard *clipboard = nullptr;
        // Its own client of the maker's web service.
        MakerClients::Make<Ms365Api> makeClient = {};
        // Whether the owner still wants what an answer brings: once it says no, a call that ends
        // changes nothing more and tells nothing, as if the linking were gone (a panel closed but
        // not yet deleted). None: for as long as the linking lives.
        std::function<bool()> stillWanted = {};
        std::chrono::milliseconds fastPoll{std::chrono::seconds(4)};
        std::chrono::milliseconds slowPoll{std::chrono::seconds(30)};
        // How long after the start of a link the fast poll lasts.
        std::chrono::milliseconds fastWindow{std::chrono::seconds(600)};
        // How long a consent link stays valid.
        std::chrono::milliseconds linkLifetime{std::chrono::hours(48)};
    };

    // Starts reading the store. `initialConnectionId` is the organisation the edited item names
    // (none for a new item: the choice then follows the address); `address` the room's address.
    Ms365Linking(Options options, std::optional<QString> initialConnectionId, QString address,
                 QObject *parent = nullptr);
    ~Ms365Linking() override;

    bool linked() const override { return !m_organisations.isEmpty(); }
    const QList<Ms365Connection> &organisations() const { return m_organisations; }
    // The organisations that can serve a calendar (their screen key is known), in their order.
    QList<Ms365Connection> ready() const;
    const std::optional<Ms365Connection> &chosen() const { return m_chosen; }
    // The item names an organisation that is not linked on this computer, and nothing else was
    // chosen since.
    bool keptFromElsewhere() const { return m_keptFromElsewhere; }
    const QString &address() const { return m_address; }
    // What the service said of the consent while waiting, if anything.
    const QString &hint() const { return m_hint; }
    bool linkCopied() const { return m_linkCopied; }

    // The room's address as now typed; an automatic choice follows it while nothing else is
    // under way.
    void setAddress(const QString &address);
    // Picks one of the ready organisations.
    void choose(const QString &id);
    // Starts linking a new organisation and opens its consent link.
    QCoro::Task<> connectAccount() override;
    // The consent link of the wait, in the browser or to the clipboard.
    void openLink();
    void copyLink();
    // From the wait to the code step ("J'ai le code"), and back ("Retour"): once back, a
    // "confirm" answer no longer leads to the code step by itself.
    void askForCode();
    void backFromCode();
    QCoro::Task<> sendCode(QString typed) override;
    // Gives up the link under way at once, `text` shown.
    QCoro::Task<> cancelWaiting(std::optional<QString> text = std::nullopt) override;
    // Unlinks `organisation` (the one chosen when the user asked).
    QCoro::Task<> unlink(Ms365Connection organisation);
    // Unlinks the chosen organisation.
    QCoro::Task<> disconnect() override;

  signals:
    void changed();
    void chosenChanged(std::optional<Ms365Connection> chosen);
    // Before the chosenChanged() of the same change.
    void unlinked(QString id);

  private:
    Ms365Linking(std::shared_ptr<Ms365Api> client, const Options &options,
                 std::optional<QString> initialConnectionId, QString address, QObject *parent);

    std::optional<Ms365Connection> bestFor(const QString &address) const;
    std::optional<Ms365Connection> savedWith(const QString &id) const;
    void notify();
    void notifyLater();
    void report(const std::optional<QString> &unlinkedId);

    QCoro::Task<> load(std::optional<QString> initialConnectionId);
    QCoro::Task<> refresh(Ms365Connection organisation);
    // No link is under way: connected while an organisation is.
    void rest();
    void setOrganisations(QList<Ms365Connection> organisations);
    void startPolling();
    void tick() override;
    QCoro::Task<> checkPending();
    QCoro::Task<> finish(Ms365Connection organisation);
    void endWaiting(const std::optional<QString> &text);

    Options m_options;
    std::shared_ptr<Ms365Api> m_client;
    QString m_address;

    QList<Ms365Connection> m_organisations;
    std::optional<Ms365Connection> m_chosen;
    bool m_keptFromElsewhere = false;
    bool m_followAddress = false;
    QString m_link;
    QString m_hint;
    bool m_backFromCode = false;
    bool m_linkCopied = false;
    bool m_fastTimer = false;
};

} // namespace vp
