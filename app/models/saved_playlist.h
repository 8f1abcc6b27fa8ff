#pragma once

#include "models/playlist_item.h"
#include "models/program_overlay.h"
#include "utils/precise_date_time.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

struct SavedPlaylistChanges
{
    std::optional<QString> name{};
    std::optional<PreciseDateTime> updatedAt{};
    std::optional<QString> lastSentToDeviceId{};
    std::optional<QString> lastSentVersion{};
    std::optional<bool> roundScreen{};
};

// A programme as kept on this computer (in the store and in export files), items in their
// local form.
struct SavedPlaylist
{
    QString localId{};
    QString name{};
    bool loop = true;
    QList<PlaylistItem> items{};
    ProgramOverlay overlay{};
    QString theme = QStringLiteral("noir");
    // Time of the last save, local. Whoever makes a programme sets it from the clock; a record
    // left without one is written without "updatedAt", which reads back as the time of reading.
    PreciseDateTime updatedAt{};
    std::optional<QString> lastSentToDeviceId{};
    std::optional<QString> lastSentVersion{};
    bool roundScreen = false;

    Json toJson(const ApiKeys &keys) const;
    // Fails with a JsonTypeError when "localId" is missing or not text, when a value has the
    // wrong JSON type or an item cannot be read. A missing or unreadable "updatedAt" is `now`.
    static SavedPlaylist fromJson(const Json &object, const QDateTime &now);
    // The same, taking the items out of `object` rather than copying them.
    static SavedPlaylist fromJson(Json &&object, const QDateTime &now);

    // Last-send fields can be set but not emptied here; localId, loop, items, overlay and theme
    // are always kept.
    SavedPlaylist copyWith(const SavedPlaylistChanges &changes) const;
};

} // namespace vp
