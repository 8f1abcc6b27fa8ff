#pragma once

#include "models/playlist_item.h"
#include "utils/json_fields.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// A programme as sent to one player inside a manifest; never read back.
struct Playlist
{
    QString version{};
    QString name{};
    bool loop = true;
    QList<PlaylistItem> items{};
    std::optional<Json> overlay{}; // the players' form of the overlay, when one is shown

    Json toJson(const ApiKeys &keys) const;

    // The manifest version: `now` in UTC, whole seconds, "2025-03-07T14:05:09Z".
    static QString newVersion(const QDateTime &now);
};

} // namespace vp
