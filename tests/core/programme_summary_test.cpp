// What the programme lists keep of a stored programme, and their order, most recent first.
#include "models/programme_summary.h"
#include "support/item_builders.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace vp;

namespace {

// Only the name and the change time are set, since the sort reads only these.
ProgrammeSummary changedAt(const char *name, const PreciseDateTime &when)
{
    ProgrammeSummary summary;
    summary.name = QString::fromUtf8(name);
    summary.updatedAt = when;
    return summary;
}

// The names keep the list's order, so a case can state the sorted order directly.
QStringList names(const QList<ProgrammeSummary> &programmes)
{
    QStringList names;
    for (const ProgrammeSummary &programme : programmes)
        names << programme.name;
    return names;
}

} // namespace

// Summaries are sorted by instant, latest first. Equal times keep their input order ("same 1"
// before "same 2"), and a summary never dated sorts last. The "micro" entry is built from base
// with an added 7, and it sorts just ahead of the two entries at base itself.
TEST(ProgrammeSummary, SortsMostRecentFirstKeepingTheOrderOfEqualTimes)
{
    // Paris is an hour ahead of UTC in January: 09:30 UTC is after 10:00 in Paris.
    test::ScopedTimeZone paris("Europe/Paris");
    // With no zone given, base is 10:00 Paris time, which is 09:00 UTC. So the 09:30 UTC entry is
    // the newest in the last case.
    const QDateTime base(QDate(2025, 1, 1), QTime(10, 0));
    const QDateTime utc(QDate(2025, 1, 1), QTime(9, 30), QTimeZone::utc());
    const struct
    {
        const char *label;
        QList<ProgrammeSummary> programmes;
        QStringList expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"days, minutes and microseconds apart, two at the same time",
         {changedAt("old", base.addDays(-1)), changedAt("new", base.addDays(3)),
          changedAt("same 1", base), changedAt("minute", base.addSecs(60)),
          changedAt("micro", PreciseDateTime(base, 7)), changedAt("same 2", base)},
         {"new", "minute", "micro", "same 1", "same 2", "old"}},
        {"a date never set is the oldest",
         {changedAt("none", PreciseDateTime()), changedAt("dated", base)},
         {"dated", "none"}},
        {"a date with an offset: all compared as instants",
         {changedAt("paris", base), changedAt("utc", utc), changedAt("earlier", base.addSecs(-60))},
         {"utc", "paris", "earlier"}},
    };
    for (const auto &c : cases) {
        // The sort works in place, so each case sorts its own copy.
        QList<ProgrammeSummary> programmes = c.programmes;
        ProgrammeSummary::sortMostRecentFirst(programmes);
        EXPECT_EQ(names(programmes), c.expected) << c.label;
    }
}

// The counts are zero, exactly kPreviewCount, and three more than that. itemCount counts every
// item, but previews stop at kPreviewCount.
TEST(ProgrammeSummary, KeepsThePreviewsOfTheFirstItemsOnly)
{
    for (const int count :
         {0, ProgrammeSummary::kPreviewCount, ProgrammeSummary::kPreviewCount + 3}) {
        SavedPlaylist programme;
        programme.localId = QStringLiteral("p");
        programme.name = QStringLiteral("Vitrine");
        programme.roundScreen = true;
        programme.updatedAt = QDateTime(QDate(2025, 1, 1), QTime(10, 0));
        // The first item is a clock and the rest are text, so the first preview is of a kind the
        // others are not.
        for (int i = 0; i < count; ++i)
            programme.items << test::itemOfKind(i == 0 ? PlaylistItemType::clock
                                                       : PlaylistItemType::text);
        const ProgrammeSummary summary = ProgrammeSummary::of(programme);
        EXPECT_EQ(summary.itemCount, count);
        EXPECT_EQ(summary.previews.size(), std::min(count, ProgrammeSummary::kPreviewCount));
        if (count > 0) {
            EXPECT_EQ(summary.previews.first(),
                      ThumbnailDrawing::of(programme.items.first(), false));
        }
        // named() keeps the listing fields (id, name, count, round screen, time) but draws no
        // previews.
        const ProgrammeSummary named = ProgrammeSummary::named(programme);
        EXPECT_TRUE(named.previews.isEmpty());
        EXPECT_EQ(named.localId, programme.localId);
        EXPECT_EQ(named.name, programme.name);
        EXPECT_EQ(named.itemCount, count);
        EXPECT_TRUE(named.roundScreen);
        EXPECT_EQ(named.updatedAt, programme.updatedAt);
    }
}
