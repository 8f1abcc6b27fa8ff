#pragma once

#include "services/players/playlist_upload_file.h"
#include "utils/json_fields.h"

#include <QList>
#include <QString>

namespace vp {

// A weekly bundle or a zone layout ready to send.
struct BundleBuildResult
{
    Json manifest = Json::object();
    // In the order the files were first met.
    QList<PlaylistUploadFile> uploads{};
    // The manifest's "version", kept apart so the caller can record what the player received.
    QString version{};
};

} // namespace vp
