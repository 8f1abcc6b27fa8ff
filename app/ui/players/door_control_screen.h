#pragma once

#include "models/players/device.h"
#include "models/players/door_request.h"
#include "models/players/door_state.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace vp {

struct AppServices;
class AppBar;
class DeviceApi;

// Changes the door plate a player drives: a state for a while or until further notice, or back
// to the player's automatic mode. Shows what the player answers and reads it again at every tick
// while open; nothing is stored here.
//
// Reads and changes may be in flight together. Each request is numbered when it goes out, and an
// answer older than the newest one already shown is dropped, so a background read sent before a
// change and answered after it never brings the old state back. A read that is answered while a
// change runs, or that went out while one ran, may also describe the plate from before the
// change (the player may have served it first): it is dropped too, and the next tick reads again.
class DoorControlScreen : public QWidget
{
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kPollInterval{20000};

    // `services` must outlive the screen; the screen talks to the player through a client of its
    // own.
    DoorControlScreen(AppServices &services, Device device,
                      std::chrono::milliseconds pollInterval = kPollInterval,
                      QWidget *parent = nullptr);
    ~DoorControlScreen() override;

    const std::optional<DoorState> &door() const { return m_door; }
    const QString &errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }
    QString title() const;

    // A read or a change (with `body`); a quiet one touches neither the busy flag nor, once a
    // plate is known, the error line.
    QCoro::Task<> request(std::optional<DoorRequest> body, bool quiet = false);
    // The duration sheet, then the change to `state`.
    QCoro::Task<> choose(QString state);

  private:
    void rebuild();

    AppServices &m_services;
    Device m_device;
    std::unique_ptr<DeviceApi> m_api;
    std::optional<DoorState> m_door;
    QString m_error;
    bool m_busy = false;
    quint64 m_sent = 0;
    quint64 m_shown = 0;
    int m_changesRunning = 0;

    AppBar *m_bar = nullptr;
    QWidget *m_body = nullptr;
    QTimer *m_poll = nullptr;
};

} // namespace vp
