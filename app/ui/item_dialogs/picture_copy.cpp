#include "ui/item_dialogs/picture_copy.h"

#include "platform/clock.h"
#include "platform/file_picker.h"
#include "services/storage/scaled_picture.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"

#include <exception>

namespace vp {

PictureCopy::PictureCopy(ItemDialog *dialog, ItemDialogContext context, QString prefix)
    : m_dialog(dialog), m_context(std::move(context)), m_prefix(std::move(prefix))
{}

QCoro::Task<> PictureCopy::pickAndCopy(std::function<void(const QString &)> apply)
{
    // The row holding this object may go with its dialog while we wait: work from copies.
    QPointer<ItemDialog> dialog = m_dialog;
    FilePicker *files = m_context.files;
    const Clock *clock = m_context.clock;
    ItemDialogContext::PersistPicture persist = m_context.persistPicture;
    const QString prefix = m_prefix;
    std::shared_ptr<quint64> latest = m_latest;
    if (!stillShown(dialog) || !files || !clock || !persist) co_return;

    QCoro::Task<std::optional<QString>> picking = files->pickImage(dialog.data());
    const std::optional<QString> picked = co_await std::move(picking);
    if (!picked || !stillShown(dialog)) co_return;
    // Read from the header: nothing of a refused picture is decoded or copied.
    if (const std::optional<QString> refusal = pictureSizeRefusal(*picked)) {
        showSnackBar(dialog.data(), *refusal);
        co_return;
    }

    const quint64 pick = ++*latest;
    const QString baseName = prefix + QString::number(clock->now().toMSecsSinceEpoch());
    dialog->copyStarted();
    std::optional<QString> copied;
    try {
        QCoro::Task<QString> copying = persist(*picked, baseName);
        copied = co_await std::move(copying);
    } catch (const std::exception &) {
        // No message: the row simply keeps what it showed.
    }
    if (!stillShown(dialog)) co_return;
    if (copied && pick == *latest) apply(*copied);
    dialog->copyFinished();
}

} // namespace vp
