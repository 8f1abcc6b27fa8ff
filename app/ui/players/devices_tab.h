#pragma once

#include "models/players/device.h"
#include "models/players/device_status.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vp {

struct AppServices;
class DialogRegistry;
class DeviceApi;
class DeviceTile;
class LazyColumn;

// The "Écrans" tab: the players known to this computer, each checked at once to show whether it
// answers, with adding, removing and the "Guichet" shortcut to the waiting-room player.
//
// Checks of every player run side by side and finish in any order; a long list sends their
// requests a few dozen per turn of the event loop. The players that answer have only their
// last-seen times stored, in one write for those answering within a tenth of a second, so no check
// undoes another's, nor a rename or a removal made while it ran.
class DevicesTab : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the tab.
    DevicesTab(AppServices &services, DialogRegistry &dialogs, QWidget *parent = nullptr);
    ~DevicesTab() override;

    bool isLoading() const { return m_loading; }
    const QList<Device> &devices() const { return m_devices; }
    // `unknown` for a player never checked.
    DeviceStatus statusOf(const QString &deviceId) const;
    // The card shown for that player; nullptr when it is not in the list, or while it is too far
    // out of view to be made.
    DeviceTile *tileOf(const QString &deviceId) const;

    // Reads the players again and checks them all (without waiting for the checks).
    QCoro::Task<> reload();
    // Checks every player of the list at the same time; done when all are.
    QCoro::Task<> refreshAll();
    // The "Guichet" shortcut: the remembered waiting-room player, the only player, or the one the
    // user picks (`choose` skips the remembered one).
    void openCounter(bool choose = false);
    // The add-a-player screen; the new player is stored and the list read again.
    void openAddDeviceScreen();
    // Asks, then removes the player from this computer's list.
    QCoro::Task<> deleteDevice(Device device);

  signals:
    // The list shown was replaced after a read of the store.
    void devicesLoaded();
    // The "Guichet" shortcut chose the player whose queue console is to be shown.
    void queueConsoleRequested(const vp::Device &device);
    // A tile was clicked: the player whose detail is to be shown.
    void deviceDetailRequested(const vp::Device &device);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void openDeviceDetail(const Device &device);
    QCoro::Task<> openQueueConsole(Device device);
    QCoro::Task<> pingDevice(Device device);
    // Writes the last-seen times gathered, then shows them and those players as online.
    QCoro::Task<> storeSeenTimes();
    QCoro::Task<> showAddedDevice(Device device);
    void setStatus(const QString &deviceId, DeviceStatus status);
    void rebuildList();
    class RowModel;
    class RowWidgets;

    // The row at `row` of the list: a player's card or a divider.
    QWidget *makeRow(int row, bool opensDetail, QWidget *parent);
    // The card of m_devices[index], when it is made.
    DeviceTile *tileAt(int index) const;
    void placeAddButton();

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    std::unique_ptr<DeviceApi> m_api;

    QList<Device> m_devices;
    QHash<QString, DeviceStatus> m_statuses;
    // Where each player is in m_devices: its card is row 2 × index of the list, under a divider
    // from the second on.
    QMultiHash<QString, int> m_indexOf;
    bool m_loading = true;
    QString m_loadFailure;
    int m_refreshes = 0;
    // The players that answered since the last write of their times, and when.
    QHash<QString, QDateTime> m_seenToStore;
    bool m_storeSeenQueued = false;

    QStackedWidget *m_body = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_rows = nullptr;
    LazyColumn *m_list = nullptr;
    RowModel *m_listRows = nullptr;
    QProgressBar *m_refreshIndicator = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_counterButton = nullptr;
    QPushButton *m_addButton = nullptr;
};

} // namespace vp
