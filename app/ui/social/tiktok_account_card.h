#pragma once

#include "services/accounts/tiktok_linking.h"
#include "ui/social/account_card.h"

namespace vp {

// The card of the social accounts screen that links the establishment's TikTok account, says
// what the link allows, and removes it. It runs its own link (TikTokLinking) and client.
class TikTokAccountCard : public AccountCard
{
    Q_OBJECT

  public:
    using Options = AccountLinking::Options;

    explicit TikTokAccountCard(Options options, QWidget *parent = nullptr);

    TikTokLinking &linking() const { return *m_linking; }

    // What the account may do, by its two rights.
    static QString capabilityText(bool canList, bool canUpload);

  protected:
    QWidget *renderDisconnected() override;
    QWidget *renderConnected() override;
    void sendCode(const QString &typed) override { m_linking->sendCode(typed); }
    void cancelWaiting() override { m_linking->cancelWaiting(); }

  private:
    TikTokLinking *m_linking = nullptr;
};

} // namespace vp
