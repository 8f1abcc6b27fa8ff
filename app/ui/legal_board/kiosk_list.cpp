/*
 * Lists a kiosk screen's players, one row each, in two parallel lists indexed alike: m_rows holds
 * each row's data and m_widgets its widgets. Every change is made to the data first, then
 * redraw(index) repaints the row from it. A refresh reads a state through the screen's StateReader
 * and sets the row's reach. sendInTurn() posts to chosen rows one at a time and records each
 * outcome as the row's message. Every coroutine checks a QPointer with stillShown() after each
 * await, because the list may have been destroyed meanwhile.
 */
#include "ui/legal_board/kiosk_list.h"

#include "models/legal/kiosk_date_text.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/still_shown.h"
#include "utils/user_error.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace vp {

namespace {

constexpr QRgb kSuccessColor = 0xFF1B5E20;
constexpr QRgb kFailureColor = 0xFFB71C1C;
// What a kiosk reports is shown whole up to this length, and cut with "…" beyond.
constexpr int kMaxShownText = 300;

// Plain text keeps device names and kiosk reports from being read as rich text. Word wrap lets a
// long report make its row taller.
QLabel *plainLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

KioskList::KioskList(QList<Device> devices, StateReader read, StateSeen seen, QWidget *parent)
    : QWidget(parent), m_read(std::move(read)), m_seen(std::move(seen))
{
    setObjectName(QStringLiteral("kioskList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // With no devices, only the note is shown and both lists stay empty. selection() then returns
    // nothing and refreshAll() completes at once.
    if (devices.isEmpty()) {
        QLabel *none = plainLabel(QStringLiteral("kioskNone"), this);
        none->setText(QStringLiteral("Aucun écran enregistré : ajoutez d'abord la borne dans "
                                     "l'onglet « Écrans »."));
        column->addWidget(none);
        return;
    }
    const ColorScheme &colors = appColorScheme();
    for (const Device &device : devices) {
        // The index is taken before the append, so it is the row's position in both m_rows and
        // m_widgets. The lambdas below capture it by value, and no rows are ever removed, so it
        // stays valid.
        const int index = static_cast<int>(m_rows.size());
        m_rows.append(KioskRow{.device = device});
        auto *row = new QFrame(this);
        row->setObjectName(QStringLiteral("kioskRow_%1").arg(index));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        RowWidgets widgets;
        widgets.row = row;
        widgets.tick = new QCheckBox(row);
        widgets.tick->setObjectName(QStringLiteral("kioskTick_%1").arg(index));
        widgets.tick->setAccessibleName(shownName(device));
        // redraw() blocks the tick's signals when it sets the check state, so this handler records
        // only the user's own toggles.
        connect(widgets.tick, &QCheckBox::toggled, this,
                [this, index](bool on) { m_rows[index].ticked = on; });
        line->addWidget(widgets.tick, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = plainLabel(QStringLiteral("kioskTitle_%1").arg(index), row);
        title->setText(kioskShown(shownName(device), kMaxShownText));
        title->setStyleSheet(QStringLiteral("font-weight: 600;"));
        texts->addWidget(title);
        widgets.line = plainLabel(QStringLiteral("kioskLine_%1").arg(index), row);
        widgets.line->setStyleSheet(
            QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
        texts->addWidget(widgets.line);
        widgets.message = plainLabel(QStringLiteral("kioskMessage_%1").arg(index), row);
        texts->addWidget(widgets.message);
        line->addLayout(texts, 1);
        widgets.refresh = new QToolButton(row);
        widgets.refresh->setObjectName(QStringLiteral("kioskRefresh_%1").arg(index));
        widgets.refresh->setIcon(materialIcon(QStringLiteral("refresh"), colors.onSurfaceVariant));
        widgets.refresh->setToolTip(QStringLiteral("Actualiser"));
        widgets.refresh->setAccessibleName(QStringLiteral("Actualiser"));
        widgets.refresh->setAutoRaise(true);
        connect(widgets.refresh, &QToolButton::clicked, this, [this, index] { refresh(index); });
        line->addWidget(widgets.refresh, 0, Qt::AlignTop);
        column->addWidget(row);
        m_widgets.append(widgets);
        // redraw() reads m_widgets[index], so the append must come first. A new row is in the
        // checking state, so it shows "Vérification…" and its tick is off.
        redraw(index);
    }
}

QString KioskList::shownName(const Device &device)
{
    return device.name.isEmpty() ? QStringLiteral("Écran sans nom") : device.name;
}

// Example: row 0 ticked and ok, row 1 ticked but offline, row 2 ticked and ok but refused by
// `rule`: the result is {0}.
QList<int> KioskList::selection(const std::function<bool(const KioskRow &)> &rule) const
{
    QList<int> chosen;
    for (int i = 0; i < m_rows.size(); ++i) {
        const KioskRow &row = m_rows[i];
        if (row.ticked && row.reach == KioskReach::ok && (!rule || rule(row))) chosen.append(i);
    }
    return chosen;
}

QStringList KioskList::shownNames(const QList<int> &indexes) const
{
    QStringList names;
    for (int index : indexes)
        names.append(shownName(m_rows[index].device));
    return names;
}

// Each refresh() starts when it is called and runs up to its first await. So every request is
// already in flight before the first co_await here; awaiting them in order only waits until all
// have finished.
QCoro::Task<> KioskList::refreshAll()
{
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < m_rows.size(); ++i)
        running.push_back(refresh(i));
    for (QCoro::Task<> &task : running)
        co_await std::move(task);
}

QCoro::Task<> KioskList::refresh(int index)
{
    QPointer<KioskList> self(this);
    m_rows[index].reach = KioskReach::checking;
    redraw(index);
    // The device is copied because the row is looked up again after the await rather than held
    // across it.
    const Device device = m_rows[index].device;
    try {
        QCoro::Task<std::optional<KioskState>> reading = m_read(device);
        std::optional<KioskState> state = co_await std::move(reading);
        if (!stillShown(self)) co_return;
        KioskRow &row = m_rows[index];
        // An answer that carries no state means the player does not report one, so the row becomes
        // oldPlayer and its old state is cleared.
        row.reach = state ? KioskReach::ok : KioskReach::oldPlayer;
        row.state = std::move(state);
        redraw(index);
        if (row.state && m_seen) m_seen(*row.state);
    } catch (const UserError &) {
        if (!stillShown(self)) co_return;
        // The last state and message stay: they say what the kiosk had before it went quiet.
        m_rows[index].reach = KioskReach::offline;
        redraw(index);
    }
}

// Unlike refreshAll(), each refresh is awaited before the next one starts, and nothing new starts
// once the list is gone.
QCoro::Task<> KioskList::refreshInTurn(QList<int> indexes)
{
    QPointer<KioskList> self(this);
    for (int index : indexes) {
        if (!stillShown(self)) co_return;
        co_await refresh(index);
    }
}

// The devices are copied before the first await, so the posts can carry on after the list is
// destroyed. The shared `api` keeps the DeviceApi alive just as long.
QCoro::Task<> KioskList::sendInTurn(std::shared_ptr<DeviceApi> api, QList<int> chosen,
                                    KioskSend send)
{
    QList<Device> targets;
    for (int index : chosen)
        targets.append(m_rows[index].device);
    QPointer<KioskList> self(this);
    for (int i = 0; i < targets.size(); ++i) {
        const int index = chosen[i];
        // The pending text keeps the previous message's colour, because messageOk is passed back
        // unchanged.
        if (send.pending && stillShown(self)) {
            setMessage(index, *send.pending, m_rows[index].messageOk);
        }
        try {
            QCoro::Task<std::optional<KioskState>> posting = send.post(*api, targets[i]);
            std::optional<KioskState> answer = co_await std::move(posting);
            // `continue`, not co_return: with the list gone, the remaining kiosks are still sent
            // to, but no row is drawn.
            if (!stillShown(self)) continue;
            // Without takesAnswer, or without an answer, the row keeps the state it had.
            if (send.takesAnswer && answer) m_rows[index].state = std::move(*answer);
            setMessage(index, send.success, true);
        } catch (const UserError &error) {
            if (stillShown(self)) setMessage(index, send.failurePrefix + error.message(), false);
        }
    }
}

// Every row is redrawn so that each tick and refresh button picks up the new flag.
void KioskList::setBusy(bool busy)
{
    m_busy = busy;
    for (int i = 0; i < m_rows.size(); ++i)
        redraw(i);
}

void KioskList::setMessage(int index, const QString &message, bool ok)
{
    m_rows[index].message = message;
    m_rows[index].messageOk = ok;
    redraw(index);
    // The row widget goes with the signal so that the screen can scroll it into view.
    emit outcomeShown(m_widgets[index].row);
}

void KioskList::redraw(int index)
{
    const KioskRow &row = m_rows[index];
    const RowWidgets &widgets = m_widgets[index];
    QString line;
    switch (row.reach) {
    case KioskReach::checking:
        line = QStringLiteral("Vérification…");
        break;
    case KioskReach::ok:
        // A kiosk counts as reached once it has reported its state.
        if (row.state)
            line = std::visit([](const auto &state) { return state.line(); }, *row.state);
        break;
    case KioskReach::oldPlayer:
        line = QStringLiteral("Player trop ancien : mettez-le à jour");
        break;
    case KioskReach::offline:
        line = QStringLiteral("Injoignable (borne éteinte ou autre réseau)");
        break;
    }
    // Both the status line and the message are cut to kMaxShownText characters by kioskShown().
    widgets.line->setText(kioskShown(line, kMaxShownText));
    widgets.message->setVisible(row.message.has_value());
    if (row.message) {
        widgets.message->setText(kioskShown(*row.message, kMaxShownText));
        widgets.message->setStyleSheet(
            QStringLiteral("font-weight: 600; color: %1;")
                .arg(QColor::fromRgba(row.messageOk ? kSuccessColor : kFailureColor).name()));
    }
    // Blocking the signals stops setChecked() from calling the toggled handler back. A tick can be
    // ticked only when the row is ok and the list is idle, which matches selection()'s rule.
    const QSignalBlocker quiet(widgets.tick);
    widgets.tick->setChecked(row.ticked);
    widgets.tick->setEnabled(row.reach == KioskReach::ok && !m_busy);
    widgets.refresh->setEnabled(!m_busy);
}

} // namespace vp
