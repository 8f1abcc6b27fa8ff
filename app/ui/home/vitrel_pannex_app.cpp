#include "ui/home/vitrel_pannex_app.h"

#include "app_services.h"
#include "platform/french_locale.h"
#include "services/storage/program_transfer.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/home/home_screen.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/enter_presses_buttons.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/players/devices_tab.h"
#include "ui/programmes/schedule_screen.h"
#include "ui/programmes/zone_editor_screen.h"
#include "ui/queue/queue_agent_screen.h"
#include "ui/shell/dialog_registry.h"
#include "ui/social/meta_publish_sheet.h"
#include "ui/social/social_accounts_screen.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>

#include <stdexcept>

namespace vp {

namespace {

const char kSetUpOnce[] = "vpSetUpOnce";

} // namespace

VitrelPannexApp::VitrelPannexApp(std::unique_ptr<AppServices> services, QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services)),
      m_dialogs(std::make_unique<DialogRegistry>())
{
    setObjectName(QStringLiteral("vitrelPannexApp"));
    setWindowTitle(QStringLiteral("Vitrel Pannex"));
    // A laptop's 1366 x 768 or a small 1024 x 640 screen would otherwise leave the bottom bar
    // and the right-hand buttons beyond its edges.
    // The title bar and borders are added once the window is shown and its frame known.
    resize(initialSize(screen()->availableGeometry(), QMargins()));
    // Each part opens another's screens through the registry, looking each entry up when it is
    // used: the order in which the parts fill it does not matter.
    QueueAgentScreen::serve(*m_dialogs, *m_services);
    SocialAccountsScreen::serve(*m_dialogs, *m_services);
    MetaPublishSheet::serve(*m_dialogs, *m_services);
    PlaylistEditorScreen::serve(*m_dialogs, *m_services);
    ScheduleScreen::serve(*m_dialogs, *m_services);
    ZoneEditorScreen::serve(*m_dialogs, *m_services);
    registerItemDialogs(*m_dialogs, *m_services);
    LegalBoardEditorScreen::serve(*m_dialogs, *m_services);

    m_screens = new ScreenStack(this);
    setCentralWidget(m_screens);
    m_home = new HomeScreen(*m_services, *m_dialogs, m_screens);
    m_screens->push(m_home);
}

// The screens use the services and the dialogs: they go first.
VitrelPannexApp::~VitrelPannexApp()
{
    delete m_screens;
}

QSize VitrelPannexApp::initialSize(const QRect &available, const QMargins &frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    return kInitialSize.boundedTo(room.expandedTo(QSize(1, 1)));
}

QRect VitrelPannexApp::placedInside(const QRect &window, const QRect &available)
{
    QRect placed = window;
    if (placed.right() > available.right()) placed.moveRight(available.right());
    if (placed.bottom() > available.bottom()) placed.moveBottom(available.bottom());
    if (placed.left() < available.left()) placed.moveLeft(available.left());
    if (placed.top() < available.top()) placed.moveTop(available.top());
    return placed;
}

void VitrelPannexApp::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_placed) return;
    m_placed = true;
    // The system has placed the window; its frame is known now where the system tells it, and
    // the window is made smaller when the frame would take it past the screen's edges.
    const QRect available = screen()->availableGeometry();
    const QRect inner = geometry();
    QRect frame = frameGeometry();
    const QMargins frameMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize fitted = initialSize(available, frameMargins).boundedTo(size());
    if (fitted != size()) {
        resize(fitted);
        frame.setSize(fitted.grownBy(frameMargins));
    }
    const QRect placed = placedInside(frame, available);
    if (placed.topLeft() != frame.topLeft()) move(placed.topLeft());
}

const ApiKeys &VitrelPannexApp::apiKeys() const
{
    return m_services->apiKeys;
}

void VitrelPannexApp::applyApplicationSettings()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Vitrel Pannex"));
    // The translator and the filters that see every event are installed once per run, whoever
    // made the application object.
    if (!qApp->property(kSetUpOnce).toBool()) {
        installFrenchLocale(*qApp);
        letEnterPressButtons(qApp);
        letScrollAreasFollowFocus(qApp);
        qApp->setProperty(kSetUpOnce, true);
    }
    // Fusion draws every control from the palette alone, so a dark system theme cannot leak
    // into the program's light look.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    QApplication::setPalette(appPalette());
    qApp->setStyleSheet(appStyleSheet());
    materialIconFamily();
    materialDesignIconFamily();
}

QCoro::Task<> VitrelPannexApp::checkStoredData()
{
    const QString title = QStringLiteral("Données");
    QPointer<VitrelPannexApp> self(this);
    const StoreCheck check = co_await m_services->checkStore();
    if (stillShown(self) && check.problem == StoreCheck::Problem::None) {
        // Once the store can be read, it tells which files a programme import cut short left
        // for nothing.
        AppServices &services = *m_services;
        ProgramTransfer::StoredFiles referenced = [self, &services] {
            if (!self) throw std::runtime_error("window closed");
            return ProgramTransfer::namesReferencedIn(services.store);
        };
        QCoro::Task<int> cleaning = ProgramTransfer::removeLeftovers(
            services.media, std::move(referenced), services.clock->now());
        co_await std::move(cleaning);
    }
    if (!stillShown(self) || check.problem == StoreCheck::Problem::None) co_return;
    if (!check.offersSetAside()) {
        co_await showAlert(this, title, check.message);
        co_return;
    }
    const bool setAside =
        co_await askConfirmation(this, title, check.message, QStringLiteral("Mettre de côté"));
    if (!stillShown(self) || !setAside) co_return;
    QString outcome;
    bool done = false;
    try {
        outcome = m_services->setAsideStore(check);
        done = true;
    } catch (const UserError &error) {
        outcome = error.message();
    }
    // The players were read before: read them again from what the store now holds.
    if (done) m_home->devicesTab()->reload();
    if (!outcome.isEmpty()) co_await showAlert(this, title, outcome);
}

bool VitrelPannexApp::event(QEvent *event)
{
    // A switch of the system theme while the program runs: keep the light palette.
    if (event->type() == QEvent::ThemeChange && QApplication::palette() != appPalette()) {
        QApplication::setPalette(appPalette());
    }
    return QMainWindow::event(event);
}

} // namespace vp
