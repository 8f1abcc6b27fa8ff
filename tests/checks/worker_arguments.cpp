// What a worker may be handed and give back, compiled once per case by
// worker_arguments_refused.cmake: case 0 hands values and builds; every other case hands the
// worker, or has it give back, something that another part of the program goes on using, and must
// not build.
#include "platform/worker_job.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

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
#elif VP_CASE == 8
    // A span over a list that the caller keeps.
    const QList<int> numbers{1, 2};
    WorkerJob<int> job = onWorker([](std::span<const int> all) { return int(all.size()); },
                                  std::span<const int>(numbers.cbegin(), numbers.cend()));
#elif VP_CASE == 9
    // A standard string view into a temporary, gone before the work runs.
    WorkerJob<int> job = onWorker([](std::string_view text) { return int(text.size()); },
                                  std::string_view(std::string("abc")));
#elif VP_CASE == 10
    // A Qt string view into a temporary.
    WorkerJob<int> job = onWorker([](QStringView text) { return int(text.size()); },
                                  QStringView(QStringLiteral("abc")));
#elif VP_CASE == 11
    // A tuple of references to locals (std::tie).
    int total = 0;
    QString name;
    WorkerJob<int> job = onWorker(
        [](std::tuple<int &, QString &> both) { return std::get<0>(both); }, std::tie(total, name));
#elif VP_CASE == 12
    // An array of pointers.
    int total = 0;
    WorkerJob<int> job =
        onWorker([](std::array<int *, 1> all) { return *all[0]; }, std::array<int *, 1>{&total});
#elif VP_CASE == 13
    // A worker giving back a QObject it made, whose thread is the worker's.
    WorkerJob<QObject *> made = onWorker([] { return new QObject; });
    QObject *object = co_await made;
    WorkerJob<int> job = onWorker([] { return 0; });
    delete object;
#elif VP_CASE == 14
    // A worker giving back a view into its own argument, freed once it has run.
    WorkerJob<QStringView> cut = onWorker(
        [](const QString &text) { return QStringView(text).left(1); }, QStringLiteral("ab"));
    const QStringView first = co_await cut;
    WorkerJob<int> job = onWorker([](int n) { return n; }, int(first.size()));
#endif
    const int result = co_await job;
    co_return result;
}

} // namespace vp
