#pragma once

#include "models/players/device.h"
#include "models/players/device_status.h"

#include "ui/kit/tappable_frame.h"

#include <QColor>

class QHBoxLayout;
class QLabel;

namespace vp {

class IconBadge;
class StatusBadge;

// The card of one player in the players list: its badge (the drawing of its screen type when
// known), its name, its screen type and address, whether it answers, and a bin button. A click
// anywhere but on the bin reports tapped() (when the card is tappable); the bin reports
// deleteRequested(). A tappable card is a Tab stop, and Enter or Space reports tapped() as a
// click does.
class DeviceTile : public TappableFrame
{
    Q_OBJECT

  public:
    DeviceTile(const Device &device, DeviceStatus status, QWidget *parent = nullptr);

    // Colour of the bar along the card's left edge.
    static QColor statusBarColor(DeviceStatus status);
    // The line under the name: "<screen type> · <address>", or the address alone when the stored
    // type is not one we know. The port is left out.
    static QString subtitleOf(const Device &device);

    const Device &device() const { return m_device; }
    DeviceStatus status() const { return m_status; }

    // Whether a click on the card leads somewhere: only then does it show the pointing hand,
    // light up under the mouse and report tapped(). The bin always works.
    void setTappable(bool tappable);

    // The player's record was read again (renamed, moved, another screen type): the card shows
    // it, keeping its status.
    void setDevice(const Device &device);
    // A check of the player moved on (new status, and a new last-seen time when it answered).
    void setStatus(DeviceStatus status);
    void setLastSeenAt(const std::optional<QDateTime> &lastSeenAt);

  signals:
    void tapped();
    void deleteRequested();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void updateBadgeTooltip();

    Device m_device;
    DeviceStatus m_status;
    IconBadge *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QHBoxLayout *m_trailing = nullptr;
    StatusBadge *m_badge = nullptr;
};

} // namespace vp
