#pragma once

#include "models/accounts/meta_connection.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/single_account_linking.h"

#include <QList>

#include <functional>

namespace vp {

// The link of the establishment's Facebook Page (with the Instagram account attached to it): the
// flow of AccountLinking, and the Page to publish on. A refresh keeps the Page the service names as
// chosen, and asks the owner to choose one when it names none of those it reports.
class MetaLinking : public SingleAccountLinking<MetaApi, MetaConnection>
{
  public:
    // Lets the user pick one of the Pages; none when the choice is dismissed.
    using ChoosePage = std::function<QCoro::Task<std::optional<MetaPage>>(QList<MetaPage>)>;

    MetaLinking(Options options, ChoosePage choosePage, QObject *parent = nullptr);

    // The Pages of the last status answer that reported them.
    const QList<MetaPage> &pages() const { return m_pages; }
    // Whether there is another Page to choose than the one chosen.
    bool offersPageChange() const;

    // Lets the user pick the Page and tells the service; a refusal keeps the Page.
    QCoro::Task<> choosePage();

  protected:
    QCoro::Task<> take(MetaConnection linked, MakerAnswer answer) override;
    MetaConnection linkedFrom(const MetaConnection &pending, const Json &) const override
    {
        return pending;
    }
    bool tellsServiceOfUnopenedPage() const override { return false; }
    void forgetDetails() override { m_pages.clear(); }

  private:
    ChoosePage m_choosePage;
    QList<MetaPage> m_pages;
};

} // namespace vp
