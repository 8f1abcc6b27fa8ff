#include "models/programme_summary.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vp {

namespace {

// When `time` was, in microseconds, as its wall-clock reading: no time-zone look-up.
qint64 wallClockMicros(const PreciseDateTime &time)
{
    if (!time.isValid()) return 0;
    constexpr qint64 kMicrosPerDay = 86'400'000'000;
    return time.date().toJulianDay() * kMicrosPerDay +
           qint64(time.time().msecsSinceStartOfDay()) * 1000 + time.microsecond();
}

} // namespace

ProgrammeSummary ProgrammeSummary::named(const SavedPlaylist &programme)
{
    ProgrammeSummary summary;
    summary.localId = programme.localId;
    summary.name = programme.name;
    summary.itemCount = programme.items.size();
    summary.roundScreen = programme.roundScreen;
    summary.updatedAt = programme.updatedAt;
    return summary;
}

ProgrammeSummary ProgrammeSummary::of(const SavedPlaylist &programme)
{
    ProgrammeSummary summary = named(programme);
    const qsizetype shown = std::min<qsizetype>(programme.items.size(), kPreviewCount);
    summary.previews.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        summary.previews.append(ThumbnailDrawing::of(programme.items[i], false));
    return summary;
}

QString ProgrammeSummary::displayName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Programme sans nom") : name;
}

// Most recently changed first, programmes changed at the same time in stored order. A local
// time's conversion to an instant looks the time zone up each time and costs far more than the
// comparison: the dates as the store gives them, local times without an offset, are compared by
// their wall-clock reading, which orders them as their instants do (a time in the hour repeated
// when clocks go back is always read with the same offset, and one in the hour skipped was moved
// past it when read). Should any date be of another kind, all are compared as instants.
void ProgrammeSummary::sortMostRecentFirst(QList<ProgrammeSummary> &programmes)
{
    const bool allLocal = std::all_of(programmes.cbegin(), programmes.cend(), [](const auto &p) {
        return p.updatedAt.timeSpec() == Qt::LocalTime;
    });
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(programmes.size());
    for (qsizetype i = 0; i < programmes.size(); ++i) {
        const PreciseDateTime &changed = programmes.at(i).updatedAt;
        order.emplace_back(-(allLocal ? wallClockMicros(changed) : changed.toMicrosSinceEpoch()),
                           i);
    }
    std::sort(order.begin(), order.end());
    // Moved into place where they stand: a second list would be freed here, and its memory,
    // taken on the worker that parsed the store, costs a millisecond to give back there.
    std::vector<qsizetype> place(order.size());
    for (qsizetype rank = 0; rank < qsizetype(order.size()); ++rank)
        place[order[rank].second] = rank;
    for (qsizetype i = 0; i < qsizetype(place.size()); ++i) {
        while (place[i] != i) {
            const qsizetype to = place[i];
            std::swap(programmes[i], programmes[to]);
            std::swap(place[i], place[to]);
        }
    }
}

} // namespace vp
