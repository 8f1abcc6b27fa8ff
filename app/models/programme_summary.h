#pragma once

#include "models/saved_playlist.h"
#include "models/thumbnail_drawing.h"
#include "utils/precise_date_time.h"

#include <QList>
#include <QString>

namespace vp {

// What the programmes list keeps of a stored programme: what its card shows and the list is
// ordered by, a small part of the programme. An action that needs the whole programme reads it
// from the store when it is chosen.
struct ProgrammeSummary
{
    // Thumbnails shown for the first items; the others are counted.
    static constexpr int kPreviewCount = 8;

    QString localId{};
    QString name{};
    qsizetype itemCount = 0;
    bool roundScreen = false;
    PreciseDateTime updatedAt{};
    // Of the first kPreviewCount items, in order.
    QList<ThumbnailDrawing> previews{};

    bool operator==(const ProgrammeSummary &) const = default;

    // Pure values: made on the store's worker as each programme is read.
    static ProgrammeSummary of(const SavedPlaylist &programme);
    // The same without previews, for the lists that show a programme by its name.
    static ProgrammeSummary named(const SavedPlaylist &programme);

    // The name a programme is shown under: its own, or "Programme sans nom".
    static QString displayName(const QString &name);
    QString displayName() const { return displayName(name); }

    // Most recently changed first, programmes changed at the same time in the given order.
    static void sortMostRecentFirst(QList<ProgrammeSummary> &programmes);
};

} // namespace vp
