#pragma once

#include <QString>

namespace vp {

// One photo found by the photo search. The photographer's name is not kept.
struct UnsplashPhoto
{
    QString id;
    QString thumbUrl;
    QString url;
    // Where the photo service is told that the photo was used.
    QString downloadLocation;
    QString description;

    bool operator==(const UnsplashPhoto &) const = default;
};

} // namespace vp
