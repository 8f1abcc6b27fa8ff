#pragma once

#include "models/players/device.h"
#include "models/playlist_item.h"
#include "services/players/send_manifest.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vp {

class DeviceApi;

// How one send ended. The road has already shown its own dialogs; the caller shows its snack bar.
enum class SendOutcome {
    // Every face took the manifest and the caller's record step succeeded.
    sent,
    // Every face took the manifest but the record step failed ("Enregistrement impossible" shown).
    sentNotRecorded,
    // The round-screen warning or the face choice stopped it.
    stopped,
    // "Annuler" during the upload: nothing shown, nothing recorded.
    cancelled,
    // "Échec de l'envoi" was shown and closed without a new attempt.
    failed,
    // The screen went away meanwhile; nothing more was shown.
    screenGone,
    // A send from the same screen was still running: this one did nothing.
    alreadySending,
};

// What differs between the screens that send to a player. The road drops all of it on the UI
// thread before it returns, however it ends: a caller whose items or steps share a large programme
// holds it too, and frees it on a worker once the road has returned (sendProgramme does).
struct SendToPlayerOptions
{
    Device device{};
    // The programme's items when the round-screen warning applies; none skips it.
    std::optional<QList<PlaylistItem>> roundScreenItems{};
    // Run on the UI thread at every attempt: takes what the manifest is built from and hands
    // back the work that builds it, which runs on a worker thread. A UserError that work throws
    // (a module file name that the player must refuse, for instance) fails the attempt like an
    // upload would.
    std::function<std::shared_ptr<const ManifestWork>()> buildManifest{};
    // The progress dialog's title.
    QString progressTitle{};
    // Offers "Annuler" in the progress dialog.
    bool cancellable = false;
    // Offers "Réessayer" beside "Fermer" when the send fails.
    bool offerRetry = true;
    // Runs each time the faces have been chosen, just before an attempt starts: a screen marks
    // itself busy there.
    std::function<void()> onAttemptStarting{};
    // Records the send once every face took it (store writes). A failure here is told apart: the
    // player has the manifest, so nothing is sent again. What a screen decides after a send (what
    // its snack bar offers) belongs after sendToPlayer returns, where it cannot fail the send.
    std::function<QCoro::Task<>(const SendManifest &)> recordSend{};
};

// The one road of every send to a player, started from `screen`: the round-screen warning when
// asked for, the face choice, the manifest, the progress dialog, one upload per face with one
// cancellation switch, the caller's record step, and "Échec de l'envoi" with a new attempt on
// request (which asks the warning and the faces again). After every wait it checks that `screen`
// is still there and stops silently when it is not. While a send runs for a screen, another
// start from that screen does nothing. `api` belongs to `screen`.
QCoro::Task<SendOutcome> sendToPlayer(QWidget *screen, DeviceApi &api, SendToPlayerOptions options);

} // namespace vp
