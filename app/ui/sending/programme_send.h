#pragma once

#include "models/players/device.h"
#include "models/saved_playlist.h"
#include "ui/sending/send_to_player.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vp {

class DeviceApi;
struct AppServices;

// What the screens that send a saved programme do differently; the rest of the road is the same.
struct ProgrammeSendOptions
{
    // The progress dialog names the programme ("Envoi de « … »…") instead of the player.
    bool progressNamesProgramme = false;
    // Offers "Annuler" in the progress dialog.
    bool cancellable = false;
    // The record also marks the programme round once it went to a round player.
    bool recordRoundScreen = false;
    // Runs each time the faces have been chosen, just before an attempt starts.
    std::function<void()> onAttemptStarting{};
};

struct ProgrammeSendResult
{
    SendOutcome outcome = SendOutcome::stopped;
    // The programme as the store was asked to keep it after the send; set once every face took
    // it, whether or not the store then managed to write it.
    std::optional<SavedPlaylist> recorded{};
};

// Sends `programme` to `device` from `screen` on the road of sendToPlayer (round-screen warning,
// face choice, upload, "Échec de l'envoi" with "Réessayer"), with the manifest built from the
// programme, and records the send in the store: last player, manifest version, update time.
// `api` belongs to `screen`; `services` outlives it.
QCoro::Task<ProgrammeSendResult> sendProgramme(QWidget *screen, DeviceApi &api,
                                               AppServices &services, SavedPlaylist programme,
                                               Device device, ProgrammeSendOptions options = {});

} // namespace vp
