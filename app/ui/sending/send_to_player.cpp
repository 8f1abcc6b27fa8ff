#include "ui/sending/send_to_player.h"

#include "platform/worker_job.h"
#include "services/http/cancel_token.h"
#include "services/players/device_api.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/progress_dialog.h"
#include "ui/kit/still_shown.h"
#include "ui/sending/face_guard.h"
#include "ui/sending/round_screen_guard.h"
#include "utils/user_error.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace vp {

namespace {

// Set on a screen while a send started from it runs.
constexpr char kSendingProperty[] = "vpSendToPlayerRunning";

// Clears the mark when the road ends, however it ends.
struct SendingMark
{
    QPointer<QWidget> screen;

    explicit SendingMark(QWidget *widget) : screen(widget)
    {
        screen->setProperty(kSendingProperty, true);
    }
    ~SendingMark()
    {
        if (screen) screen->setProperty(kSendingProperty, QVariant());
    }
    SendingMark(const SendingMark &) = delete;
    SendingMark &operator=(const SendingMark &) = delete;
};

QString genericFailure()
{
    return QStringLiteral("L'envoi n'a pas pu se faire.");
}

QString genericRecordFailure()
{
    return QStringLiteral("erreur inattendue.");
}

enum class Upload { done, cancelled, failed, screenGone };

struct UploadResult
{
    Upload upload = Upload::failed;
    QString failure{};
    // Shared with the uploads of every face, never copied.
    std::shared_ptr<const SendManifest> manifest{};
};

// The French text of what `step` threw; null when it ran through.
QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const UserError &error) {
        return error.message();
    } catch (const std::exception &) {
        return genericFailure();
    }
    return {};
}

// The manifest of an attempt, built on a worker thread, or why it could not be.
struct BuiltManifest
{
    std::shared_ptr<const SendManifest> manifest{};
    QString failure{};
};

QCoro::Task<BuiltManifest> buildManifest(const SendToPlayerOptions &options)
{
    BuiltManifest built;
    std::shared_ptr<const ManifestWork> work;
    built.failure = failureOf([&] { work = options.buildManifest(); });
    if (!built.failure.isNull()) co_return built;
    // A board of thousands of documents takes a manifest of megabytes.
    WorkerJob<BuiltManifest> building = onWorker(
        [](const std::shared_ptr<const ManifestWork> &making) {
            BuiltManifest made;
            made.failure = failureOf(
                [&] { made.manifest = std::make_shared<const SendManifest>(making->build()); });
            return made;
        },
        std::move(work));
    co_return co_await building;
}

// One attempt after the guards: show the progress, build, post to each face in turn.
QCoro::Task<UploadResult> uploadToFaces(QPointer<QWidget> screen, DeviceApi &api,
                                        const SendToPlayerOptions &options, SendFaces faces)
{
    UploadResult result;

    // A fresh dialog per attempt: its progress starts from 0 each time.
    QPointer<ProgressDialog> progress = new ProgressDialog(screen, options.progressTitle);
    CancelToken token;
    auto cancelled = std::make_shared<bool>(false);
    if (options.cancellable) {
        auto *cancel = new QPushButton(QStringLiteral("Annuler"), progress);
        cancel->setObjectName(QStringLiteral("progressCancel"));
        cancel->setAutoDefault(false);
        applyTextButtonStyle(cancel);
        progress->footerLayout()->addStretch();
        progress->footerLayout()->addWidget(cancel);
        QObject::connect(cancel, &QPushButton::clicked, progress.data(),
                         [progress, token, cancelled] {
                             *cancelled = true;
                             token.cancel();
                             if (progress) progress->finish();
                         });
    }
    progress->start();

    BuiltManifest built = co_await buildManifest(options);
    result.manifest = std::move(built.manifest);
    result.failure = std::move(built.failure);

    // One bar for the whole attempt: each face fills its share after the faces before it, so the
    // bar never runs back when the next face starts.
    auto faceIndex = std::make_shared<int>(0);
    const double faceCount = std::max<qsizetype>(faces.size(), 1);
    const DeviceApi::ProgressCallback onProgress = [progress, faceIndex, faceCount](qint64 sent,
                                                                                    qint64 total) {
        if (total > 0 && progress) {
            const double fraction = static_cast<double>(sent) / static_cast<double>(total);
            progress->setProgress((*faceIndex + fraction) / faceCount);
        }
    };

    bool uploadCancelled = false;
    try {
        for (qsizetype i = 0; i < faces.size() && result.manifest; ++i) {
            // The client belongs to the screen: never touch it once the screen is gone.
            if (!stillShown(screen) || *cancelled) break;
            *faceIndex = static_cast<int>(i);
            const std::shared_ptr<const Json> manifest(result.manifest, &result.manifest->manifest);
            co_await api.sendManifest(options.device.ip, options.device.port, faces.at(i),
                                      result.manifest->uploads, manifest, onProgress, token);
        }
    } catch (const UploadCancelled &) {
        uploadCancelled = true;
    } catch (const UserError &error) {
        result.failure = error.message();
    } catch (const std::exception &) {
        result.failure = genericFailure();
    }

    if (progress) progress->finish();
    if (!stillShown(screen)) {
        result.upload = Upload::screenGone;
    } else if (*cancelled) {
        result.upload = Upload::cancelled;
    } else if (uploadCancelled) {
        // Only "Annuler" cancels the token; the client cancels on its own only as it goes away.
        result.upload = Upload::screenGone;
    } else {
        result.upload = result.failure.isNull() ? Upload::done : Upload::failed;
    }
    co_return result;
}

// Holds an attempt's manifest, and hands it to a worker thread to be freed however the attempt
// ends: one of thousands of documents takes milliseconds to free.
struct ManifestOnWorker
{
    std::shared_ptr<const SendManifest> manifest;

    explicit ManifestOnWorker(std::shared_ptr<const SendManifest> held) : manifest(std::move(held))
    {}
    ~ManifestOnWorker()
    {
        if (manifest) freeOnWorker(std::move(manifest));
    }
    ManifestOnWorker(const ManifestOnWorker &) = delete;
    ManifestOnWorker &operator=(const ManifestOnWorker &) = delete;
};

// The caller's record step, once every face took the manifest.
QCoro::Task<SendOutcome> recordSend(QPointer<QWidget> screen, const SendToPlayerOptions &options,
                                    const SendManifest &manifest)
{
    QString failure;
    try {
        if (options.recordSend) co_await options.recordSend(manifest);
    } catch (const UserError &error) {
        failure = error.message();
    } catch (const std::exception &) {
        failure = genericRecordFailure();
    }
    if (!stillShown(screen)) co_return SendOutcome::screenGone;
    if (failure.isNull()) co_return SendOutcome::sent;
    // The player has it: sending again would not mend the record, so no new attempt is offered.
    const QString title = QStringLiteral("Enregistrement impossible");
    const QString text = QStringLiteral("L'écran a bien reçu l'envoi, mais cette appli n'a pas pu "
                                        "l'enregistrer : ") +
                         failure;
    co_await showAlert(screen, title, text);
    co_return stillShown(screen) ? SendOutcome::sentNotRecorded : SendOutcome::screenGone;
}

} // namespace

QCoro::Task<SendOutcome> sendToPlayer(QWidget *screenWidget, DeviceApi &api,
                                      SendToPlayerOptions handed)
{
    // Moved out of the coroutine's frame, which outlives the road: the frame goes with the task
    // that awaits it, at the end of the caller's statement or scope. The road's own values go as
    // it returns, so the caller then holds the last of what it shared with the options.
    const SendToPlayerOptions options = std::exchange(handed, {});
    QPointer<QWidget> screen(screenWidget);
    if (!stillShown(screen)) co_return SendOutcome::screenGone;
    if (screen->property(kSendingProperty).toBool()) co_return SendOutcome::alreadySending;
    const SendingMark mark(screen);

    for (;;) {
        if (options.roundScreenItems) {
            const bool go =
                co_await confirmRoundScreenSend(screen, options.device, *options.roundScreenItems);
            if (!stillShown(screen)) co_return SendOutcome::screenGone;
            if (!go) co_return SendOutcome::stopped;
        }

        const std::optional<SendFaces> faces =
            co_await pickFacesForSend(screen, api, options.device.ip, options.device.port);
        if (!stillShown(screen)) co_return SendOutcome::screenGone;
        if (!faces) co_return SendOutcome::stopped;
        if (options.onAttemptStarting) options.onAttemptStarting();

        UploadResult result = co_await uploadToFaces(screen, api, options, *faces);
        const ManifestOnWorker freed{std::move(result.manifest)};
        if (result.upload == Upload::screenGone) co_return SendOutcome::screenGone;
        if (result.upload == Upload::cancelled) co_return SendOutcome::cancelled;
        if (result.upload == Upload::done) {
            const SendOutcome outcome = co_await recordSend(screen, options, *freed.manifest);
            co_return outcome;
        }

        const QString title = QStringLiteral("Échec de l'envoi");
        if (!options.offerRetry) {
            co_await showAlert(screen, title, result.failure);
            co_return stillShown(screen) ? SendOutcome::failed : SendOutcome::screenGone;
        }
        QStringList choices;
        choices << QStringLiteral("Fermer") << QStringLiteral("Réessayer");
        const std::optional<int> answer =
            co_await askChoice(screen, title, result.failure, std::move(choices));
        if (!stillShown(screen)) co_return SendOutcome::screenGone;
        if (answer != 1) co_return SendOutcome::failed;
    }
}

} // namespace vp
