#include "ui/programmes/programme_summary.h"

#include <algorithm>

namespace vp {

ProgrammeSummary ProgrammeSummary::of(const SavedPlaylist &programme)
{
    ProgrammeSummary summary;
    summary.localId = programme.localId;
    summary.name = programme.name;
    summary.itemCount = programme.items.size();
    summary.roundScreen = programme.roundScreen;
    summary.updatedAt = programme.updatedAt;
    const qsizetype shown = std::min<qsizetype>(programme.items.size(), kPreviewCount);
    summary.previews.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        summary.previews.append(ItemThumbnail::drawingFor(programme.items[i], false));
    return summary;
}

} // namespace vp
