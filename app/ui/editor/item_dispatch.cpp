#include "ui/editor/item_dispatch.h"

#include "app_services.h"
#include "platform/worker_job.h"
#include "services/storage/media_import.h"
#include "services/storage/scaled_picture.h"
#include "ui/editor/add_item_sheet.h"
#include "ui/editor/batch_duration_dialog.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/still_shown.h"
#include "ui/shell/dialog_registry.h"
#include "utils/uuid.h"

#include <QFileInfo>
#include <QPointer>

namespace vp {

namespace {

using ItemResult = DialogRegistry::ItemResult;

QCoro::Task<ItemResult> nothing()
{
    co_return std::nullopt;
}

QList<FileTypeFilter> mediaFilters()
{
    FileTypeFilter photosAndVideos = FilePicker::imageFilter();
    photosAndVideos.label = QStringLiteral("Photos et vidéos");
    photosAndVideos.extensions << QStringLiteral("heic") << QStringLiteral("heif")
                               << QStringLiteral("mp4") << QStringLiteral("mov")
                               << QStringLiteral("m4v") << QStringLiteral("webm")
                               << QStringLiteral("avi") << QStringLiteral("mkv")
                               << QStringLiteral("3gp");
    return {photosAndVideos};
}

} // namespace

QCoro::Task<QList<PlaylistItem>> ItemDispatch::add(QWidget *context, AppServices &services,
                                                   DialogRegistry &dialogs, bool round)
{
    QPointer<QWidget> alive(context);
    const std::optional<KindId> kind =
        co_await showAddItemSheet(context, round, dialogs.addSheetCategory);
    if (!kind || !stillShown(alive)) co_return {};
    co_return co_await addKind(context, services, dialogs, *kind);
}

QCoro::Task<QList<PlaylistItem>> ItemDispatch::addKind(QWidget *context, AppServices &services,
                                                       const DialogRegistry &dialogs, KindId kind)
{
    if (kind == KindId::media) co_return co_await importMedia(context, services);
    QList<PlaylistItem> added;
    if (kind == KindId::horoscope) {
        added.append(PlaylistItem::horoscope(services.apiKeys, {.id = newUuid()}));
        co_return added;
    }
    QPointer<QWidget> alive(context);
    QCoro::Task<ItemResult> dialog = dialogs.open(context, kind, std::nullopt);
    ItemResult result = co_await std::move(dialog);
    if (!result || !stillShown(alive)) co_return added;
    result->id = newUuid();
    added.append(std::move(*result));
    co_return added;
}

QCoro::Task<std::optional<PlaylistItem>>
ItemDispatch::edit(QWidget *context, const DialogRegistry &dialogs, PlaylistItem item)
{
    QPointer<QWidget> alive(context);
    // Photos and videos are changed in the editor itself, whatever the registry holds.
    const ItemKind *kind = ItemKind::of(item);
    const bool hasDialog = kind && kind->family != ItemFamily::media;
    // Handed over, not copied: a board's item carries thousands of records.
    QCoro::Task<ItemResult> dialog =
        hasDialog ? dialogs.open(context, kind->id, std::move(item)) : nothing();
    ItemResult result = co_await std::move(dialog);
    if (!stillShown(alive)) co_return std::nullopt;
    co_return result;
}

QCoro::Task<std::optional<PlaylistItem>> ItemDispatch::editCopyOf(QWidget *context,
                                                                  const DialogRegistry &dialogs,
                                                                  QList<PlaylistItem> items,
                                                                  int index)
{
    if (index < 0 || index >= items.size()) co_return std::nullopt;
    QPointer<QWidget> alive(context);
    // Copied on a worker, not here: besides the pause, a copy made on this thread and freed on a
    // worker (as the dialog frees it) leaves its thousands of small blocks for this thread's
    // allocator to gather at its next large request, a pause of its own.
    WorkerJob<PlaylistItem> copying =
        onWorker([](const QList<PlaylistItem> &given, int at) { return given.at(at); },
                 std::move(items), index);
    PlaylistItem copy = co_await copying;
    if (!stillShown(alive)) {
        freeOnWorker(std::move(copy));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<PlaylistItem>> editing = edit(context, dialogs, std::move(copy));
    co_return co_await std::move(editing);
}

QCoro::Task<QList<PlaylistItem>> ItemDispatch::importMedia(QWidget *context, AppServices &services)
{
    QPointer<QWidget> alive(context);
    QList<PlaylistItem> none;
    // Photos and videos are looked for where the pictures are, not in the documents (where
    // the program's own media folder stands).
    FilePickRequest request{.kind = FilePickRequest::Kind::openMany,
                            .title = QStringLiteral("Photos et vidéos"),
                            .filters = mediaFilters(),
                            .startIn = FilePickRequest::StartIn::pictures};
    const QStringList paths = co_await services.files->pick(context, std::move(request));
    if (paths.isEmpty() || !stillShown(alive)) co_return none;
    // Read from the headers, before anything is asked, decoded or copied.
    for (const QString &path : paths) {
        if (MediaImport::looksLikeVideo(path)) continue;
        if (const std::optional<QString> refusal = pictureSizeRefusal(path)) {
            const QString text =
                QStringLiteral("%1 : %2").arg(QFileInfo(path).fileName(), *refusal);
            co_await showAlert(context, QStringLiteral("Import impossible"), text);
            co_return none;
        }
    }

    int photoSeconds = MediaImport::kDefaultPhotoSeconds;
    const bool anyPhoto = std::any_of(paths.begin(), paths.end(), [](const QString &path) {
        return !MediaImport::looksLikeVideo(path);
    });
    if (anyPhoto) {
        const std::optional<int> asked = co_await askBatchImageDuration(context);
        if (!stillShown(alive)) co_return none;
        photoSeconds = asked.value_or(MediaImport::kDefaultPhotoSeconds);
    }

    QString failure;
    try {
        QList<PlaylistItem> items = co_await MediaImport::run(services.media, paths, photoSeconds);
        co_return items;
    } catch (const MediaStoreError &error) {
        failure = error.message();
    }
    // Told, not dropped: the user picked files and would otherwise see nothing happen.
    if (stillShown(alive))
        co_await showAlert(context, QStringLiteral("Import impossible"), failure);
    co_return none;
}

} // namespace vp
