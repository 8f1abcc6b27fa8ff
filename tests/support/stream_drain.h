#pragma once

#include <QList>

#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

namespace vp::test {

// Reads a stream to its end, or until `limit` elements were read, and gives them in order.
// Stopping early releases the stream the way a consumer that leaves does.
template <typename T> QCoro::Task<QList<T>> drain(QCoro::AsyncGenerator<T> stream, int limit = -1)
{
    QList<T> read;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        read.append(*it);
        if (read.size() == limit) break;
        co_await ++it;
    }
    co_return read;
}

} // namespace vp::test
