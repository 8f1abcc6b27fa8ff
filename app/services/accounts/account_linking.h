#pragma once

#include "services/accounts/link_flow.h"
#include "services/http/maker_clients.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace vp {

class Clock;
class ConnectionStore;
class UrlOpener;

// What the links of the social accounts share while one is made, kept or removed through the
// maker's web service: the phase, the line that tells a failure, the busy flag of a request the
// user started, and the poll of a link waiting in the browser. Each account runs its own
// (LinkingFlow); nothing of one is seen by another, only the records they store.
//
// Every change of what it holds is told by changed(). Once the owner no longer wants it (or it is
// gone), an answer that comes changes nothing more, but what was being stored is stored.
class AccountLinking : public QObject
{
    Q_OBJECT

  public:
    enum class Phase { loading, disconnected, waiting, confirm, connected };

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
        std::chrono::milliseconds pollInterval{LinkFlow::pollInterval};
        std::chrono::milliseconds waitLimit{LinkFlow::waitLimit};
    };

    ~AccountLinking() override;

    Phase phase() const { return m_phase; }
    const std::optional<QString> &error() const { return m_error; }
    bool busy() const { return m_busy; }
    // The period of the running poll, if any.
    std::optional<std::chrono::milliseconds> pollInterval() const;
    // Whether a link is saved.
    virtual bool linked() const = 0;
    // The host name of the maker's service, as the texts name it.
    virtual QString serviceHost() const = 0;

    // Starts a link and opens its page in the browser.
    virtual QCoro::Task<> connectAccount() = 0;
    // Sends what the user typed, when it holds a 6-digit code.
    virtual QCoro::Task<> sendCode(QString typed) = 0;
    // Gives up the link under way, telling the service without waiting; `text` is shown.
    virtual QCoro::Task<> cancelWaiting(std::optional<QString> text = std::nullopt) = 0;
    // Withdraws the saved link (the user has confirmed).
    virtual QCoro::Task<> disconnect() = 0;

  signals:
    void changed();

  protected:
    explicit AccountLinking(Options options, QObject *parent);

    // Whether a call of `self` that has just resumed may go on.
    static bool goesOn(const QPointer<AccountLinking> &self);

    // Enters the wait: the limit counts from now, the first poll comes one interval later.
    void enterWaiting();
    void stopPolling();
    bool waitedTooLong() const;
    // Shows `text`; the request the user started is over.
    void fail(const QString &text);

    // One tick of the poll.
    virtual void tick() = 0;

    Options m_options;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_polling = false;
    std::optional<QDateTime> m_since;

  private:
    QTimer *m_timer = nullptr;
};

} // namespace vp
