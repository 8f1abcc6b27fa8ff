/*
 * Builds the social accounts page: an app bar, then a scrolled column holding an intro text and
 * the two account cards. open pushes the screen on the context's screen stack and waits on a
 * Closing state shared with the screen. finish marks that state done and resumes the waiting
 * coroutine later, from the event loop. finish runs either when the stack reports this screen
 * closed or in the destructor, whichever comes first.
 */
#include "ui/social/social_accounts_screen.h"

#include "app_services.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/shell/dialog_registry.h"
#include "ui/social/meta_account_card.h"
#include "ui/social/tiktok_account_card.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <coroutine>

namespace vp {

// Held by shared_ptr, so the awaiting coroutine can still reach it after the screen is deleted.
// done is set once, and waiter holds the suspended caller.
struct SocialAccountsScreen::Closing
{
    bool done = false;
    std::coroutine_handle<> waiter;

    struct Completion
    {
        std::shared_ptr<Closing> closing;

        // If finish already ran before the co_await, the caller goes on without suspending.
        bool await_ready() const noexcept { return closing->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { closing->waiter = handle; }
        void await_resume() const noexcept {}
    };
};

SocialAccountsScreen::SocialAccountsScreen(Options options, QWidget *parent)
    : QWidget(parent), m_closing(std::make_shared<Closing>())
{
    setObjectName(QStringLiteral("socialAccountsScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("Réseaux sociaux"), this);
    connect(bar, &AppBar::backRequested, this, [this] {
        // The back button pops the screen only when it sits in a stack; otherwise it does nothing.
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    layout->addWidget(bar);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    QLabel *intro = makeSecondaryLabel(
        QStringLiteral("Reliez la Page Facebook de votre établissement (et son compte Instagram "
                       "professionnel) et votre compte TikTok : vos écrans pourront afficher vos "
                       "dernières publications, et vous pourrez publier les photos et vidéos "
                       "d’un programme."),
        content);
    intro->setObjectName(QStringLiteral("socialIntro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_meta = new MetaAccountCard(options, content);
    column->addWidget(m_meta);
    m_tiktok = new TikTokAccountCard(options, content);
    column->addWidget(m_tiktok);
    column->addStretch();

    // Stretch factor 1 makes the scroll area take all the height below the bar.
    auto *scroll = setUpVerticalScroll(new QScrollArea(this), QStringLiteral("socialScroll"));
    scroll->setWidget(readableColumn(content));
    layout->addWidget(scroll, 1);
}

SocialAccountsScreen::~SocialAccountsScreen()
{
    // Completes the opener even when the screen is destroyed without the stack's screenClosed
    // signal.
    finish();
}

SocialAccountsScreen::Options SocialAccountsScreen::optionsFrom(AppServices &services)
{
    Options options;
    options.store = &services.connectionStore;
    options.clock = services.clock.get();
    options.browser = services.browser.get();
    options.clients = services.makerClients;
    return options;
}

void SocialAccountsScreen::finish()
{
    // Makes a second call, such as the destructor after screenClosed, do nothing.
    if (m_closing->done) return;
    m_closing->done = true;
    // With no waiter yet, setting done is enough: await_ready will skip the suspension.
    if (m_closing->waiter && qApp) {
        // Resumed from the event loop, never from inside a click handler or a destructor.
        QMetaObject::invokeMethod(
            qApp,
            [closing = m_closing] {
                // Clearing waiter with exchange ensures the coroutine is resumed at most once.
                if (std::coroutine_handle<> waiter = std::exchange(closing->waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }
}

QCoro::Task<> SocialAccountsScreen::open(QWidget *context, Options options)
{
    ScreenStack *stack = ScreenStack::of(context);
    if (!stack) co_return;
    auto *screen = new SocialAccountsScreen(std::move(options));
    // The signal can arrive after the screen is deleted, and the QPointer is then null.
    QPointer<SocialAccountsScreen> guard(screen);
    connect(stack, &ScreenStack::screenClosed, screen, [guard](QWidget *closed) {
        if (guard && closed == guard.data()) guard->finish();
    });
    // Built before push, so it keeps the shared state even if the screen is deleted during the
    // push.
    Closing::Completion completion{screen->m_closing};
    stack->push(screen);
    co_await completion;
}

void SocialAccountsScreen::serve(DialogRegistry &dialogs, AppServices &services)
{
    AppServices *owner = &services;
    // The options are read from the services again at each opening, so `services` must outlive
    // `dialogs`.
    dialogs.socialAccounts = [owner](QWidget *context) {
        return open(context, optionsFrom(*owner));
    };
}

} // namespace vp
