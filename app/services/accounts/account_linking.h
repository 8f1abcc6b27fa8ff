#pragma once

#include "services/accounts/account_api.h"
#include "services/accounts/maker_clients.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

namespace vp {

class Clock;
class ConnectionStore;
class UrlOpener;

// What the answer to a "start" call hands over: the new connection's identifier and secret, and
// the address where the user grants access in the browser, as given and as read.
struct LinkStart
{
    QString connection;
    QString secret;
    QString address;
    QUrl authorizeUrl;
};

// The link of an account of a linked service (Facebook and Instagram, TikTok, Canva, Microsoft
// 365) through the maker's web service, from a start in the browser to its removal: the phase,
// the line that tells a failure, the busy flag of a request the user started, the link waiting
// in the browser and its poll, and the steps every service takes alike (the start, a poll of the
// waiting link, the 6-digit code). Each service gives what is its own: SingleAccountLinking for
// those that link one account, Ms365Linking for the organisations. Each screen runs its own;
// nothing of one is seen by another, only the records they store.
//
// Every change of what it holds is told by changed(). Once the owner no longer wants it (or it is
// gone), an answer that comes changes nothing more, but what was being stored is stored.
class AccountLinking : public QObject
{
    Q_OBJECT

  public:
    // Loading the records; then no link under way, with no account linked or with one (or more);
    // waiting for the browser; at the code step.
    enum class Phase { loading, disconnected, waiting, confirm, connected };

    // How often a pending link is asked about, and how long the wait lasts, unless the service
    // says otherwise.
    static constexpr std::chrono::seconds defaultPoll{3};
    static constexpr std::chrono::minutes defaultWaitLimit{30};

    // What a link uses of the program. The pacing is shortened by tests.
    struct Options
    {
        ConnectionStore *store = nullptr;
        // The start of a wait, and how long it has lasted.
        const Clock *clock = nullptr;
        UrlOpener *browser = nullptr;
        // Each link makes its own client of the maker's web service from here.
        MakerClients clients = {};
        // Whether the owner still wants what an answer brings (a card closed but not yet
        // deleted does not). None: for as long as the linking lives.
        std::function<bool()> stillWanted = {};
        std::chrono::milliseconds pollInterval{defaultPoll};
        std::chrono::milliseconds waitLimit{defaultWaitLimit};
    };

    ~AccountLinking() override;

    Phase phase() const { return m_phase; }
    // No link is under way: disconnected or connected.
    bool resting() const { return m_phase == Phase::disconnected || m_phase == Phase::connected; }
    const std::optional<QString> &error() const { return m_error; }
    bool busy() const { return m_busy; }
    // The period of the running poll, if any.
    std::optional<std::chrono::milliseconds> pollInterval() const;
    // Whether an account is linked.
    virtual bool linked() const = 0;
    // The host name of the maker's service, as the texts name it.
    QString serviceHost() const;

    // Starts a link and opens its page in the browser.
    virtual QCoro::Task<> connectAccount() = 0;
    // Sends what the user typed, when it holds a 6-digit code.
    virtual QCoro::Task<> sendCode(QString typed) = 0;
    // Gives up the link under way, telling the service without waiting; `text` is shown.
    virtual QCoro::Task<> cancelWaiting(std::optional<QString> text = std::nullopt) = 0;
    // Withdraws the linked account (the user has confirmed).
    virtual QCoro::Task<> disconnect() = 0;

    // The start answer when it can be followed: status 200 and the three texts, the address
    // beginning with "https://". An address that then does not parse, or names no host, comes
    // back empty.
    static std::optional<LinkStart> acceptStart(int status, const Json &body);
    // The digits of what the user typed, when there are exactly 6 of them.
    static std::optional<QString> codeDigits(const QString &typed);
    // Whether more than `limit` has passed from `since` to `now`.
    static bool waitedTooLong(const QDateTime &since, const QDateTime &now,
                              std::chrono::milliseconds limit);

  signals:
    void changed();

  protected:
    // What every link uses of the program; `api` is its own client.
    struct Context
    {
        ConnectionStore *store = nullptr;
        const Clock *clock = nullptr;
        UrlOpener *browser = nullptr;
        std::function<bool()> stillWanted = {};
    };

    AccountLinking(Context context, std::shared_ptr<AccountApi> api, QObject *parent);

    // Whether a call of `self` that has just resumed may go on.
    static bool goesOn(const QPointer<AccountLinking> &self);

    // Starts the poll, the first tick one `interval` later.
    void startPolling(std::chrono::milliseconds interval);
    void stopPolling();
    // One tick of the poll.
    virtual void tick() = 0;
    // Shows `text`; the request the user started is over.
    void fail(const QString &text);
    // The text of a failed answer of the client.
    QString messageOf(const MakerAnswer &answer) const;

    // Asks the service for a new link: the start, once it can be followed (with a browser
    // address when `needsAddress`). None, with the failure shown, when it cannot, or when the
    // owner no longer wants the answer.
    QCoro::Task<std::optional<LinkStart>> beginLink(bool needsAddress);
    // Asks the service about the waiting link, one request at a time. The answer, unless the
    // owner no longer wants it or the wait has ended or moved on to another link meanwhile.
    QCoro::Task<std::optional<MakerAnswer>> askAboutPending();
    // Sends the 6-digit code of what the user typed for the waiting link (a wrong count of
    // digits is said at once). The link and the answer, unless nothing was sent or the owner no
    // longer wants the answer.
    QCoro::Task<std::optional<std::pair<LinkKey, MakerAnswer>>> confirmCode(QString typed);
    // Tells the service that `link` is given up, without waiting for its answer.
    void forgetAtService(const LinkKey &link);

    Context m_context;
    std::shared_ptr<AccountApi> m_api;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_polling = false;
    // The link waiting in the browser, and when the wait counts from.
    std::optional<LinkKey> m_pending;
    std::optional<QDateTime> m_since;

  private:
    QTimer *m_timer = nullptr;
};

} // namespace vp
