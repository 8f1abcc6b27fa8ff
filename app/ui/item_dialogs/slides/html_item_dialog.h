#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QWidget;

namespace vp {

// Adds or edits a web page shown full screen: for a fixed time, or on a touch screen for as long
// as visitors use it.
class HtmlItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         std::optional<PlaylistItem> initial);

    // The address the player opens for what was typed: none when blank; as typed (trimmed) when
    // it begins with "http://" or "https://" in any case; otherwise behind "https://".
    static std::optional<QString> normalizedUrl(const QString &typed);

    static constexpr int kDefaultDuration = 15;
    // Touch mode turns the default display time into a pause of five minutes without contact.
    static constexpr int kTouchDuration = 300;
};

} // namespace vp
