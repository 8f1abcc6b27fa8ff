#pragma once

#include "models/accounts/canva_connection.h"
#include "services/accounts/canva_api.h"
#include "services/accounts/single_account_linking.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vp {

// The link of the establishment's Canva account, as the Canva design dialog runs it: the frame of
// SingleAccountLinking without the code step.
//
// Opening asks the service about the saved link before showing it (a link it no longer holds is
// erased, one it does not answer for stays in use with the reason shown) or, with none, asks at
// once about the link still waiting in the browser. A link that is given up, refused or out of
// time is only forgotten here: the service is not told, since nothing was granted. A link whose
// page the browser did not open stays stored, so that the next opening waits for it.
class CanvaLinking : public SingleAccountLinking<CanvaApi, CanvaConnection>
{
  public:
    // Reads the store from the event loop; `onLinked` runs each time the service confirms the
    // link (at opening, or at the end of a wait).
    CanvaLinking(Options options, std::function<void()> onLinked, QObject *parent = nullptr);

    // The client of the link, for the calls made with it.
    CanvaApi &api() const { return *m_client; }
    // The text of a failed answer of the client.
    QString message(const MakerAnswer &answer) const;

    // Drops the waiting link without telling the service.
    QCoro::Task<> abandon();
    // Shows `text` (none clears the line).
    void setMessage(std::optional<QString> text);
    // The saved link was found over (and erased) by another call: `text` says why.
    void forget(const QString &text);

  protected:
    QCoro::Task<> take(CanvaConnection, MakerAnswer) override { co_return; }
    QCoro::Task<> afterLinking() override;
    CanvaConnection linkedFrom(const CanvaConnection &pending,
                               const Json &statusBody) const override;
    bool tellsServiceOfUnopenedPage() const override { return false; }
    bool keepsUnopenedPage() const override { return true; }
    bool tellsServiceOfGivenUp() const override { return false; }

  private:
    QCoro::Task<> open();

    std::function<void()> m_onLinked;
};

} // namespace vp
