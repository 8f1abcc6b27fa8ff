#pragma once

#include "models/modules/availability_form.h"
#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits the room availability overview of a reception screen: up to 24 rooms, each with
// its display name, its direction and, for meeting rooms, the logo of its occupant for the day.
// Rooms come from the meeting rooms already set up in the stored programmes, from a calendar
// typed by hand, or from the known players (door plates, funeral salons). It reads the stored
// programmes and players but writes nothing; the only files it makes are the occupant logos it
// copies into the media folder.
class AvailabilityDialog
{
  public:
    // `kind` "meeting" or "funeral" fixes the kind; without it and without `initial` the user
    // chooses it; without it, an edited item keeps the kind it was saved with.
    static QCoro::Task<std::optional<PlaylistItem>>
    show(QWidget *parent, ItemDialogContext context, std::optional<PlaylistItem> initial,
         std::optional<QString> kind = std::nullopt);

    static constexpr int kDefaultDuration = 30;
    static constexpr int kLowestDuration = 5;
    static constexpr int kMaxRooms = AvailabilityForm::kMaxRooms;
    static constexpr int kRenameLength = 28;
};

} // namespace vp
