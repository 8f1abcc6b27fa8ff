#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a video channel: the player shows the latest video of a channel, or turns
// through its few latest ones, and fetches them itself with the Google key the item carries.
class YoutubeItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The note under the form for a number of videos.
    static QString noteFor(int videoCount);

    static constexpr int kDefaultDuration = 20;
    static constexpr int kMaxVideos = 5;
};

} // namespace vp
