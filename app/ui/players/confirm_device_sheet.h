#pragma once

#include "models/players/device.h"
#include "models/players/device_info.h"
#include "models/players/discovered_device.h"
#include "models/players/screen_type.h"
#include "ui/kit/bottom_sheet.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vp {

class DeviceApi;
class ScreenTypeSelector;
class Spinner;

// The player to confirm, as the way of adding it found it.
struct ConfirmDeviceRequest
{
    // None (or empty) when the way has no identifier for it (typed address): the player then
    // gets a new one.
    std::optional<QString> id{};
    QString name{};
    QString ip{};
    int port = defaultDevicePort;
    // What the player announced on the network, when it was found there.
    std::optional<DiscoveredDevice> announced{};
};

struct ConfirmDeviceOptions
{
    // Makes the sheet's own player client (AppServices::makeDeviceApi); required.
    std::function<std::unique_ptr<DeviceApi>()> makeApi{};
    // Pause between two information requests that got no answer.
    std::chrono::milliseconds retryDelay{1000};
};

// The last step of adding a player: asks the player for its information, proposes its screen
// type, lets the user correct the name and the type, sends the type to the player and makes the
// new Device. It stores nothing. Open it with showConfirmDeviceSheet().
class ConfirmDeviceSheet : public BottomSheet
{
    Q_OBJECT

  public:
    static constexpr int kAttempts = 3;

    using Options = ConfirmDeviceOptions;

    // Throws std::invalid_argument without `options.makeApi`.
    ConfirmDeviceSheet(QWidget *parent, ConfirmDeviceRequest request, Options options);
    ~ConfirmDeviceSheet() override;

    // The new player once "Enregistrer cet écran" has done its work; nothing before.
    std::optional<Device> result() const { return m_result; }

    // The type that what a player announced on the network suggests, if any (see
    // announcedScreenType).
    static std::optional<ScreenType>
    announcedType(const std::optional<DiscoveredDevice> &announced);
    // The type that a player's information suggests; there always is one (see
    // screenTypeFromInfo).
    static ScreenType typeFromInfo(const DeviceInfo &info);

  private:
    QCoro::Task<> loadInfo();
    QCoro::Task<> save();
    void pick(ScreenType type);
    void setDetected(std::optional<ScreenType> detected);
    void refresh();
    QString helpText() const;

    ConfirmDeviceRequest m_request;
    Options m_options;
    std::unique_ptr<DeviceApi> m_api;
    std::optional<ScreenType> m_announcedType;

    std::optional<DeviceInfo> m_info;
    std::optional<ScreenType> m_detected;
    std::optional<ScreenType> m_selected;
    bool m_loading = true;
    bool m_saving = false;
    bool m_unreachable = false;
    bool m_picked = false;
    std::optional<Device> m_result;

    QLineEdit *m_name = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_help = nullptr;
    ScreenTypeSelector *m_selector = nullptr;
    QFrame *m_warning = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_save = nullptr;
    Spinner *m_saveSpinner = nullptr;
};

// Opens the sheet over `context` and waits for it: the new Device, or nothing when the sheet was
// dismissed (a request still running then changes nothing).
QCoro::Task<std::optional<Device>> showConfirmDeviceSheet(QWidget *context,
                                                          ConfirmDeviceRequest request,
                                                          ConfirmDeviceSheet::Options options);

} // namespace vp
