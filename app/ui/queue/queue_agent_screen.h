#pragma once

#include "models/players/device.h"
#include "models/queue/queue_state.h"
#include "ui/kit/screen_outcome.h"
#include "utils/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vp {

struct AppServices;
class AppBar;
class ChoiceChip;
class DeviceApi;
class DialogRegistry;
class ElidedLabel;
class LazyColumn;
class LoadingBody;
class Spinner;

// The console of one desk of a waiting room: calls the next visitor, calls one again or by
// number, marks the one called as received or absent, and resets a queue. The player keeps the
// queue and answers each request with its whole state, which the console shows; the queues and
// desks come from that state, never from the programmes stored here. The queue and desk the
// agent picks are remembered per player.
//
// One request of the agent at a time: another press while it runs is dropped. Every request is
// numbered, and a reply older than the one shown is dropped, so an old state never comes back.
// The periodic refresh waits while the agent's request (or the first load) runs: that request's
// reply brings the state, and a refresh served before it but answered after it would otherwise
// show the state from before the action, inviting a second call.
//
// A queue may hold thousands of tickets: only the rows in view exist, and a refresh updates the
// console in place. Controls that come and go keep their place reserved, so that nothing slides
// under the pointer between two clicks.
class QueueAgentScreen : public QWidget
{
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kRefreshInterval{10000};

    // `services` must outlive the screen; it talks to the player through a client of its own.
    QueueAgentScreen(AppServices &services, Device device, bool canSwitch,
                     std::chrono::milliseconds refreshInterval = kRefreshInterval,
                     QWidget *parent = nullptr);
    ~QueueAgentScreen() override;

    // Pushes a console over the screens of `context` and completes once it is closed: with true
    // when the agent asked for another player ("Autre écran"), nothing otherwise.
    static QCoro::Task<std::optional<bool>>
    open(QWidget *context, AppServices &services, Device device, bool canSwitch,
         std::chrono::milliseconds refreshInterval = kRefreshInterval);
    // Makes `dialogs` open the console.
    static void serve(DialogRegistry &dialogs, AppServices &services,
                      std::chrono::milliseconds refreshInterval = kRefreshInterval);

    // Where the queue and desk chosen on `deviceId` are remembered.
    static QString preferencesKey(const QString &deviceId);

    // Where no real waiting room comes near: the queue chips and desks offered; the others are
    // said to be left out.
    static constexpr int kMostQueueChips = 26;
    static constexpr int kMostDesks = 100;

    const std::optional<QueueState> &state() const { return m_state; }
    const QString &errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }
    const QString &queue() const { return m_queue; }
    const std::optional<QString> &desk() const { return m_desk; }
    QString title() const;

    // A read (no body) or an action of the agent. A quiet one is the refresh: it never marks the
    // console busy and, once a state is shown, never shows its failure.
    QCoro::Task<> send(std::optional<Json> body, bool quiet = false);
    // The agent's choices; each is remembered for this player.
    void chooseDesk(const QString &desk);
    void chooseQueue(const QString &letter);

  signals:
    // The agent pressed "Autre écran"; the console is closing.
    void switchRequested();

  protected:
    // Drops the second click of a double click on an action: the first may have moved or
    // removed the control under the pointer, and the second would land on another action.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // What a reply gives the console, read on a worker.
    struct Reading;
    // The waiting tickets of one queue, in the state held, and the keys of their rows.
    struct Waiting
    {
        QString queue;
        QList<const Json *> tickets;
        QStringList keys;
    };

    // Reads the state `replied` for the console showing `queue`: a hostile player lists tens of
    // thousands of queues, desks and tickets, which take longer to read than a frame lasts.
    static std::shared_ptr<Reading> read(QueueState replied, QString queue);
    static Waiting waitingOf(const QueueState &state, const QString &queue);

    void restore();
    void remember();
    void refresh();
    // Shows the state held: built once, then updated in place, so that a refresh keeps the
    // agent's focus, scroll and pointer where they were.
    void showState();
    void buildConsole();
    void updateConsole();
    void updateDesks(const QStringList &desks);
    void updateChips();
    void updateCurrent();
    // Both with the waiting tickets of the queue shown.
    void updateNext(const QList<const Json *> &waiting);
    void updateWaiting();
    void updateHistory();
    // Enables the actions as `m_busy` allows; the control that had the keyboard keeps it, or
    // gets it back once enabled again.
    void setBusy(bool busy);
    void updateEnabled();
    QPushButton *makeAction(const QString &name, const QString &text, QWidget *parent);
    QWidget *makeWaitingRow(int index, QWidget *parent);
    bool fillWaitingRow(int index, QWidget *row);
    int waitingRowHeight();
    QString desksText() const;
    QCoro::Task<> callNumber();
    QCoro::Task<> reset();
    void finish();

    AppServices &m_services;
    Device m_device;
    bool m_canSwitch;
    std::unique_ptr<DeviceApi> m_api;
    std::optional<QueueState> m_state;
    // Read with the state: its queue letters and desk names, whether it has any queue or desk,
    // how many queues it has and the letters and labels of the first kMostQueueChips.
    QStringList m_letters;
    QStringList m_deskNames;
    bool m_configured = false;
    qsizetype m_queueCount = 0;
    QStringList m_chipLetters;
    QStringList m_chipLabels;
    // The waiting tickets of the queue shown (of another one just after the agent chose it).
    Waiting m_waiting;
    QString m_error;
    bool m_busy = false;
    QString m_queue;
    std::optional<QString> m_desk;
    quint64 m_requestSeq = 0;
    quint64 m_appliedSeq = 0;
    ScreenOutcome<bool> m_outcome;

    AppBar *m_bar = nullptr;
    LoadingBody *m_body = nullptr;
    QTimer *m_timer = nullptr;
    QLabel *m_failurePage = nullptr;

    // The console, once a state exists.
    QWidget *m_console = nullptr;
    QLabel *m_noConfig = nullptr;
    QWidget *m_deskBox = nullptr;
    QComboBox *m_deskPicker = nullptr;
    QLabel *m_deskMore = nullptr;
    QStringList m_offeredDesks;
    QWidget *m_chipBox = nullptr;
    QLabel *m_chipsMore = nullptr;
    QStringList m_chipKeys;
    QList<ChoiceChip *> m_chips;
    Spinner *m_spinner = nullptr;
    QLabel *m_current = nullptr;
    ElidedLabel *m_currentDetails = nullptr;
    QWidget *m_verdicts = nullptr;
    QPushButton *m_received = nullptr;
    QPushButton *m_absent = nullptr;
    std::optional<QueueState::Call> m_verdictCall;
    QLabel *m_waitingCount = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_nextTitle = nullptr;
    QLabel *m_nextNumber = nullptr;
    ElidedLabel *m_nextDetails = nullptr;
    bool m_nextAllowed = false;
    QPushButton *m_recall = nullptr;
    QPushButton *m_byNumber = nullptr;
    QLabel *m_actionError = nullptr;
    QLabel *m_waitingHeading = nullptr;
    LazyColumn *m_waitingList = nullptr;
    // Says that the player listed more tickets than the state keeps.
    QLabel *m_ticketsMore = nullptr;
    int m_waitingRowHeight = -1;
    QList<QWidget *> m_historyRows;
    QPushButton *m_reset = nullptr;

    QPointer<QWidget> m_focusBack;
    std::optional<quint64> m_lastPressTime;
    QPoint m_lastPressAt;
};

} // namespace vp
