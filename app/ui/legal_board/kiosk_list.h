#pragma once

#include "models/legal/kiosk_alert_state.h"
#include "models/legal/kiosk_mail_state.h"
#include "models/players/device.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

class QCheckBox;
class QLabel;
class QToolButton;

namespace vp {

class DeviceApi;

// What a kiosk reports, as the screen of its list reads it.
using KioskState = std::variant<KioskAlertState, KioskMailState>;

// A read or a send of one kind of kiosk state, completing with what the list keeps of it.
template <typename State>
QCoro::Task<std::optional<KioskState>> asKioskState(QCoro::Task<std::optional<State>> task)
{
    std::optional<State> state = co_await std::move(task);
    if (!state) co_return std::nullopt;
    co_return KioskState(std::move(*state));
}

// Where a kiosk stands after its last information request.
enum class KioskReach { checking, ok, oldPlayer, offline };

// One known player in the list of a kiosk screen.
struct KioskRow
{
    Device device;
    KioskReach reach = KioskReach::checking;
    // The kiosk's state from its last answer; none when it had none.
    std::optional<KioskState> state{};
    bool ticked = false;
    // What came of the last send to this kiosk.
    std::optional<QString> message{};
    bool messageOk = false;
};

// One send of a kiosk screen, the same for every chosen kiosk.
struct KioskSend
{
    // The request to one kiosk; completes with the state the kiosk answered, if any.
    std::function<QCoro::Task<std::optional<KioskState>>(DeviceApi &api, const Device &device)>
        post;
    // The row's message after a success; a failure shows the prefix and the error's message.
    QString success;
    QString failurePrefix{};
    // The row takes the kiosk's answer as its state (kept when the answer has none).
    bool takesAnswer = false;
    // Shown on each row while its request runs, in the colour of the message before it.
    std::optional<QString> pending{};
};

// The known players of a kiosk screen, one row each: name, the line of what the kiosk reports,
// the outcome of the last send, a tick and a refresh button. The screen says how a kiosk's state
// is read and which rows a send takes; the rows are the screen's only memory of the kiosks.
//
// Every answer is applied only while the list is shown: a screen closed meanwhile is left alone.
class KioskList : public QWidget
{
    Q_OBJECT

  public:
    // Reads a kiosk's state: none when the player does not report one (too old).
    using StateReader = std::function<QCoro::Task<std::optional<KioskState>>(const Device &)>;
    // Called with every state a kiosk reports on a refresh.
    using StateSeen = std::function<void(const KioskState &state)>;

    KioskList(QList<Device> devices, StateReader read, StateSeen seen, QWidget *parent = nullptr);

    const QList<KioskRow> &rows() const { return m_rows; }
    // The rows a send takes: ticked, reachable and accepted by `rule`, in list order.
    QList<int> selection(const std::function<bool(const KioskRow &)> &rule = {}) const;
    // The names of `indexes` as their rows show them.
    QStringList shownNames(const QList<int> &indexes) const;

    // Every row at once; completes when every answer is in.
    QCoro::Task<> refreshAll();
    // One row, beside any other refresh.
    QCoro::Task<> refresh(int index);
    // `indexes` one after another, each only while the list is still shown.
    QCoro::Task<> refreshInTurn(QList<int> indexes);

    // Sends to the kiosks of `chosen` one after another, each row told its outcome. Once
    // started it reaches every one of them, even when the list is closed meanwhile (it then draws
    // nothing): `api` goes with it.
    QCoro::Task<> sendInTurn(std::shared_ptr<DeviceApi> api, QList<int> chosen, KioskSend send);

    // While busy, ticks and refresh buttons are off.
    void setBusy(bool busy);
    void setMessage(int index, const QString &message, bool ok);

    // The name a row shows: the player's, or a stand-in for a player without one.
    static QString shownName(const Device &device);

  signals:
    // A send's outcome has just been shown on `row`.
    void outcomeShown(QWidget *row);

  private:
    struct RowWidgets
    {
        QWidget *row = nullptr;
        QCheckBox *tick = nullptr;
        QLabel *line = nullptr;
        QLabel *message = nullptr;
        QToolButton *refresh = nullptr;
    };

    void redraw(int index);

    StateReader m_read;
    StateSeen m_seen;
    QList<KioskRow> m_rows;
    QList<RowWidgets> m_widgets;
    bool m_busy = false;
};

} // namespace vp
