#pragma once

#include "models/canva_connection.h"
#include "services/account_linking.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vp {

class CanvaApi;

// The link of the establishment's Canva account, as the Canva design dialog runs it: the same
// phases, failure line, busy flag and 3 s poll as the social accounts, without a code step.
//
// Opening asks the service about the saved link at once (a link it no longer holds is erased,
// one it does not answer for stays in use with the reason shown) or, with none, asks at once
// about the link still waiting in the browser. A link that is given up, refused or out of time
// is only forgotten here: the service is not told, since nothing was granted. A link whose page
// the browser did not open stays stored, so that the next opening waits for it.
class CanvaLinking : public AccountLinking
{
    Q_OBJECT

  public:
    // Reads the store from the event loop.
    explicit CanvaLinking(Options options, QObject *parent = nullptr);
    ~CanvaLinking() override;

    const std::optional<CanvaConnection> &connection() const { return m_connection; }
    const std::optional<CanvaConnection> &pending() const { return m_pending; }
    // The client of the link, for the calls made with it.
    CanvaApi &api() const { return *m_api; }
    // The texts of the client's failures, as the service's address names its host.
    QString message(int status, const Json &body) const;

    QCoro::Task<> connectAccount();
    // One status request for the waiting link; nothing while one is in flight.
    QCoro::Task<> checkPending();
    // Drops the waiting link without telling the service.
    void abandon();
    // Withdraws the saved link (the user has confirmed). Without an answer, or when the service
    // failed itself, the link stays and the reason is shown.
    QCoro::Task<> disconnect();
    // Shows `text` (none clears the line).
    void setMessage(std::optional<QString> text);
    // The saved link was found over (and erased) by another call: `text` says why.
    void forget(const QString &text);

  signals:
    // The link was confirmed by the service: at opening, or at the end of a wait.
    void linked();

  protected:
    void tick() override;

  private:
    QCoro::Task<> load();
    // Removes the waiting link from the store, then shows the phase disconnected with `text`.
    QCoro::Task<> endWaiting(std::optional<QString> text);

    std::shared_ptr<CanvaApi> m_api;
    std::optional<CanvaConnection> m_connection;
    std::optional<CanvaConnection> m_pending;
};

} // namespace vp
