/*
 * Builds the copy from scratch: a new id from newId, the name plus " (copie)", the same loop,
 * overlay and screen shape, and `now` as its change time; every other field keeps a default
 * SavedPlaylist's value.
 */
#include "models/programme_duplicate.h"

namespace vp {

SavedPlaylist duplicateProgramme(const SavedPlaylist &original, const QDateTime &now,
                                 const std::function<QString()> &newId)
{
    SavedPlaylist copy;
    copy.localId = newId();
    copy.name = original.name + QStringLiteral(" (copie)");
    copy.loop = original.loop;
    copy.overlay = original.overlay;
    copy.roundScreen = original.roundScreen;
    copy.updatedAt = PreciseDateTime(now);
    copy.items.reserve(original.items.size());
    for (const PlaylistItem &item : original.items) {
        PlaylistItem itemCopy = item;
        // newId is called once for the programme and once for each item, so every copy gets ids of
        // its own.
        itemCopy.id = newId();
        copy.items.append(std::move(itemCopy));
    }
    return copy;
}

} // namespace vp
