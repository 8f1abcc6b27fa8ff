#pragma once

#include "models/add_item_choice.h"
#include "models/playlist_item.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vp {

struct AppServices;
struct DialogRegistry;

// The programme editor's add and edit actions: which dialog of the registry serves which choice
// of the add sheet and which kind of item, with which arguments. Every step is awaited over
// `context` (the editor); once it is gone, nothing more is opened and nothing is returned.
class ItemDispatch
{
  public:
    // The add sheet, then the choice. Completes with the items to append at the end of the
    // programme, in order; empty when nothing is added.
    static QCoro::Task<QList<PlaylistItem>> add(QWidget *context, AppServices &services,
                                                bool round);

    // One choice of the add sheet. A dialog's item always gets a fresh id (whatever it carries:
    // the id is ours to give); a horoscope is made at once.
    static QCoro::Task<QList<PlaylistItem>> addChoice(QWidget *context, AppServices &services,
                                                      AddItemChoice choice);

    // The dialog of `item`'s kind, opened to edit it. Completes with the item to put in its
    // place as returned, or nothing (cancelled, or a photo, a video or an item of no known
    // family, which have no dialog).
    static QCoro::Task<std::optional<PlaylistItem>>
    edit(QWidget *context, const DialogRegistry &dialogs, PlaylistItem item);

    // The dialog of an info module (world clock, day, birthdays, finance; flat or round) chosen
    // from its raw type; nothing at once for any other raw type.
    static QCoro::Task<std::optional<PlaylistItem>>
    showInfoModuleDialog(QWidget *context, const DialogRegistry &dialogs, QString rawType,
                         std::optional<PlaylistItem> initial);

    // Photos and videos from the file chooser, several at once: asks the seconds per photo
    // when there is one, copies every file into the media folder and completes with their items
    // in the chooser's order. A copy that fails is told in an alert and adds nothing.
    static QCoro::Task<QList<PlaylistItem>> importMedia(QWidget *context, AppServices &services);
};

} // namespace vp
