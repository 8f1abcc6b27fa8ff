#pragma once

#include "services/storage/local_store.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QStringList>

namespace vp::test {

// Every programme of `store`, in its order, the first stored of each localId: the summaries give
// the ids, then the programmes are read by them. For tests and benchmarks that look at a whole
// store; it fails as the store's reads do.
inline QCoro::Task<QList<SavedPlaylist>> storedProgrammes(LocalStore &store)
{
    QCoro::Task<QList<ProgrammeSummary>> listing = store.readProgrammeSummaries(false);
    const QList<ProgrammeSummary> summaries = co_await std::move(listing);
    QStringList ids;
    ids.reserve(summaries.size());
    for (const ProgrammeSummary &summary : summaries)
        ids.append(summary.localId);
    co_return store.playlistsReader(std::move(ids))();
}

} // namespace vp::test
