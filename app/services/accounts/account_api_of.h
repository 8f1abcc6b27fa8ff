#pragma once

#include "services/accounts/account_api.h"

#include <utility>

namespace vp {

// The frame of AccountApi for the client `Self`, whose LinkedService is `Self::service`: the
// texts of its answers, named by the client (MetaApi::message ...).
template <typename Self> class AccountApiOf : public AccountApi
{
  public:
    explicit AccountApiOf(QString baseUrl) : AccountApi(Self::service, std::move(baseUrl)) {}
    explicit AccountApiOf(MakerServiceOptions options)
        : AccountApi(Self::service, std::move(options))
    {}

    // The link is over for good.
    static bool isGone(const MakerAnswer &answer)
    {
        return AccountApi::isGone(Self::service, answer);
    }
    static bool isUnlinked(const QString &error)
    {
        return AccountApi::isUnlinked(Self::service, error);
    }
    // The French text of a failed answer; `baseUrl` is the service's address setting.
    static QString message(const MakerAnswer &answer, const QString &baseUrl)
    {
        return AccountApi::message(Self::service, answer, baseUrl);
    }
    // The French words placed after a failed destination's name.
    static QString targetMessage(const PublishTarget &target)
    {
        return AccountApi::targetMessage(Self::service, target);
    }
    static QString goneText() { return AccountApi::goneText(Self::service); }
    static QString refusedText(const QString &state)
    {
        return AccountApi::refusedText(Self::service, state);
    }
};

} // namespace vp
