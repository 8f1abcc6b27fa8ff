#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>

namespace vp {

// Lets a coroutine sleep until something it watches changes, or a time-out passes.
//
// The coroutine is always resumed from the event loop, never from inside the caller of wake():
// the signal handlers that call wake() (a socket's readyRead, say) may be torn down by what the
// coroutine does next, and must have returned by then. A wake while nobody waits is dropped, so
// the coroutine checks what it watches before it waits.
class Wakeup : public QObject
{
  public:
    explicit Wakeup(QObject *parent = nullptr) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        // Waits bound time limits, which a coarse timer would cut a few percent short.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { post(m_sequence, false); });
    }

    ~Wakeup() override
    {
        // A waiter still here belongs to a coroutine frame that is being destroyed with us.
        m_waiter = {};
    }

    // Awaitable giving true when woken, false when `timeout` passed first (a negative time-out
    // waits for a wake only).
    auto wait(std::chrono::milliseconds timeout)
    {
        struct Awaiter
        {
            Wakeup *self;
            std::chrono::milliseconds timeout;

            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> waiter)
            {
                self->m_waiter = waiter;
                ++self->m_sequence;
                self->m_wakePosted = false;
                if (timeout.count() >= 0) self->m_timer.start(timeout);
            }
            bool await_resume() const noexcept { return self->m_woken; }
        };
        return Awaiter{this, timeout};
    }

    void wake()
    {
        if (!m_waiter || m_wakePosted) return;
        m_wakePosted = true;
        post(m_sequence, true);
    }

  private:
    void post(quint64 sequence, bool woken)
    {
        QMetaObject::invokeMethod(
            this, [this, sequence, woken] { resume(sequence, woken); }, Qt::QueuedConnection);
    }

    void resume(quint64 sequence, bool woken)
    {
        // A late time-out or wake of a wait that has already ended.
        if (sequence != m_sequence || !m_waiter) return;
        m_timer.stop();
        m_woken = woken;
        auto waiter = std::exchange(m_waiter, {});
        waiter.resume();
    }

    QTimer m_timer;
    std::coroutine_handle<> m_waiter;
    quint64 m_sequence = 0;
    bool m_wakePosted = false;
    bool m_woken = false;
};

} // namespace vp
