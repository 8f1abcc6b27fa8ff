#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace vp {

namespace worker_detail {

// What a call made on a worker gave: its value, or what it threw.
template <typename R> struct Outcome
{
    std::optional<R> value;
    std::exception_ptr failure;
};

template <> struct Outcome<void>
{
    std::exception_ptr failure;
};

// Waits for `future` through the event loop of the awaiting thread, even when it is already done:
// what follows the wait never runs inside the call that started the work.
template <typename T> struct Arrival
{
    QFuture<T> future;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto *watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, waiting] {
            watcher->deleteLater();
            waiting.resume();
        });
        watcher->setFuture(future);
    }
    T await_resume() const { return future.result(); }
};

// Comes back to the awaiting thread with the outcome. The outcome travels behind a pointer, as a
// future hands out copies of its result: the value is moved out of it, never copied.
template <typename R> QCoro::Task<R> awaitOutcome(QFuture<std::shared_ptr<Outcome<R>>> running)
{
    Arrival<std::shared_ptr<Outcome<R>>> arrival{std::move(running)};
    const std::shared_ptr<Outcome<R>> outcome = co_await arrival;
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

// What an argument of a worker may be: neither a pointer nor a reference into the program.
template <typename T> inline constexpr bool isReferenceWrapper = false;
template <typename T> inline constexpr bool isReferenceWrapper<std::reference_wrapper<T>> = true;
template <typename T>
concept HandedByValue = !std::is_pointer_v<T> && !isReferenceWrapper<T>;

template <typename F, typename... Args>
using ResultOf = std::invoke_result_t<std::decay_t<F> &, std::decay_t<Args>...>;

// Starts `work(args...)` on `pool`. The callable and its arguments are copies owned by the task,
// destroyed on the worker once it has run.
template <typename F, typename... Args>
QFuture<std::shared_ptr<Outcome<ResultOf<F, Args...>>>> start(QThreadPool &pool, F &&work,
                                                              Args &&...args)
{
    using R = ResultOf<F, Args...>;
    static_assert((HandedByValue<std::decay_t<Args>> && ...),
                  "a worker receives values: no pointer nor reference");
    return QtConcurrent::run(
        &pool, [work = std::forward<F>(work), ... args = std::forward<Args>(args)]() mutable {
            auto outcome = std::make_shared<Outcome<R>>();
            try {
                if constexpr (std::is_void_v<R>)
                    std::invoke(work, std::move(args)...);
                else
                    outcome->value.emplace(std::invoke(work, std::move(args)...));
            } catch (...) {
                outcome->failure = std::current_exception();
            }
            return outcome;
        });
}

template <typename T>
concept NotAPool = !std::is_base_of_v<QThreadPool, std::remove_cvref_t<T>>;

} // namespace worker_detail

// Work running on a worker thread, awaited for its result; what the work threw is thrown again
// where it is awaited. Made by onWorker() and awaited by name only:
//
//     WorkerJob<Summary> summing = onWorker(summarise, rows);
//     const Summary summary = co_await summing;
//
// GCC 12 destroys twice the temporaries made inside a co_await expression, here the callable
// handed to onWorker() and everything it captured; a job awaited in the expression that makes it
// would do just that, so it does not build.
template <typename R> class [[nodiscard]] WorkerJob
{
  public:
    using Result = R;

    explicit WorkerJob(QCoro::Task<R> task) : m_task(std::move(task)) {}

    auto operator co_await() & { return m_task.operator co_await(); }
    // Name the job before awaiting it (see above).
    void operator co_await() && = delete;

  private:
    QCoro::Task<R> m_task;
};

// Runs `work(args...)` on `pool` (the global pool when none is given). A worker receives values
// and gives back values: never a service, a QObject or a reference that the rest of the program
// still uses, as the work may outlive the screen that started it and runs beside the UI thread.
template <typename F, typename... Args>
WorkerJob<worker_detail::ResultOf<F, Args...>> onWorker(QThreadPool &pool, F &&work, Args &&...args)
{
    using R = worker_detail::ResultOf<F, Args...>;
    return WorkerJob<R>(worker_detail::awaitOutcome<R>(
        worker_detail::start(pool, std::forward<F>(work), std::forward<Args>(args)...)));
}

template <worker_detail::NotAPool F, typename... Args>
WorkerJob<worker_detail::ResultOf<F, Args...>> onWorker(F &&work, Args &&...args)
{
    return onWorker(*QThreadPool::globalInstance(), std::forward<F>(work),
                    std::forward<Args>(args)...);
}

// Hands `value` to a worker thread that destroys it: a list of thousands of records takes tens
// of milliseconds to free, a pause the window would show. What `value` holds must be safe to
// release from another thread (Qt's shared containers and plain values are).
template <typename T> void freeOnWorker(T &&value)
{
    // Nothing awaits the task; it, and the value it holds, is deleted on the worker once run.
    QFuture<std::shared_ptr<worker_detail::Outcome<void>>> freeing =
        worker_detail::start(*QThreadPool::globalInstance(), [held = std::forward<T>(value)] {});
}

} // namespace vp
