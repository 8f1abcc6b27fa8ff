#pragma once

#include "models/accounts/tiktok_connection.h"
#include "services/accounts/single_account_linking.h"
#include "services/accounts/tiktok_api.h"

namespace vp {

// The link of the establishment's TikTok account: the frame of SingleAccountLinking, with the
// account's name and rights as the service last reported them.
class TikTokLinking : public SingleAccountLinking<TikTokApi, TikTokConnection>
{
  public:
    explicit TikTokLinking(Options options, QObject *parent = nullptr);

  protected:
    QCoro::Task<> take(TikTokConnection linked, MakerAnswer answer) override;
    TikTokConnection linkedFrom(const TikTokConnection &pending,
                                const Json &statusBody) const override
    {
        return pending.withStatus(statusBody);
    }
    bool tellsServiceOfUnopenedPage() const override { return true; }
};

} // namespace vp
