#pragma once

#include "services/accounts/meta_linking.h"
#include "ui/social/account_card.h"

namespace vp {

// The card of the social accounts screen that links the establishment's Facebook Page and the
// Instagram account attached to it, lets the user choose the Page to publish on, and removes
// the link. It runs its own link (MetaLinking) and client.
class MetaAccountCard : public AccountCard
{
    Q_OBJECT

  public:
    explicit MetaAccountCard(Options options, QWidget *parent = nullptr);

    MetaLinking &linking() const { return *m_linking; }

  protected:
    void showLink(QVBoxLayout *layout, QHBoxLayout *buttons, QWidget *body) override;

  private:
    MetaLinking *m_linking = nullptr;
};

} // namespace vp
