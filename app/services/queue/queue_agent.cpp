/*
 * Drives one player's queue console. The constructor restores the saved queue and desk, then
 * records the device as the last one opened. Each choice is written back to the preferences as a
 * two-entry list. send runs a request, reads the reply on a worker, and applies it only if no
 * newer reply has been applied since. A QPointer checks whether the agent survived each await; if
 * it did not, the reply goes back to the caller as outcome.replaced instead of being kept.
 */
#include "services/queue/queue_agent.h"

#include "platform/preferences.h"
#include "platform/worker_job.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "utils/user_error.h"

#include <QPointer>

#include <utility>

namespace vp {

namespace {

// The device id is appended to this prefix, giving one key per player.
const QString kPrefsPrefix = QStringLiteral("vitrel_pannex.queue_agent.");

} // namespace

QueueAgent::QueueAgent(std::unique_ptr<DeviceApi> api, LocalStore &store, Preferences &preferences,
                       QString deviceId, QString ip, int port, QObject *parent)
    : QObject(parent), m_api(std::move(api)), m_preferences(preferences),
      m_deviceId(std::move(deviceId)), m_ip(std::move(ip)), m_port(port)
{
    restore();
    try {
        store.setLastQueueDeviceId(m_deviceId);
    } catch (const UserError &) {
        // Only the shortcut to this console is lost.
    }
}

QueueAgent::~QueueAgent() = default;

QString QueueAgent::preferencesKey(const QString &deviceId)
{
    return kPrefsPrefix + deviceId;
}

void QueueAgent::restore()
{
    try {
        const std::optional<QStringList> saved =
            m_preferences.getStringList(preferencesKey(m_deviceId));
        // A list of any other length is ignored, leaving an empty queue and no desk. An empty
        // second entry means no desk, matching the value_or(QString()) that remember() writes.
        if (saved && saved->size() == 2) {
            m_queue = saved->at(0);
            m_desk = saved->at(1).isEmpty() ? std::nullopt : std::optional(saved->at(1));
        }
    } catch (const UserError &) {
        // The agent starts on the first queue and desk instead.
    }
}

void QueueAgent::remember()
{
    try {
        m_preferences.setStringList(preferencesKey(m_deviceId),
                                    {m_queue, m_desk.value_or(QString())});
    } catch (const UserError &) {
        // The choice holds for this visit only.
    }
}

void QueueAgent::chooseDesk(const QString &desk)
{
    m_desk = desk;
    remember();
}

void QueueAgent::chooseQueue(const QString &letter)
{
    m_queue = letter;
    // The held view switches to the new queue at once, without waiting for a request.
    if (m_view) m_view->showQueue(m_queue);
    remember();
}

QCoro::Task<QueueAgent::Outcome> QueueAgent::send(std::optional<QueueRequest> request, bool quiet)
{
    Outcome outcome;
    // A second agent request while one runs returns an outcome with changed false and nothing
    // replaced.
    if (m_busy && !quiet) co_return outcome;
    QPointer<QueueAgent> self(this);
    if (!quiet) m_busy = true;
    // The number is taken before the await, so it follows the order in which requests start.
    // Example: requests 1 and 2 start and 2 answers first, setting m_appliedSeq to 2; when 1 then
    // answers, 1 >= 2 is false and its reply is dropped.
    const quint64 number = ++m_requestSeq;
    try {
        QueueState replied = co_await m_api->queue(m_ip, m_port, std::move(request));
        if (!self) {
            // The agent is gone, so the reply is handed to the caller to be freed.
            outcome.replaced = std::make_shared<QueueAgentView>(std::move(replied));
            co_return outcome;
        }
        // This first check avoids reading a reply on a worker when a newer reply has already been
        // applied.
        if (number >= m_appliedSeq) {
            // Read on a worker while the window keeps turning.
            WorkerJob<std::unique_ptr<QueueAgentView>> reading = onWorker(
                [](QueueState state, const QString &queue) {
                    return std::make_unique<QueueAgentView>(
                        QueueAgentView::read(std::move(state), queue));
                },
                std::move(replied), m_queue);
            std::shared_ptr<QueueAgentView> read = co_await reading;
            if (!self) {
                outcome.replaced = std::move(read);
                co_return outcome;
            }
            // A newer reply may have been taken meanwhile.
            if (number >= m_appliedSeq) {
                m_appliedSeq = number;
                // The previous view goes back to the caller, who frees it away from the window's
                // thread.
                outcome.replaced = std::exchange(m_view, std::move(read));
                m_error.clear();
                // remember() is not called here, so these corrections stay out of the preferences.
                m_queue = m_view->shownQueue(m_queue);
                m_desk = m_view->shownDesk(m_desk);
                // Read for the queue of the request, unless the agent has chosen another since.
                m_view->showQueue(m_queue);
                outcome.changed = true;
            } else {
                outcome.replaced = std::move(read);
            }
        }
    } catch (const UserError &error) {
        if (!self) co_return outcome;
        // A quiet failure while a view is held is dropped, so a refresh does not cover the shown
        // state with an error. Otherwise the message is kept.
        if (!quiet || !m_view) {
            m_error = error.message();
            outcome.changed = true;
        }
    }
    // This line is reached only while the agent is alive; the paths where it was destroyed return
    // earlier.
    if (!quiet) m_busy = false;
    co_return outcome;
}

} // namespace vp
