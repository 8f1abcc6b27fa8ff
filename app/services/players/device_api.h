#pragma once

#include "models/legal/kiosk_alert_settings.h"
#include "models/legal/kiosk_alert_state.h"
#include "models/legal/kiosk_mail_request.h"
#include "models/legal/kiosk_mail_state.h"
#include "models/players/device_info.h"
#include "models/players/door_request.h"
#include "models/players/door_state.h"
#include "models/players/screen_orientation_mode.h"
#include "models/players/screen_type.h"
#include "models/queue/queue_request.h"
#include "models/queue/queue_state.h"
#include "services/http/cancel_token.h"
#include "services/http/http_transport.h"
#include "services/http/service_error.h"
#include "services/players/player_command.h"
#include "services/players/playlist_upload_file.h"
#include "utils/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vp {

// The limits of each kind of request to a player.
struct DeviceApiTimeouts
{
    HttpTimeLimits info = HttpTimeLimits::playerInfo();
    HttpTimeLimits command = HttpTimeLimits::playerCommand();
    HttpTimeLimits upload = HttpTimeLimits::playerUpload();
    HttpTimeLimits doorAndQueue = HttpTimeLimits::playerDoorAndQueue();
    HttpTimeLimits legalSettings = HttpTimeLimits::kioskSettings();
    HttpTimeLimits mailTest = HttpTimeLimits::kioskMailTest();

    // Every limit set to `limit` (tests), each reply bounded whole as a player's are.
    static DeviceApiTimeouts uniform(std::chrono::milliseconds limit);
};

// The application's client of the players' HTTP interface. Each screen that talks to a player
// owns one and drops it with itself; it may carry several requests at once.
//
// Every operation takes the player's address (IPv4 or host name) and port (1 to 65535), checked
// before anything is sent. Every failure reaches the caller as a ServiceError with a French
// message ready to be shown (transport, status, unreadable reply, local file), with one
// exception: an upload cancelled through its CancelToken raises UploadCancelled, so the caller
// can stop quietly.
//
// Each request goes on its own connection, through no proxy, and follows no redirect (a 3xx is
// a failed status). The operations use the DeviceApi only up to their first suspension: a caller
// may drop it while a request runs, which ends the request as cancelled ("Envoi annulé.", or
// UploadCancelled for an upload).
class DeviceApi
{
  public:
    using Timeouts = DeviceApiTimeouts;
    // Bytes of the upload body handed to the player so far, and the body's total size. Called on
    // the UI thread as the body goes out; it must not throw.
    using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;

    // Replies larger than this are refused: a player's answers are a few kilobytes.
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;
    // Longest part of a reply echoed in a message.
    static constexpr int maxEchoedReply = 200;
    // A "message" from the player is shown to the user: longer ones are cut.
    static constexpr int maxPlayerMessage = 300;

    DeviceApi();
    explicit DeviceApi(Timeouts timeouts);
    ~DeviceApi();
    DeviceApi(const DeviceApi &) = delete;
    DeviceApi &operator=(const DeviceApi &) = delete;

    // The player's information; a reply of megabytes is read on a worker.
    QCoro::Task<DeviceInfo> getInfo(QString ip, int port);
    QCoro::Task<> sendCommand(QString ip, int port, PlayerCommand command);
    QCoro::Task<> setOrientation(QString ip, int port, ScreenOrientationMode mode);
    QCoro::Task<> setScreenType(QString ip, int port, ScreenType type);

    // Posts the manifest and the files of `uploads` as one multipart form to "/playlist"
    // ("?face=A" or "?face=B" for one face of a double-sided player). Every local file is checked
    // before anything is sent and each is streamed from disk; the form is written on a worker.
    // The manifest is shared, never copied: the faces of one send post the same one. Succeeds
    // when the player answers {"status": "ok"}.
    QCoro::Task<> sendManifest(QString ip, int port, std::optional<QString> face,
                               QList<PlaylistUploadFile> uploads,
                               std::shared_ptr<const Json> manifest,
                               ProgressCallback onProgress = {},
                               std::optional<CancelToken> cancelToken = std::nullopt);

    // Door plate: reads the state (no request) or changes it; returns the plate the player
    // answers (its reply's "door" object).
    QCoro::Task<DoorState> door(QString ip, int port,
                                std::optional<DoorRequest> request = std::nullopt);
    // Visitor queue: reads the state (no request) or posts the agent's request; returns the state
    // the player answers, as much of it as QueueState::replyFilter keeps. One of megabytes is read
    // on a worker.
    QCoro::Task<QueueState> queue(QString ip, int port,
                                  std::optional<QueueRequest> request = std::nullopt);

    // Legal-notice kiosk: reads its alert or mail state, or posts its settings; returns the state
    // the kiosk reports (its reply's "legalAlerts" or "legalMail" object), none when the player
    // does not report the object (a player too old for the function). The object is bounded as
    // kioskBounded says, and one of megabytes is read on a worker.
    QCoro::Task<std::optional<KioskAlertState>> getLegalAlertState(QString ip, int port);
    QCoro::Task<std::optional<KioskMailState>> getLegalMailState(QString ip, int port);
    QCoro::Task<std::optional<KioskAlertState>> sendLegalAlertSettings(QString ip, int port,
                                                                       KioskAlertSettings settings);
    QCoro::Task<std::optional<KioskMailState>> sendLegalMailSettings(QString ip, int port,
                                                                     KioskMailRequest request);
    QCoro::Task<> sendLegalMailTest(QString ip, int port, QString to);

    // Content type of an uploaded file, from its name's extension only.
    static QString guessContentType(const QString &remoteName);

  private:
    // When the DeviceApi goes, the requests still running end as cancelled. Shared only so that a
    // send whose form is being written elsewhere sees whether it went meanwhile; nothing holds it
    // past the start of an exchange.
    std::shared_ptr<HttpTransport> m_transport;
    Timeouts m_timeouts;
};

} // namespace vp
