#include "platform/worker_job.h"
#include "support/await_task.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QVarLengthArray>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace vp {
namespace {

using test::awaitTask;

// A job awaited in the expression that makes it must not build (see WorkerJob).
template <typename Job>
concept AwaitableAsTemporary = requires(Job &&job)
{
    std::move(job).operator co_await();
};
static_assert(!AwaitableAsTemporary<WorkerJob<int>>);

// What a worker is handed, to the type arguments of its type, beyond the shapes that the build
// check (WorkerRefusesWhatItMustNotReceive) proves refused by onWorker() itself.
using worker_detail::handedByValue;
static_assert(handedByValue<std::optional<QString>> && handedByValue<std::unique_ptr<int>> &&
              handedByValue<std::shared_ptr<const QList<QString>>>);
static_assert(!handedByValue<std::optional<int *>> && !handedByValue<QList<QObject *>> &&
              !handedByValue<std::pair<QString, std::function<void()>>>);
static_assert(!handedByValue<std::weak_ptr<int>> && !handedByValue<QSharedPointer<QString>> &&
              !handedByValue<std::shared_ptr<const QObject>>);
static_assert(!handedByValue<std::unique_ptr<QObject>> && !handedByValue<QPointer<QObject>>);
// Views and references, to the type arguments too, and arrays by what they hold.
static_assert(!handedByValue<QByteArrayView> && !handedByValue<QLatin1StringView> &&
              !handedByValue<QAnyStringView> && !handedByValue<QUtf8StringView> &&
              !handedByValue<QJsonValueRef> && !handedByValue<std::u16string_view> &&
              !handedByValue<std::initializer_list<int>> &&
              !handedByValue<std::ranges::ref_view<std::vector<int>>>);
static_assert(!handedByValue<std::optional<std::string_view>> &&
              !handedByValue<std::shared_ptr<const std::span<const int>>> &&
              !handedByValue<std::pair<QString &, int>> &&
              !handedByValue<std::tuple<QString, const int &>>);
static_assert(handedByValue<std::tuple<QString, int>> && handedByValue<std::array<QString, 2>> &&
              handedByValue<QVarLengthArray<int, 4>>);
static_assert(!handedByValue<std::array<std::array<QObject *, 2>, 2>> &&
              !handedByValue<QVarLengthArray<int *, 4>>);
// What a worker gives back is checked as what it receives.
static_assert(worker_detail::givenBackByValue<void> &&
              worker_detail::givenBackByValue<std::unique_ptr<QString>>);
static_assert(!worker_detail::givenBackByValue<const QString &> &&
              !worker_detail::givenBackByValue<std::shared_ptr<QString>>);
static_assert(worker_detail::stateless<int (*)(int)> &&
              !worker_detail::stateless<void (QObject::*)()>);

// What a job ran with and where, seen from the thread that awaited it.
struct Seen
{
    int value = 0;
    QThread *thread = nullptr;
};

// The thread a job ran on, as the job gives it back: in a struct, whose members the check does not
// see; the thread is only compared here, never used.
struct RanOn
{
    QThread *thread = nullptr;
};

// Notes the thread it is destroyed on.
struct Witness
{
    std::shared_ptr<QThread *> destroyedOn;
    ~Witness()
    {
        if (destroyedOn) *destroyedOn = QThread::currentThread();
    }
    Witness(std::shared_ptr<QThread *> where) : destroyedOn(std::move(where)) {}
    Witness(Witness &&other) noexcept = default;
};

QCoro::Task<Seen> runTwice(int value)
{
    WorkerJob<int> doubling = onWorker([](int x) { return 2 * x; }, value);
    const int doubled = co_await doubling;
    WorkerJob<RanOn> asking = onWorker([] { return RanOn{QThread::currentThread()}; });
    const RanOn worker = co_await asking;
    co_return Seen{doubled, worker.thread};
}

// On the program's own pool, never on Qt's, where the window's painting waits for its pieces.
TEST(WorkerJobTest, RunsOnAWorkerAndComesBackWithTheValue)
{
    const Seen seen = awaitTask(runTwice(21));
    EXPECT_EQ(seen.value, 42);
    EXPECT_NE(seen.thread, QThread::currentThread());
    EXPECT_TRUE(workerPool().contains(seen.thread));
    EXPECT_FALSE(QThreadPool::globalInstance()->contains(seen.thread));
}

QCoro::Task<QString> failing()
{
    WorkerJob<QString> job = onWorker([]() -> QString { throw std::invalid_argument("refusé"); });
    co_return co_await job;
}

TEST(WorkerJobTest, WhatTheWorkThrowsIsThrownWhereItIsAwaited)
{
    EXPECT_THROW(awaitTask(failing()), std::invalid_argument);
}

QCoro::Task<std::pair<int, QThread *>> moveOnly(QThreadPool &pool)
{
    // A move-only argument in, a move-only result out: nothing is copied on the way.
    using Made = std::pair<std::unique_ptr<int>, RanOn>;
    WorkerJob<Made> job = onWorker(
        pool,
        [](std::unique_ptr<int> given) {
            return Made(std::make_unique<int>(*given + 1), RanOn{QThread::currentThread()});
        },
        std::make_unique<int>(6));
    const Made made = co_await job;
    co_return std::pair(*made.first, made.second.thread);
}

TEST(WorkerJobTest, TakesAndGivesMoveOnlyValuesOnTheGivenPool)
{
    QThreadPool pool;
    const auto [value, thread] = awaitTask(moveOnly(pool));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(pool.contains(thread));
    EXPECT_FALSE(workerPool().contains(thread));
}

TEST(WorkerJobTest, FreesItsValueOnAWorker)
{
    auto destroyedOn = std::make_shared<QThread *>(nullptr);
    freeOnWorker(Witness(destroyedOn));
    workerPool().waitForDone();
    ASSERT_NE(*destroyedOn, nullptr);
    EXPECT_NE(*destroyedOn, QThread::currentThread());
}

} // namespace
} // namespace vp
