#pragma once

#include "models/players/device.h"
#include "models/players/device_info.h"
#include "models/players/device_status.h"
#include "models/players/screen_orientation_mode.h"
#include "models/saved_playlist.h"
#include "services/players/player_command.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QProgressBar;
class QPushButton;
class QScrollArea;

namespace vp {

struct AppServices;
class DialogRegistry;
class AppBar;
class DeviceApi;

// The page of one known player: what it reports, the screens that work on it, its screen type
// and orientation, the remote commands, renaming and sending the last programme again. Changes
// to the record are stored as they are made; the players tab reads the store again when the page
// closes.
//
// Refreshes may overlap (a pull while a command's refresh runs): each is numbered when it starts
// and one that ends after a newer one was shown changes nothing on the card, so the card never
// goes back to older information.
class DeviceDetailScreen : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the screen; the screen talks to the player through a client of its
    // own.
    DeviceDetailScreen(AppServices &services, DialogRegistry &dialogs, Device device,
                       QWidget *parent = nullptr);
    ~DeviceDetailScreen() override;

    const Device &device() const { return m_device; }
    const std::optional<DeviceInfo> &info() const { return m_info; }
    DeviceStatus status() const { return m_status; }
    const QString &errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }
    // Refreshes started and not yet ended.
    int refreshesRunning() const { return m_refreshesRunning; }

    // The pause between an orientation switch and the refresh that follows (the player restarts
    // its picture meanwhile). Tests shorten it.
    void setSettleDelay(std::chrono::milliseconds delay) { m_settleDelay = delay; }

    // Asks the player again, as the pull-down and F5 do (showing the indicator).
    QCoro::Task<> pullToRefresh();
    QCoro::Task<> refresh();
    QCoro::Task<> sendCommand(PlayerCommand command, std::optional<QString> confirmation);
    QCoro::Task<> setOrientation(ScreenOrientationMode mode);
    QCoro::Task<> editScreenType();
    QCoro::Task<> renameDevice();
    QCoro::Task<> resendLast();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void rebuild();
    QWidget *buildInfoCard(QWidget *parent);
    QWidget *buildButtons(QWidget *parent);
    QWidget *buildScreenTypeCard(QWidget *parent);
    QWidget *buildOrientation(QWidget *parent);
    QWidget *buildCommands(QWidget *parent);
    QCoro::Task<> storeDevice();
    QCoro::Task<> sendPlaylist(SavedPlaylist playlist);
    void pushAndRefreshOnClose(QWidget *screen, bool refreshOnClose);
    // Refreshes once the screen that `opened` pushed is closed.
    QCoro::Task<> refreshOnClose(QCoro::Task<bool> opened);
    void setBusy(bool busy);
    // Shows on the resend button that the store is being read for it.
    void setReadingLast(bool reading);
    void updateRefreshIndicator();

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    Device m_device;
    std::unique_ptr<DeviceApi> m_api;
    std::optional<DeviceInfo> m_info;
    DeviceStatus m_status = DeviceStatus::unknown;
    QString m_error;
    bool m_busy = false;
    bool m_readingLast = false;
    std::chrono::milliseconds m_settleDelay{3000};

    // Numbering of the refreshes: the last one started, and the newest whose end was shown.
    quint64 m_refreshCount = 0;
    quint64 m_refreshShown = 0;
    int m_refreshesRunning = 0;
    int m_pulls = 0;

    AppBar *m_bar = nullptr;
    QProgressBar *m_pullIndicator = nullptr;
    QScrollArea *m_scroll = nullptr;
    // The resend button of the page shown; the page is made again as the screen refreshes.
    QPointer<QPushButton> m_resend;
};

} // namespace vp
