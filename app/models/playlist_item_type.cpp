/*
 * Converts item kinds to and from their wire names by scanning the shared ItemKind table, skipping
 * module kinds in both directions. A miss gives "unknown" or PlaylistItemType::unknown.
 */
#include "models/playlist_item_type.h"

#include "models/item_kind.h"

namespace vp {

QString wireName(PlaylistItemType type)
{
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.type == type && !kind.isModule()) return kind.wireType();
    }
    return QStringLiteral("unknown");
}

PlaylistItemType typeFromWire(QStringView wire)
{
    for (const ItemKind &kind : ItemKind::all()) {
        if (!kind.isModule() && wire == QLatin1String(kind.wire)) return kind.type;
    }
    return PlaylistItemType::unknown;
}

} // namespace vp
