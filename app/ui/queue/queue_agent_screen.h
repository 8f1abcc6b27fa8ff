#pragma once

#include "models/players/device.h"
#include "models/queue/queue_agent_view.h"
#include "models/queue/queue_request.h"
#include "ui/kit/screen_outcome.h"

#include <qcoro/qcorotask.h>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vp {

struct AppServices;
class AppBar;
class ChoiceChip;
class DialogRegistry;
class ElidedLabel;
class LazyColumn;
class LoadingBody;
class QueueAgent;
class Spinner;

// The console of one desk of a waiting room: calls the next visitor, calls one again or by
// number, marks the one called as received or absent, and resets a queue. The player keeps the
// queue and answers each request with its whole state, which the console shows; the queues and
// desks come from that state, never from the programmes stored here. The requests, their order
// and the queue and desk the agent picks, remembered per player, are its QueueAgent's.
//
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

    // Where no real waiting room comes near: the queue chips and desks offered; the others are
    // said to be left out.
    static constexpr int kMostQueueChips = QueueAgentView::kMostChoices;
    static constexpr int kMostDesks = 100;

    // The state shown; none before the player's first answer.
    const QueueState *state() const;
    const QString &errorText() const;
    bool isBusy() const;
    const QString &queue() const;
    const std::optional<QString> &desk() const;
    QString title() const;

    // A read (no request) or an action of the agent (see QueueAgent::send). A quiet one is the
    // refresh: it never marks the console busy and, once a state is shown, never shows its
    // failure.
    QCoro::Task<> send(std::optional<QueueRequest> request, bool quiet = false);
    // The agent's choices; each is remembered for this player.
    void chooseDesk(const QString &desk);
    void chooseQueue(const QString &letter);

  protected:
    // Drops the second click of a double click on an action: the first may have moved or
    // removed the control under the pointer, and the second would land on another action.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    class RowModel;
    class RowWidgets;

    void refresh();
    // Shows the agent's state: built once, then updated in place, so that a refresh keeps the
    // agent's focus, scroll and pointer where they were.
    void showState();
    void buildConsole();
    void updateConsole();
    // `total`: the desks the player lists, those its state left out included.
    void updateDesks(const QStringList &desks, qsizetype total);
    void updateChips();
    void updateCurrent();
    // Both with the waiting tickets of the queue shown.
    void updateNext();
    void updateWaiting();
    void updateHistory();
    // Shows whether the agent's request runs, and enables the actions as it allows; the control
    // that had the keyboard keeps it, or gets it back once enabled again.
    void showBusy();
    void updateEnabled();
    QPushButton *makeAction(const QString &name, const QString &text, QWidget *parent);
    QWidget *makeWaitingRow(int index, QWidget *parent);
    bool fillWaitingRow(int index, QWidget *row);
    QString desksText() const;
    QCoro::Task<> callNumber();
    QCoro::Task<> reset();
    void finish();

    AppServices &m_services;
    Device m_device;
    bool m_canSwitch;
    QueueAgent *m_agent = nullptr;
    // The state drawn, which the rows of the waiting list read: kept, even once the agent holds
    // a newer one, until the console draws again.
    std::shared_ptr<const QueueAgentView> m_shown;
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
    QList<QueueAgentView::Choice> m_chipKeys;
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
    RowModel *m_waitingRows = nullptr;
    // Say that the player listed more tickets, queue counts or calls than the state keeps.
    QLabel *m_ticketsMore = nullptr;
    QLabel *m_waitingMore = nullptr;
    QLabel *m_lastMore = nullptr;
    QLabel *m_historyMore = nullptr;
    QList<QWidget *> m_historyRows;
    QPushButton *m_reset = nullptr;

    QPointer<QWidget> m_focusBack;
    std::optional<quint64> m_lastPressTime;
    QPoint m_lastPressAt;
};

} // namespace vp
