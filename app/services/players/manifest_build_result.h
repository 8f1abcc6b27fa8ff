#pragma once

#include "models/playlist.h"
#include "services/players/playlist_upload_file.h"

#include <QList>

namespace vp {

// One programme ready to send: the caller posts `playlist.toJson(keys)` with `uploads`.
struct ManifestBuildResult
{
    Playlist playlist{};
    // In the order the files were first met.
    QList<PlaylistUploadFile> uploads{};
};

} // namespace vp
