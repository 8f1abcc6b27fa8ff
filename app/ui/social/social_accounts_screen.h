#pragma once

#include "services/accounts/account_linking.h"

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <memory>

namespace vp {

struct AppServices;
class DialogRegistry;
class MetaAccountCard;
class TikTokAccountCard;

// The page "Réseaux sociaux" where the user links, once for the whole program, the
// establishment's Facebook Page (with its Instagram account) and its TikTok account. Each card
// runs its own link; the screen only holds them. It returns nothing: whoever opened it reads the
// stored links again once it is closed.
class SocialAccountsScreen : public QWidget
{
    Q_OBJECT

  public:
    using Options = AccountLinking::Options;

    explicit SocialAccountsScreen(Options options, QWidget *parent = nullptr);
    ~SocialAccountsScreen() override;

    // What the cards use of the program.
    static Options optionsFrom(AppServices &services);

    // Pushes the screen over the screens of `context` and completes once it is closed (at once
    // when `context` is in no stack).
    static QCoro::Task<> open(QWidget *context, Options options);
    // Makes `dialogs` open the screen.
    static void serve(DialogRegistry &dialogs, AppServices &services);

    MetaAccountCard *metaCard() const { return m_meta; }
    TikTokAccountCard *tiktokCard() const { return m_tiktok; }

  private:
    struct Closing;
    void finish();

    std::shared_ptr<Closing> m_closing;
    MetaAccountCard *m_meta = nullptr;
    TikTokAccountCard *m_tiktok = nullptr;
};

} // namespace vp
