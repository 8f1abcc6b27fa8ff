#pragma once

// What a fake player received as programme uploads: the requests, the manifest of each, and how
// many files went with it.

#include "support/fake_player.h"

#include <QList>

namespace vp::test {

inline QList<FakeRequest> playlistUploads(const FakePlayer &player)
{
    QList<FakeRequest> found;
    for (const FakeRequest &request : player.requests()) {
        if (request.path == QLatin1String("/playlist")) found << request;
    }
    return found;
}

// The JSON part of an upload (the only part the fake keeps), or null when there is none.
inline Json manifestOf(const FakeRequest &upload)
{
    for (const FakePart &part : upload.parts) {
        if (!part.content.isEmpty()) return Json::parse(part.content.toStdString());
    }
    return Json();
}

inline int filePartCount(const FakeRequest &upload)
{
    int files = 0;
    for (const FakePart &part : upload.parts)
        files += part.content.isEmpty() ? 1 : 0;
    return files;
}

} // namespace vp::test
