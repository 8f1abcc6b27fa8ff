#pragma once

#include "utils/json_fields.h"

#include <QString>

namespace vp {

struct PlaylistItem;

// What the clock item keeps in its `extra` beside the shared item fields: the dial numerals, and
// for the analog clock the column of time and date next to the dial with its two short texts.
struct ClockItemForm
{
    // One of the dial numerals codes ("all", "quarters", "roman", "none").
    QString numerals = QStringLiteral("all");
    // The column beside the dial; a new clock shows it.
    bool details = true;
    QString label;
    QString message;

    // A new clock (no item) opens with the defaults; a stored one with what its keys hold, a key
    // of the wrong kind being read as absent.
    static ClockItemForm read(const PlaylistItem *item);
    // `opened` (the item's extra at opening) with the clock's keys written over it: the details
    // only for an analog clock that shows them, the texts trimmed and dropped when empty.
    Json write(const Json &opened, bool analog) const;
};

} // namespace vp
