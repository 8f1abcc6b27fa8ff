#pragma once

#include <QString>

namespace vp {

// One place or business found by the place search.
struct PlaceCandidate
{
    QString id;
    QString name;
    QString address;

    bool operator==(const PlaceCandidate &) const = default;
};

} // namespace vp
