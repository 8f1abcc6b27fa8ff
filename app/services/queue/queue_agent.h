#pragma once

#include "models/queue/queue_agent_view.h"
#include "models/queue/queue_request.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vp {

class DeviceApi;
class LocalStore;
class Preferences;

// The agent's side of one player's visitor queue: the queue and desk the agent works at,
// remembered per player in the preferences, the player remembered as the one whose console was
// opened last, and the requests to the player, in order. The player
// keeps the queue and answers each request with its whole state, read here for the console.
//
// One request of the agent at a time: another one while it runs is dropped. Every request is
// numbered, and a reply older than the one held is dropped, so an old state never comes back.
class QueueAgent : public QObject
{
    Q_OBJECT

  public:
    // What a request came to: whether the console has something new to show, and what the new
    // state replaced, a value of megabytes the caller frees away from the window's thread.
    struct Outcome
    {
        bool changed = false;
        std::shared_ptr<const QueueAgentView> replaced{};
    };

    // Talks to the player at `ip`:`port` through `api`; `store` and `preferences` must outlive
    // the agent. Starts on the queue and desk remembered for `deviceId`, and records `deviceId`
    // in `store` as the player of the last console opened (that failing loses only the shortcut
    // to this console).
    QueueAgent(std::unique_ptr<DeviceApi> api, LocalStore &store, Preferences &preferences,
               QString deviceId, QString ip, int port, QObject *parent = nullptr);
    ~QueueAgent() override;

    // Where the queue and desk chosen on `deviceId` are remembered.
    static QString preferencesKey(const QString &deviceId);

    // The state the player last answered, read for the console; none before its first answer.
    // A new answer replaces it: a holder keeps the one it has for as long as it needs it.
    const std::shared_ptr<QueueAgentView> &view() const { return m_view; }
    // The failure of the last request, empty once a state came after it.
    const QString &errorText() const { return m_error; }
    // An agent's request runs (a quiet one never counts).
    bool isBusy() const { return m_busy; }
    const QString &queue() const { return m_queue; }
    const std::optional<QString> &desk() const { return m_desk; }

    // The agent's choices; each is remembered for this player.
    void chooseDesk(const QString &desk);
    void chooseQueue(const QString &letter);

    // Reads the state (no request) or sends the agent's request. A quiet one is the refresh: it
    // runs even while the agent's request does, and once a state is held, its failure is not
    // kept. The corrections that a new state brings to the queue and desk (one the player no
    // longer lists) are not the agent's choice, and are not remembered.
    QCoro::Task<Outcome> send(std::optional<QueueRequest> request, bool quiet = false);

  private:
    void restore();
    void remember();

    std::unique_ptr<DeviceApi> m_api;
    Preferences &m_preferences;
    QString m_deviceId;
    QString m_ip;
    int m_port;
    std::shared_ptr<QueueAgentView> m_view;
    QString m_error;
    bool m_busy = false;
    QString m_queue;
    std::optional<QString> m_desk;
    quint64 m_requestSeq = 0;
    quint64 m_appliedSeq = 0;
};

} // namespace vp
