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
    explicit TikTokAccountCard(Options options, QWidget *parent = nullptr);

    TikTokLinking &linking() const { return *m_linking; }

    // What the account may do, by its two rights.
    static QString capabilityText(bool canList, bool canUpload);

  protected:
    void showLink(QVBoxLayout *layout, QHBoxLayout *buttons, QWidget *body) override;

  private:
    TikTokLinking *m_linking = nullptr;
};

} // namespace vp
