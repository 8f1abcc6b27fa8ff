#pragma once

#include <QString>

namespace vp {

// One railway station found by the station search.
struct StationCandidate
{
    // Stop-area identifier, what the players ask the timetables for.
    QString id;
    QString name;

    bool operator==(const StationCandidate &) const = default;
};

} // namespace vp
