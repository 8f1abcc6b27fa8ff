#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace vp {

// Adds or edits a text slide: the text, its colours, size, font and alignment, a background
// photo and the duration, with a preview that follows every change.
class TextItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The fonts offered, in order: the value stored (empty for the system font) and its label.
    static const QList<std::pair<QString, QString>> &fonts();

    // The preview's size for a slide size: a third of it, kept within 10..28.
    static int previewPixelSize(double fontSize);
    // The size as shown beside "Taille du texte": rounded, halves away from zero.
    static int shownSize(double fontSize);

    static constexpr int kDefaultDuration = 6;
};

} // namespace vp
