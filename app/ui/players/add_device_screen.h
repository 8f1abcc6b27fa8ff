#pragma once

#include "models/players/device.h"
#include "ui/players/confirm_device_sheet.h"

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <optional>

class QTabBar;
class QVBoxLayout;

namespace vp {

struct AppServices;

// Adds a player, found on the network ("Recherche"), read from its pairing QR code ("QR code")
// or typed by hand ("Manuel"); every way ends in the confirmation sheet. The screen reports the
// new player with deviceAdded() and closes itself; leaving it gives no player.
class AddDeviceScreen : public QWidget
{
    Q_OBJECT

  public:
    enum Tab { SearchTab = 0, QrTab = 1, ManualTab = 2 };

    // The search, the camera and the player client are those of `services`, and the new player
    // is stored in its store before the screen reports it. `services` must outlive the screen.
    explicit AddDeviceScreen(AppServices &services, QWidget *parent = nullptr);
    ~AddDeviceScreen() override;

    void setCurrentTab(int index);

    std::optional<Device> result() const { return m_result; }

  signals:
    void deviceAdded(const vp::Device &device);

  private:
    void showPage(int index);
    QCoro::Task<> confirmAndReturn(ConfirmDeviceRequest request);
    void leave();

    AppServices &m_services;
    QTabBar *m_tabs = nullptr;
    QVBoxLayout *m_pageHolder = nullptr;
    QWidget *m_page = nullptr;
    bool m_confirming = false;
    std::optional<Device> m_result;
};

} // namespace vp
