#pragma once

#include "models/device.h"
#include "platform/camera_frames.h"
#include "services/discovery_service.h"
#include "services/local_network_scanner.h"
#include "services/qr_frame_decoder.h"
#include "widgets/confirm_device_sheet.h"

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTabBar;
class QVBoxLayout;

namespace vp {

class LocalStore;

// What the add-a-player screen works with. The defaults are the real network and camera.
struct AddDeviceServices
{
    DiscoveryService discovery{};
    LocalNetworkScanner scanner{};
    // The player client and pacing of the confirmation sheet.
    ConfirmDeviceSheet::Options confirm{};
    // Makes the camera of one QR scan; by default the computer's camera.
    std::function<std::unique_ptr<CameraFrames>()> makeCamera{};
    QrFrameDecoder::Options qrDecoding{};
    // When set, the new player is written here before the screen reports it. Writing it again
    // from the report does no harm: players are stored by id.
    LocalStore *store = nullptr;
};

// Adds a player, found on the network ("Recherche"), read from its pairing QR code ("QR code")
// or typed by hand ("Manuel"); every way ends in the confirmation sheet. The screen reports the
// new player with deviceAdded() and closes itself; leaving it gives no player.
class AddDeviceScreen : public QWidget
{
    Q_OBJECT

  public:
    enum Tab { SearchTab = 0, QrTab = 1, ManualTab = 2 };

    explicit AddDeviceScreen(QWidget *parent = nullptr)
        : AddDeviceScreen(AddDeviceServices{}, parent)
    {}
    explicit AddDeviceScreen(AddDeviceServices services, QWidget *parent = nullptr);
    ~AddDeviceScreen() override;

    int currentTab() const;
    void setCurrentTab(int index);
    // The page of the tab shown; a tab's page is made anew each time the tab is shown.
    QWidget *currentPage() const { return m_page; }

    std::optional<Device> result() const { return m_result; }

  signals:
    void deviceAdded(const vp::Device &device);

  private:
    void showPage(int index);
    QCoro::Task<> confirmAndReturn(ConfirmDeviceRequest request);
    void leave();

    AddDeviceServices m_services;
    QTabBar *m_tabs = nullptr;
    QVBoxLayout *m_pageHolder = nullptr;
    QWidget *m_page = nullptr;
    bool m_confirming = false;
    std::optional<Device> m_result;
};

} // namespace vp
