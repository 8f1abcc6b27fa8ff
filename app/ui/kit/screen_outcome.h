#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace vp {

// How a pushed screen ended, for the coroutine that pushed it and waits: the screen sets its
// result, then finish() (when it closes, or at the latest when it is destroyed) wakes the waiter.
// The waiter is resumed from the event loop, never from inside a click handler or a destructor,
// and the shared state outlives the screen.
//
//     ScreenOutcome<int>::Completion completion = screen->outcome().completion();
//     stack->push(screen);
//     co_return co_await completion;   // named, as every awaiter
template <typename T> class ScreenOutcome
{
    struct State
    {
        bool done = false;
        std::optional<T> result;
        std::coroutine_handle<> waiter;
    };

  public:
    struct Completion
    {
        std::shared_ptr<State> state;

        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
        // Handed over, not copied: a result may carry thousands of records.
        std::optional<T> await_resume() const { return std::move(state->result); }
    };

    void setResult(std::optional<T> result) { m_state->result = std::move(result); }
    bool isDone() const { return m_state->done; }
    Completion completion() const { return Completion{m_state}; }

    // Ends the wait with the result set so far; later calls do nothing.
    void finish()
    {
        if (m_state->done) return;
        m_state->done = true;
        if (!m_state->waiter || !qApp) return;
        QMetaObject::invokeMethod(
            qApp,
            [state = m_state] {
                if (std::coroutine_handle<> waiter = std::exchange(state->waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }

  private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace vp
