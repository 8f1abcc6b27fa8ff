#pragma once

#include "services/accounts/account_linking.h"
#include "services/http/service_answer.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vp {

// The link of one account through the maker's web service, from a start in the browser to its
// removal: `Api` is the account's client (MetaApi, TikTokApi) and `Connection` its record.
//
// Opening reads the saved link (then refreshed) or the one still waiting (waited for again, the
// limit counted anew); connecting stores the new link as waiting before the browser opens; the
// wait asks the service at each tick, one request at a time, until the link asks for the code,
// is made, is refused or has waited too long; the 6-digit code makes it; disconnecting withdraws
// the access at the service and forgets the link, unless the service could not be reached or
// failed to do it.
template <typename Api, typename Connection> class LinkingFlow : public AccountLinking
{
  public:
    using Result = typename Api::Result;

    const std::optional<Connection> &connection() const { return m_connection; }
    const std::optional<Connection> &pending() const { return m_pending; }
    QString serviceHost() const override;
    bool linked() const override { return m_connection.has_value(); }

    QCoro::Task<> connectAccount() override;
    // One poll of the link that waits; nothing while another is under way.
    QCoro::Task<> checkPending();
    // For an account that has the code step.
    QCoro::Task<> sendCode(QString typed) override;
    QCoro::Task<> cancelWaiting(std::optional<QString> text = std::nullopt) override;
    QCoro::Task<> disconnect() override;

  protected:
    LinkingFlow(Options options, std::shared_ptr<Api> api, QObject *parent);

    // Reads the store and picks the first phase; the account's constructor starts it.
    QCoro::Task<> load();
    // Saves `linked` as the account's link and shows it, then refreshes it.
    QCoro::Task<> finish(Connection linked);
    // Stores `link` as the saved link (none removes it). False, with the store's failure shown,
    // when it could not be stored or the owner no longer wants the answer.
    QCoro::Task<bool> keep(std::optional<Connection> link);

    // Asks the service about the saved link: one gone for good is erased and said so, the answer
    // that reports it is taken (take), any other answer changes nothing.
    QCoro::Task<> refresh();
    // Keeps what a status answer of 200 says of the saved link `linked`.
    virtual QCoro::Task<> take(Connection linked, Result answer) = 0;
    // What follows a link just made: by default, the refresh.
    virtual QCoro::Task<> afterLinking();
    // Said when the saved link is found gone.
    virtual QString goneText() const = 0;
    // Said when the service reports the waiting link refused or over, by its "state".
    virtual QString refusedText(const QString &state) const = 0;
    // The link a "connected" status answer makes of the waiting one.
    virtual Connection linkedFrom(const Connection &pending, const Json &statusBody) const = 0;
    // Whether a link whose page the browser did not open is withdrawn at the service too.
    virtual bool tellsServiceOfUnopenedPage() const = 0;
    // Whether such a link stays stored, to be waited for at the next opening.
    virtual bool keepsUnopenedPage() const { return false; }
    // Whether a link given up, refused or out of time is withdrawn at the service.
    virtual bool tellsServiceOfGivenUp() const { return true; }
    // Whether the service may ask for the 6-digit code.
    virtual bool hasCodeStep() const { return true; }

    // Drops what the account keeps beside its link, once the link is forgotten.
    virtual void forgetDetails() {}

    void tick() override;

    std::shared_ptr<Api> m_api;
    std::optional<Connection> m_connection;
    std::optional<Connection> m_pending;
};

// The link of a social network's account (MetaApi, TikTokApi): the texts of a link found gone or
// refused are the client's.
template <typename Api, typename Connection>
class SocialLinking : public LinkingFlow<Api, Connection>
{
  protected:
    using LinkingFlow<Api, Connection>::LinkingFlow;

    QString goneText() const override { return Api::goneText(); }
    QString refusedText(const QString &state) const override { return Api::refusedText(state); }
};

} // namespace vp
