#include "ui/sending/programme_send.h"

#include "app_services.h"
#include "models/sent_record.h"
#include "platform/clock.h"
#include "platform/worker_job.h"
#include "services/players/bundle_send.h"
#include "services/players/device_api.h"
#include "services/players/send_manifest.h"
#include "services/storage/local_store.h"

#include <QWidget>

#include <memory>
#include <utility>

namespace vp {

QCoro::Task<ProgrammeSendResult> sendProgramme(QWidget *screen, DeviceApi &api,
                                               AppServices &services, SavedPlaylist programme,
                                               Device device, ProgrammeSendOptions options)
{
    // Shared by the steps, which the road drops when it ends; freed below.
    auto sent = std::make_shared<const SavedPlaylist>(std::move(programme));
    auto recorded = std::make_shared<std::optional<SavedPlaylist>>();
    SendToPlayerOptions send;
    send.device = device;
    send.roundScreenItems = sent->items;
    send.buildManifest = [&services, sent] {
        return BundleSend::programmeWork(*sent, services.apiKeys, services.clock->now());
    };
    const QString named = options.progressNamesProgramme
                              ? QStringLiteral("Envoi de « ") + sent->name
                              : QStringLiteral("Envoi à « ") + device.name;
    send.progressTitle = named + QStringLiteral(" »…");
    send.cancellable = options.cancellable;
    send.onAttemptStarting = std::move(options.onAttemptStarting);
    send.recordSend = [&services, sent, device, recorded,
                       round = options.recordRoundScreen](const SendManifest &manifest) {
        *recorded = sentRecord(*sent, device, manifest.version, services.clock->now(), round);
        return services.store.upsertPlaylist(**recorded);
    };

    ProgrammeSendResult result;
    QCoro::Task<SendOutcome> sending = sendToPlayer(screen, api, std::move(send));
    result.outcome = co_await std::move(sending);
    result.recorded = std::move(*recorded);
    // The road dropped its copies as it returned. A programme read from the store for the send is
    // now held here, and by the record of a send that succeeded, which the caller frees as it
    // chooses; held here alone (the send failed, or the caller kept nothing of it), one of a board
    // of thousands of documents is freed on a worker thread.
    freeOnWorker(std::move(sent));
    co_return result;
}

} // namespace vp
