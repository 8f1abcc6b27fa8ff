#pragma once

#include <functional>
#include <map>
#include <memory>

namespace vp {

// A cancellation switch that the caller keeps and the operation watches. Copies share one state,
// so the caller cancels through its copy whatever the operation holds. Single-threaded: used on
// the UI event loop only.
class CancelToken
{
  public:
    using Callback = std::function<void()>;

    CancelToken() : m_state(std::make_shared<State>()) {}

    // Idempotent; callbacks subscribed at that time run once, in subscription order.
    void cancel() const
    {
        if (m_state->cancelled) return;
        m_state->cancelled = true;
        // Callbacks may unsubscribe (or subscribe) while we walk, so walk a copy.
        const auto callbacks = m_state->callbacks;
        for (const auto &[id, callback] : callbacks) {
            if (m_state->callbacks.contains(id)) callback();
        }
    }

    bool isCancelled() const { return m_state->cancelled; }

    // Returns an id for unsubscribe(). A callback subscribed after cancel() is never called:
    // check isCancelled() first.
    int subscribe(Callback callback) const
    {
        const int id = ++m_state->lastId;
        m_state->callbacks.emplace(id, std::move(callback));
        return id;
    }

    void unsubscribe(int id) const { m_state->callbacks.erase(id); }

  private:
    struct State
    {
        bool cancelled = false;
        int lastId = 0;
        std::map<int, Callback> callbacks;
    };
    std::shared_ptr<State> m_state;
};

} // namespace vp
