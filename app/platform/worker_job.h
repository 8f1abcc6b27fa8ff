#pragma once

#include <QAnyStringView>
#include <QByteArrayView>
#include <QFuture>
#include <QFutureWatcher>
#include <QJsonValue>
#include <QObject>
#include <QSharedPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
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

// What a worker may be handed, and may give back: values that nothing else in the program goes on
// using while the work runs. Refused, in the type itself or in any type argument of it (an
// optional, a list, a pair, a tuple, an array): a reference (what std::tie makes), a pointer, a
// view (a std::ranges::view such as std::span or std::string_view, an initializer list, Qt's
// string and byte views, a reference into a JSON value), a reference wrapper, a std::function
// (which may capture anything), a QObject, a shared pointer to something that may still be
// changed through another owner, and a callable object that holds something (a lambda with
// captures); a std::shared_ptr<const T> of such a value may be shared.
//
// A template sees types only. It cannot see what a class holds (a struct with a pointer member
// passes, behind a std::shared_ptr<const T> too), what a QVariant or a std::any holds, nor what a
// generic lambda handed as an argument captures (its operator() is a template the check cannot
// name; the work itself must be empty, generic or not): those are kept by hand.
template <typename T> struct Handed : std::true_type
{
};
template <typename T> inline constexpr bool callableHolding = requires
{
    &T::operator();
}
&&!std::is_empty_v<T>;
template <typename T>
inline constexpr bool handedByValue =
    !std::is_reference_v<T> && !std::is_pointer_v<T> && !std::is_member_pointer_v<T> &&
    Handed<std::remove_cv_t<T>>::value && !std::is_base_of_v<QObject, std::remove_cv_t<T>> &&
    !callableHolding<std::remove_cv_t<T>> && !std::ranges::view<std::remove_cv_t<T>>;
template <typename T> struct Handed<std::reference_wrapper<T>> : std::false_type
{
};
template <typename Signature> struct Handed<std::function<Signature>> : std::false_type
{
};
template <typename T> struct Handed<std::initializer_list<T>> : std::false_type
{
};
template <> struct Handed<QStringView> : std::false_type
{
};
template <> struct Handed<QByteArrayView> : std::false_type
{
};
template <> struct Handed<QLatin1StringView> : std::false_type
{
};
template <> struct Handed<QAnyStringView> : std::false_type
{
};
template <bool UseChar8T> struct Handed<QBasicUtf8StringView<UseChar8T>> : std::false_type
{
};
template <> struct Handed<QJsonValueRef> : std::false_type
{
};
template <> struct Handed<QJsonValueConstRef> : std::false_type
{
};
template <typename T>
inline constexpr bool sharedByValue = (std::is_const_v<T> && handedByValue<T>);
template <typename T> struct Handed<std::shared_ptr<T>> : std::bool_constant<sharedByValue<T>>
{
};
template <typename T> struct Handed<std::weak_ptr<T>> : std::bool_constant<sharedByValue<T>>
{
};
template <typename T> struct Handed<QSharedPointer<T>> : std::bool_constant<sharedByValue<T>>
{
};
template <typename T> struct Handed<QWeakPointer<T>> : std::bool_constant<sharedByValue<T>>
{
};
template <template <typename...> class Template, typename... Ts>
struct Handed<Template<Ts...>> : std::bool_constant<(handedByValue<Ts> && ...)>
{
};
// A type and a size: std::array, QVarLengthArray.
template <template <typename, auto> class Template, typename T, auto N>
struct Handed<Template<T, N>> : std::bool_constant<handedByValue<T>>
{
};

// What a worker may give back: nothing, or a value as it may be handed one.
template <typename R>
inline constexpr bool givenBackByValue = std::is_void_v<R> || handedByValue<R>;

// What a worker may run: a callable that holds nothing (a lambda without captures, a function),
// so that what it works on goes through its arguments, where it is checked.
template <typename F>
inline constexpr bool stateless = (std::is_class_v<F> && std::is_empty_v<F>) ||
                                  (std::is_pointer_v<F> &&
                                   std::is_function_v<std::remove_pointer_t<F>>);

template <typename F, typename... Args>
using ResultOf = std::invoke_result_t<std::decay_t<F> &, std::decay_t<Args>...>;

// Starts `work(args...)` on `pool`. The callable and its arguments are copies owned by the task,
// destroyed on the worker once it has run.
template <typename F, typename... Args>
QFuture<std::shared_ptr<Outcome<ResultOf<F, Args...>>>> start(QThreadPool &pool, F &&work,
                                                              Args &&...args)
{
    using R = ResultOf<F, Args...>;
    static_assert(stateless<std::decay_t<F>>,
                  "a worker receives values: its work captures nothing, what it needs goes "
                  "through the arguments");
    static_assert((handedByValue<std::decay_t<Args>> && ...),
                  "a worker receives values: no reference, pointer, view, reference wrapper, "
                  "std::function, QObject, callable holding captures or shared pointer to "
                  "something mutable");
    static_assert(givenBackByValue<R>,
                  "a worker receives values and gives back values: what it gives back is no "
                  "reference, pointer, view, reference wrapper, std::function, QObject, callable "
                  "holding captures or shared pointer to something mutable");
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
// GCC 12 destroys twice the captures of a lambda made inside a co_await expression: a job is
// named before it is awaited, which keeps what is handed to onWorker() out of such an expression,
// and awaited in the expression that makes it, it does not build.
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

// The program's own pool of workers, where onWorker() and freeOnWorker() run what is not given
// another pool. Not Qt's global pool: the window's painting splits large fills over that pool and
// waits for the pieces, so a frame queued there behind long work (a reply of megabytes read, an
// import, a large value freed) would hold the window for as long. Its work is waited for when
// the application object goes, as Qt does for its own pool, and the pool itself is never deleted,
// so that work started later still finds it.
QThreadPool &workerPool();

// Runs `work(args...)` on `pool` (workerPool() when none is given). A worker receives values
// and gives back values: never a service, a QObject or a reference that the rest of the program
// still uses, as the work may outlive the screen that started it and runs beside the UI thread.
// What the compiler can see of it does not build otherwise: `work` captures nothing (a lambda
// without captures, a function), and neither an argument nor what `work` gives back is a
// reference, a pointer, a view, a reference wrapper, a std::function, a QObject or a shared
// pointer to something mutable, nor holds one as a type argument (see handedByValue, which also
// says what the compiler cannot see). What must be called on the worker is handed as a value, or
// as an immutable object behind a std::shared_ptr<const T>; what is made there for the caller
// comes back as a value or a std::unique_ptr.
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
    return onWorker(workerPool(), std::forward<F>(work), std::forward<Args>(args)...);
}

// Hands `value` to a worker of workerPool() that destroys it: a list of thousands of records takes
// tens of milliseconds to free, a pause the window would show. `value` is checked as an argument of
// onWorker() is, and what it holds must be safe to release from another thread (Qt's shared
// containers and plain values are).
template <typename T> void freeOnWorker(T &&value)
{
    // Nothing awaits the task; it, and the value it holds, is deleted on the worker once run.
    QFuture<std::shared_ptr<worker_detail::Outcome<void>>> freeing = worker_detail::start(
        workerPool(), [](std::decay_t<T>) {}, std::forward<T>(value));
}

} // namespace vp
