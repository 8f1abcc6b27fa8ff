/*
 * Both factories fill the same three fields. Only a programme is turned into JSON here, with the
 * keys; a bundle already arrives as JSON.
 */
#include "services/players/send_manifest.h"

namespace vp {

SendManifest SendManifest::fromProgramme(const ManifestBuildResult &built, const ApiKeys &keys)
{
    return {built.playlist.toJson(keys), built.uploads, built.playlist.version};
}

SendManifest SendManifest::fromBundle(const BundleBuildResult &built)
{
    return {built.manifest, built.uploads, built.version};
}

} // namespace vp
