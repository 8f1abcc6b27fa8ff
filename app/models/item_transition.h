#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// The transitions a player can run into an item, by wire name and French label. The item tiles
// and the batch settings of the editor list them from here, in this order.
struct ItemTransition
{
    QString wireName;
    QString label;

    static const QList<ItemTransition> &all();
    // The item's transition when it is one of ours, else "none" (what players run for it).
    static QString effective(const std::optional<QString> &wireName);
    static QString labelOf(const std::optional<QString> &wireName);
};

} // namespace vp
