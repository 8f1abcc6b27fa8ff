#pragma once

#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vp {

// What sets one kind of published-sheet slide apart: the key figure or the menu of the day.
struct SheetKind
{
    QString objectName;
    QString addTitle;
    QString editTitle;
    QString waitingLabel;
    QString waitingHint;
    int defaultDuration;
    // What the preview shows: the player shows the waiting text only until the sheet is read,
    // so the preview names the kind instead.
    QString previewLabel;
    QString help;
    QString photoPrefix;
    // The stored address and waiting text of an item of the kind.
    std::function<std::optional<QString>(const PlaylistItem &)> address;
    std::function<std::optional<QString>(const PlaylistItem &)> waitingText;
    // The item of the kind; a waiting text is only given when one was typed.
    std::function<PlaylistItem(QString id, int durationSec, QString bgColor, QString textColor,
                               QString address, std::optional<QString> waitingText,
                               std::optional<QString> localFilePath)>
        build;
};

// Adds or edits a slide whose content the player reads itself from a sheet published on the web
// as CSV: the address, an optional waiting text, the colours, a background photo and the
// duration. Nothing is fetched here; only the address's scheme is checked.
class SheetItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         const SheetKind &kind,
                                                         std::optional<PlaylistItem> initial);

    static const SheetKind &keyFigure();
    static const SheetKind &menuOfTheDay();
};

} // namespace vp
