#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Adds a free photo: a search in the photo library, a pick in a grid of thumbnails, and one
// download into the media folder, so the player shows a local image and needs no Internet
// for it. It only adds; the image item it makes is edited like any other image.
class UnsplashItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent,
                                                         ItemDialogContext context);

    static constexpr int kDefaultDuration = 5;
};

} // namespace vp
