// What a worker may be handed, compiled once per case by worker_arguments_refused.cmake: case 0
// hands values and builds; every other case hands the worker something the program goes on using
// while the work runs, and must not build.
#include "platform/worker_job.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vp {

QCoro::Task<int> handOver()
{
#if VP_CASE == 0
    // Values: texts, numbers, an immutable shared buffer, a callable that holds nothing.
    auto buffer = std::make_shared<const QByteArray>("abc");
    WorkerJob<int> job =
        onWorker([](const QString &name, int count, std::shared_ptr<const QByteArray> bytes,
                    auto twice) { return int(name.size()) + twice(count) + int(bytes->size()); },
                 QStringLiteral("a"), 2, buffer, [](int n) { return 2 * n; });
#elif VP_CASE == 1
    // A lambda capturing a local by reference.
    int total = 0;
    WorkerJob<int> job = onWorker([&total] { return total; });
#elif VP_CASE == 2
    // A lambda capturing a QObject.
    QObject *service = nullptr;
    WorkerJob<int> job = onWorker([service] { return service ? 1 : 0; });
#elif VP_CASE == 3
    // A std::function argument, which may capture anything.
    int total = 0;
    std::function<int()> read = [&total] { return total; };
    WorkerJob<int> job = onWorker([](const std::function<int()> &f) { return f(); }, read);
#elif VP_CASE == 4
    // A shared pointer to something the program may change meanwhile.
    auto counter = std::make_shared<int>(1);
    WorkerJob<int> job = onWorker([](std::shared_ptr<int> value) { return *value; }, counter);
#elif VP_CASE == 5
    // A pointer argument.
    int total = 0;
    WorkerJob<int> job = onWorker([](const int *value) { return *value; }, &total);
#elif VP_CASE == 6
    // Pointers held in a list, handed over to be freed: what is freed is checked as an argument,
    // to the type arguments of its type.
    freeOnWorker(QList<QObject *>{nullptr});
    WorkerJob<int> job = onWorker([] { return 0; });
#elif VP_CASE == 7
    // A lambda capturing a local by reference, handed as an argument rather than as the work.
    int total = 0;
    WorkerJob<int> job = onWorker([](auto read) { return read(); }, [&total] { return total; });
#endif
    const int result = co_await job;
    co_return result;
}

} // namespace vp
