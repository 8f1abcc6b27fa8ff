#pragma once

#include <QString>

namespace vp {

// A media file that travels with a manifest: the manifest names it by `remoteName`, the upload
// reads its bytes from `localPath` on this computer.
struct PlaylistUploadFile
{
    QString remoteName;
    QString localPath;

    friend bool operator==(const PlaylistUploadFile &, const PlaylistUploadFile &) = default;
};

} // namespace vp
