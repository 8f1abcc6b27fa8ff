#pragma once

#include <QString>
#include <QStringList>

namespace vp {

struct WorldClockForm;

// What the world clock's preview shows for a form: sample clocks, never the real time. The
// painter draws it in the form's colours.
struct WorldClockPreview
{
    static constexpr int kFlatHeight = 120;
    static constexpr int kFlatShown = 4;

    bool round = false;
    bool digital = false;
    // Width of each dial (a digital clock's text box is as wide and half as high).
    int dialSize = 0;
    // Flat: the names under the first four dials ("Ville" for an empty list).
    QStringList names{};
    // Flat: "+N" for the cities past the fourth, else empty.
    QString more{};
    // Round: the first city's name in capitals under the one large dial.
    QString title{};
    // Round, compact layout with two cities or more: the second to fourth cities, shown small.
    QStringList compactNames{};
    // Round, scroll layout with two cities or more: one dot per city, the first in the accent.
    int dots = 0;

    static WorldClockPreview describe(const WorldClockForm &form);

    bool operator==(const WorldClockPreview &) const = default;
};

} // namespace vp
