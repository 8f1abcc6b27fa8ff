#pragma once

#include "platform/worker_job.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>

#include <utility>

namespace vp {

// Bodies up to this size are read where they arrive: a few milliseconds at most.
inline constexpr qsizetype kBodyReadHere = 256 * 1024;

// `body`, an answer that came over HTTP, read by `read(body, given...)`: where it arrives when
// small; on a worker when it is larger (a player's queue of thousands of tickets, a service's
// thousands of Pages), as its reading takes longer than a frame lasts, and what `read` drops is
// freed there too. What `read` throws is thrown where this is awaited. `read` captures nothing:
// what it needs is `given`.
template <typename T, typename Read, typename... Given>
QCoro::Task<T> readBody(QByteArray body, Read read, Given... given)
{
    if (body.size() <= kBodyReadHere) co_return read(body, given...);
    WorkerJob<T> reading = onWorker(read, std::move(body), std::move(given)...);
    co_return co_await reading;
}

} // namespace vp
