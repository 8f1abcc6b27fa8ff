#pragma once

#include "models/item_kind.h"
#include "models/playlist_item.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vp {

struct AppServices;
class DialogRegistry;

// The programme editor's add and edit actions: which dialog of the registry serves which kind,
// as the add sheet offers it or as an item was read. Every step is awaited over `context` (the
// editor); once it is gone, nothing more is opened and nothing is returned.
class ItemDispatch
{
  public:
    // The add sheet, then the kind chosen. Completes with the items to append at the end of the
    // programme, in order; empty when nothing is added.
    static QCoro::Task<QList<PlaylistItem>> add(QWidget *context, AppServices &services,
                                                DialogRegistry &dialogs, bool round);

    // One kind of the add sheet. A dialog's item always gets a fresh id (whatever it carries:
    // the id is ours to give); a horoscope is made at once, photos and videos are imported.
    static QCoro::Task<QList<PlaylistItem>> addKind(QWidget *context, AppServices &services,
                                                    const DialogRegistry &dialogs, KindId kind);

    // The dialog of `item`'s kind, opened to edit it. Completes with the item to put in its
    // place as returned, or nothing (cancelled, or a photo, a video or an item of no known
    // kind, which have no dialog).
    static QCoro::Task<std::optional<PlaylistItem>>
    edit(QWidget *context, const DialogRegistry &dialogs, PlaylistItem item);
    // The same for the item at `index` of `items`, which the caller goes on holding: the dialog
    // gets a copy made on a worker thread, as a board's item carries thousands of records, too
    // many to copy while the window waits. The list is shared with the worker, not copied.
    static QCoro::Task<std::optional<PlaylistItem>> editCopyOf(QWidget *context,
                                                               const DialogRegistry &dialogs,
                                                               QList<PlaylistItem> items,
                                                               int index);

    // Photos and videos from the file chooser, several at once: asks the seconds per photo
    // when there is one, copies every file into the media folder and completes with their items
    // in the chooser's order. A copy that fails is told in an alert and adds nothing.
    static QCoro::Task<QList<PlaylistItem>> importMedia(QWidget *context, AppServices &services);
};

} // namespace vp
