#pragma once

#include "services/players/bundle_build_result.h"
#include "services/players/manifest_build_result.h"
#include "services/players/playlist_upload_file.h"
#include "utils/json_fields.h"

#include <QList>
#include <QString>

namespace vp {

struct ApiKeys;

// What one send posts to each face of a player, whichever builder made it: the manifest in the
// players' JSON form, the files that go with it, and its version for the record of the send.
struct SendManifest
{
    Json manifest = Json::object();
    QList<PlaylistUploadFile> uploads{};
    QString version{};

    // A single programme; `keys` are written into the items that need them.
    static SendManifest fromProgramme(const ManifestBuildResult &built, const ApiKeys &keys);
    // A weekly bundle or a zone layout.
    static SendManifest fromBundle(const BundleBuildResult &built);
};

// Builds the manifest of one attempt on a worker thread, from what it holds: copies taken on the
// UI thread, never anything that the window may change meanwhile (a screen's members, the
// program's clock). Made once and never changed, it goes to the worker as a shared pointer to
// const.
class ManifestWork
{
  public:
    virtual ~ManifestWork() = default;
    virtual SendManifest build() const = 0;
};

} // namespace vp
