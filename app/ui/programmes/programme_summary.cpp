/*
 * Builds ProgrammeSummary values from stored playlists and reads all of them from the store. named
 * copies the id, name, item count, screen shape and update time; of also adds preview drawings for
 * the first items. readProgrammeSummaries converts each playlist as the store's background read
 * hands it over, then returns the list it collected.
 */
#include "ui/programmes/programme_summary.h"

#include "services/storage/local_store.h"

#include <algorithm>
#include <memory>

namespace vp {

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
    // With fewer items than kPreviewCount, each item gets a preview; an empty programme gets none.
    const qsizetype shown = std::min<qsizetype>(programme.items.size(), kPreviewCount);
    summary.previews.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        summary.previews.append(ItemThumbnail::drawingFor(programme.items[i], false));
    return summary;
}

QCoro::Task<QList<ProgrammeSummary>> readProgrammeSummaries(LocalStore &store, bool previews)
{
    // The list is shared so that the callback's copy of the pointer and this frame append to and
    // return the same list.
    auto read = std::make_shared<QList<ProgrammeSummary>>();
    // A named task: GCC 12 destroys a temporary awaiter of a co_await twice.
    QCoro::Task<> reading = store.readPlaylistsInBackground([read, previews](SavedPlaylist &&p) {
        // previews chooses between the two builders, so a caller that needs no thumbnails skips
        // building the drawings.
        read->append(previews ? ProgrammeSummary::of(p) : ProgrammeSummary::named(p));
    });
    co_await std::move(reading);
    co_return std::move(*read);
}

} // namespace vp
