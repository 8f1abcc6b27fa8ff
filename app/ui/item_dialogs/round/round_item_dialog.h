#pragma once

#include "models/modules/round_item_form.h"
#include "models/playlist_item.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/mini_dial_painter.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class QPainter;
class QRectF;
class QWidget;

namespace vp {

// Adds or edits the round clock (KindId::roundClock) or the round weather of the day
// (KindId::roundWeather): the clock's style, numerals, colours, date and seconds and its centre
// text, or the weather's city, checked against the weather service on demand, and its background; a
// preview on a disc above and the display duration below.
class RoundItemDialog
{
  public:
    static QCoro::Task<std::optional<PlaylistItem>> show(QWidget *parent, ItemDialogContext context,
                                                         QString rawType,
                                                         std::optional<PlaylistItem> initial);

    // One centred line of the preview.
    struct PreviewLine
    {
        QString text;
        double pixelSize = 10;
        QFont::Weight weight = QFont::Normal;
        QColor color;
        double letterSpacing = 0;
        // A sun drawn before the text.
        bool sun = false;

        bool operator==(const PreviewLine &) const = default;
    };

    // What the preview draws on its disc: a fill (a vertical gradient when `bottom` differs
    // from `top`), then a dial or centred lines.
    struct Preview
    {
        QColor top;
        QColor bottom;
        std::optional<MiniDialPainter> dial;
        QList<PreviewLine> lines;
    };

    static Preview describePreview(const RoundItemForm &form);
    static void paintPreview(QPainter &painter, const QRectF &disc, const Preview &preview);
};

} // namespace vp
