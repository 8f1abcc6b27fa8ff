/*
 * Gives a desk agent a console for a queue shown by one player: call the next ticket, a number,
 * recall, mark received or absent, reset, pick desk and queue. A QueueAgent owned by the screen
 * sends the requests and holds the state; the screen draws the snapshot it returns (m_shown).
 * Every action goes through send(), which shows the busy state, awaits the agent and redraws with
 * showState() when something changed, and a timer sends quiet refreshes. Until a first state
 * exists the body shows a spinner or a failure page; the console is then built once and updated in
 * place. open() pushes the screen and completes through m_outcome.
 */
#include "ui/queue/queue_agent_screen.h"

#include "app_services.h"
#include "platform/worker_job.h"
#include "services/players/device_api.h"
#include "services/queue/queue_agent.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kept_place.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/loading_body.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/tall_button.h"
#include "ui/kit/text_prompt.h"
#include "ui/queue/queue_labels.h"
#include "ui/queue/queue_ticket_row.h"
#include "ui/shell/dialog_registry.h"
#include "utils/french_number.h"
#include "utils/outside_text.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace vp {

namespace {

constexpr QRgb kErrorColor = 0xFFB3261E;
constexpr QRgb kAmberFill = 0xFFFFF4D6;
constexpr QRgb kAmberBorder = 0xFFE8B84A;
// Lengths past which a text from the player is cut with "…", the whole of it in a tooltip.
constexpr int kShortText = 40;
constexpr int kNameText = 120;
constexpr int kLongText = 300;
// The main button, and the place kept for it: as tall with or without its third line.
constexpr int kNextHeight = 136;
constexpr int kNextHeightWithDetails = 156;

} // namespace

// The waiting tickets of the state drawn, first come at the top, each known by its identity so
// that a refresh keeps the row of a ticket still waiting.
class QueueAgentScreen::RowModel : public LazyColumnModel
{
  public:
    // Parented to the screen; count() and key() read the snapshot in m_shown.
    explicit RowModel(QueueAgentScreen &screen) : LazyColumnModel(&screen), m_screen(screen) {}

    // The state drawn was replaced.
    void showAll() { emit reset(); }

    int count() const override
    {
        // No rows before the first state.
        return m_screen.m_shown ? int(m_screen.m_shown->waiting().tickets.size()) : 0;
    }
    // Keys run parallel to tickets; a row whose key is still there keeps its widget.
    QString key(int row) const override { return m_screen.m_shown->waiting().keys.at(row); }

  private:
    QueueAgentScreen &m_screen;
};

// A waiting ticket's row; a row kept across a refresh shows its ticket again in place.
class QueueAgentScreen::RowWidgets : public LazyRowWidgets
{
  public:
    explicit RowWidgets(QueueAgentScreen &screen) : m_screen(screen) {}

    int sizeHint(int, int) override
    {
        // Measured once from a sample row and cached; -1 means not yet measured.
        if (m_rowHeight < 0) {
            // Every row is as tall: one line of label, two of details.
            QueueTicketRow sample(m_screen.m_waitingList);
            sample.label->setText(QStringLiteral("A 001"));
            m_rowHeight = sample.sizeHint().height();
        }
        return m_rowHeight;
    }

    QWidget *make(int row, QWidget *parent) override
    {
        return m_screen.makeWaitingRow(row, parent);
    }
    // fillWaitingRow() always returns true, so any kept widget is refilled with its row's ticket.
    bool reuse(int row, QWidget *widget) override { return m_screen.fillWaitingRow(row, widget); }

  private:
    QueueAgentScreen &m_screen;
    int m_rowHeight = -1;
};

QueueAgentScreen::QueueAgentScreen(AppServices &services, Device device, bool canSwitch,
                                   std::chrono::milliseconds refreshInterval, QWidget *parent)
    : QWidget(parent), m_services(services), m_device(std::move(device)), m_canSwitch(canSwitch),
      m_agent(new QueueAgent(services.makeDeviceApi(), services.store, *services.preferences,
                             m_device.id, m_device.ip, m_device.port, this))
{
    setObjectName(QStringLiteral("queueAgentScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(title(), this);
    connect(m_bar, &AppBar::backRequested, this, [this] {
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    // "Autre écran" exists only when the caller allows switching.
    if (m_canSwitch) {
        auto *other = new QPushButton(QStringLiteral("Autre écran"), m_bar);
        other->setObjectName(QStringLiteral("queueSwitch"));
        other->setIcon(materialIcon(QStringLiteral("swap_horiz"), appColorScheme().primary, 20));
        applyTextButtonStyle(other);
        connect(other, &QPushButton::clicked, this, [this] {
            // The outcome is set to true before the pop, so that open() can complete with it.
            m_outcome.setResult(true);
            if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
        });
        m_bar->layout()->addWidget(other);
    }
    layout->addWidget(m_bar);
    m_body = new LoadingBody(QStringLiteral("queueBody"), this);
    layout->addWidget(m_body, 1);

    // Independent steps, the queue and desk remembered already restored: neither waits for the
    // other.
    showState();
    // Not quiet, so the spinner shows while the first request runs.
    send(std::nullopt);

    // Owned by the screen, so it stops when the screen goes.
    m_timer = new QTimer(this);
    m_timer->setInterval(refreshInterval);
    // Each tick tries a quiet refresh.
    connect(m_timer, &QTimer::timeout, this, &QueueAgentScreen::refresh);
    m_timer->start();
}

QueueAgentScreen::~QueueAgentScreen()
{
    // A screen destroyed without a screenClosed signal still ends the awaited outcome.
    finish();
}

QCoro::Task<std::optional<bool>> QueueAgentScreen::open(QWidget *context, AppServices &services,
                                                        Device device, bool canSwitch,
                                                        std::chrono::milliseconds refreshInterval)
{
    ScreenStack *stack = ScreenStack::of(context);
    // Without a stack no screen is made and the result is empty.
    if (!stack) co_return std::nullopt;
    auto *screen =
        new QueueAgentScreen(services, std::move(device), canSwitch, refreshInterval, nullptr);
    QPointer<QueueAgentScreen> guard(screen);
    // The guard keeps a deleted screen from being used; with the screen as context the connection
    // also ends when it is destroyed.
    connect(stack, &ScreenStack::screenClosed, screen, [guard](QWidget *closed) {
        if (guard && closed == guard.data()) guard->finish();
    });
    // Taken before the push, so the completion exists before anything can finish the outcome.
    ScreenOutcome<bool>::Completion completion = screen->m_outcome.completion();
    stack->push(screen);
    co_return co_await completion;
}

void QueueAgentScreen::serve(DialogRegistry &dialogs, AppServices &services,
                             std::chrono::milliseconds refreshInterval)
{
    AppServices *owner = &services;
    dialogs.queueConsole = [owner, refreshInterval](QWidget *context, Device device,
                                                    bool canSwitch) {
        return open(context, *owner, std::move(device), canSwitch, refreshInterval);
    };
}

void QueueAgentScreen::finish()
{
    m_outcome.finish();
}

const QueueState *QueueAgentScreen::state() const
{
    // Null until a first state is shown.
    return m_shown ? &m_shown->state() : nullptr;
}

const QString &QueueAgentScreen::errorText() const
{
    return m_agent->errorText();
}

bool QueueAgentScreen::isBusy() const
{
    return m_agent->isBusy();
}

const QString &QueueAgentScreen::queue() const
{
    return m_agent->queue();
}

const std::optional<QString> &QueueAgentScreen::desk() const
{
    return m_agent->desk();
}

QString QueueAgentScreen::title() const
{
    // The chosen desk's name, or a generic title when no desk is chosen.
    return desk() ? *desk() : QStringLiteral("Guichet de file d'attente");
}

void QueueAgentScreen::chooseDesk(const QString &desk)
{
    // The agent records the choice; the screen only redraws, nothing is sent.
    m_agent->chooseDesk(desk);
    showState();
}

void QueueAgentScreen::chooseQueue(const QString &letter)
{
    m_agent->chooseQueue(letter);
    showState();
}

void QueueAgentScreen::refresh()
{
    // The request in flight brings the state; see the class comment. A list that is open (the
    // desk's drop-down) would close under the new content: this refresh waits for the next turn.
    if (isBusy() || QApplication::activePopupWidget()) return;
    // Quiet: the buttons stay as they are and the spinner stays hidden.
    send(std::nullopt, true);
}

QCoro::Task<> QueueAgentScreen::send(std::optional<QueueRequest> request, bool quiet)
{
    // The agent would drop it; the keyboard stays where the running request left it.
    if (isBusy() && !quiet) co_return;
    QPointer<QueueAgentScreen> self(this);
    // Started before showBusy(), so the busy state shown is the one after the agent took the
    // request.
    QCoro::Task<QueueAgent::Outcome> sending = m_agent->send(std::move(request), quiet);
    if (!quiet) showBusy();
    QueueAgent::Outcome outcome = co_await std::move(sending);
    if (stillShown(self)) {
        // Only a changed state is redrawn.
        if (outcome.changed) showState();
        // Second call to showBusy(): re-enables the buttons and gives focus back.
        if (!quiet) showBusy();
    }
    // A state of megabytes takes tens of milliseconds to free: a replaced one goes on a worker.
    if (outcome.replaced) freeOnWorker(std::move(outcome.replaced));
}

QString QueueAgentScreen::desksText() const
{
    // An empty desk name when none is chosen.
    return desk().value_or(QString());
}

QCoro::Task<> QueueAgentScreen::callNumber()
{
    if (isBusy()) co_return;
    QPointer<QueueAgentScreen> self(this);
    // Cleaned of invisible control characters before it goes in the prefix.
    const QString letter = withoutInvisibleControls(queue());
    QCoro::Task<std::optional<QString>> asking =
        askText(this, TextPrompt{
                          .objectName = QStringLiteral("queueCallNumberDialog"),
                          .title = QStringLiteral("Appeler un numéro"),
                          .label = QStringLiteral("Numéro (1 à 999)"),
                          .prefix = letter.isEmpty() ? QString() : letter + QLatin1Char(' '),
                          .digits = true,
                          .confirm = QStringLiteral("Appeler"),
                      });
    const std::optional<QString> typed = co_await std::move(asking);
    if (!stillShown(self) || !typed) co_return;
    bool ok = false;
    // "12" gives 12 and calls that number; "0", an empty text or one that is not a whole number is
    // dropped.
    const int number = typed->toInt(&ok);
    // Anything else is a slip of the finger: nothing is sent and nothing said.
    if (!ok || number < 1 || number > QueueState::kHighestNumber) co_return;
    // queue() and the desk are read after the dialog, so the call goes to those chosen now.
    co_await send(QueueRequest::callNumber(queue(), desksText(), TicketNumber(number)));
}

QCoro::Task<> QueueAgentScreen::reset()
{
    // Nothing to reset before the first state.
    if (isBusy() || !m_shown) co_return;
    QPointer<QueueAgentScreen> self(this);
    // With one queue or none the text speaks of the numbers; with several it names the queue, cut
    // at kShortText.
    const QString text =
        m_shown->letters().size() <= 1
            ? QStringLiteral("Les numéros repartent de 001 (ils repartent aussi tout seuls "
                             "chaque matin).")
            : QStringLiteral("La file ") + shownFromOutside(queue(), kShortText) +
                  QStringLiteral(" repart de 001 (elle repart aussi toute seule chaque matin).");
    QCoro::Task<bool> asking = askConfirmation(this, QStringLiteral("Remettre à zéro ?"), text,
                                               QStringLiteral("Remettre à zéro"));
    const bool confirmed = co_await std::move(asking);
    if (!stillShown(self) || !confirmed) co_return;
    co_await send(QueueRequest::reset(queue()));
}

bool QueueAgentScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click event counts as a press too.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        // The presses' own times, as the window system stamped them.
        if (m_lastPressTime &&
            mouse->timestamp() - *m_lastPressTime <
                quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
            (at - m_lastPressAt).manhattanLength() <=
                QGuiApplication::styleHints()->startDragDistance())
            return true;
        // Only a press let through becomes the reference: with a 400 ms interval, presses at 0,
        // 150 and 300 ms in one spot send only the first.
        m_lastPressTime = mouse->timestamp();
        m_lastPressAt = at;
    }
    return QWidget::eventFilter(watched, event);
}

// Each action button passes its presses through eventFilter().
QPushButton *QueueAgentScreen::makeAction(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->installEventFilter(this);
    return button;
}

void QueueAgentScreen::showBusy()
{
    const bool busy = isBusy();
    const QWidget *focus = QApplication::focusWidget();
    if (busy && m_console && focus && m_console->isAncestorOf(focus)) {
        // Disabled, the focused button would hand the keyboard to the first control of the
        // window, the back arrow, and the next Space would leave the console. The console holds
        // it meanwhile; Space there does nothing.
        m_focusBack = const_cast<QWidget *>(focus);
        m_console->setFocus();
    }
    // Before the console is built there is no spinner.
    if (m_spinner) m_spinner->setVisible(busy);
    updateEnabled();
    // The focus goes back only if the console still holds it and the old widget can take it;
    // m_focusBack is cleared in any case.
    if (!busy && m_focusBack) {
        if (QApplication::focusWidget() == m_console && m_focusBack->isVisible() &&
            m_focusBack->isEnabled())
            m_focusBack->setFocus();
        m_focusBack = nullptr;
    }
}

void QueueAgentScreen::showState()
{
    // Redone on every redraw, since choosing a desk changes the title.
    m_bar->titleLabel()->setText(shownFromOutside(title(), kNameText));
    // The agent's latest snapshot; null until the first state arrives.
    m_shown = m_agent->view();
    if (!m_shown) {
        // Before the first state, the spinner until a failure has something to say.
        if (errorText().isEmpty()) return;
        // The failure page is built once; later failures only change its text.
        if (!m_failurePage) {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            column->setContentsMargins(24, 48, 24, 24);
            m_failurePage = queuePlainLabel(QString(), page);
            m_failurePage->setObjectName(QStringLiteral("queueError"));
            m_failurePage->setAlignment(Qt::AlignCenter);
            column->addWidget(m_failurePage);
            column->addStretch(1);
            m_body->setContent(page);
        }
        showQueueOutside(m_failurePage, errorText(), kLongText);
        return;
    }
    // Built once, on the first state; from then on the failure page is no longer the content.
    if (!m_console) {
        buildConsole();
        m_failurePage = nullptr;
        m_body->setContent(m_console);
    }
    updateConsole();
}

void QueueAgentScreen::buildConsole()
{
    const ColorScheme &scheme = appColorScheme();
    m_console = new QWidget;
    m_console->setObjectName(QStringLiteral("queueConsole"));
    auto *column = new QVBoxLayout(m_console);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_noConfig = queueStyledLabel(
        QStringLiteral("Le programme de cet écran n'a pas d'élément « File d'attente » : "
                       "ajoutez-le pour régler les files et les guichets."),
        QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;"
                       " padding: 12px;")
            .arg(QColor::fromRgba(kAmberFill).name(), QColor::fromRgba(kAmberBorder).name()),
        m_console);
    m_noConfig->setObjectName(QStringLiteral("queueNoConfig"));
    column->addWidget(m_noConfig);

    m_deskBox = new QWidget(m_console);
    auto *deskColumn = new QVBoxLayout(m_deskBox);
    deskColumn->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Mon guichet"), m_deskBox);
    deskColumn->addWidget(caption);
    m_deskPicker = new QComboBox(m_deskBox);
    m_deskPicker->setObjectName(QStringLiteral("queueDesk"));
    caption->setBuddy(m_deskPicker);
    // activated fires only on the user's choice; the item data holds the full desk name while the
    // text is shortened.
    connect(m_deskPicker, &QComboBox::activated, this,
            [this](int index) { chooseDesk(m_deskPicker->itemData(index).toString()); });
    deskColumn->addWidget(m_deskPicker);
    m_deskMore = makeSecondaryLabel(QString(), m_deskBox, 12);
    m_deskMore->setObjectName(QStringLiteral("queueDeskMore"));
    deskColumn->addWidget(m_deskMore);
    column->addWidget(m_deskBox);

    m_chipBox = new QWidget(m_console);
    auto *chipColumn = new QVBoxLayout(m_chipBox);
    chipColumn->setContentsMargins(0, 0, 0, 0);
    auto *chips = new QWidget(m_chipBox);
    chips->setObjectName(QStringLiteral("queueChips"));
    // Filled with chips by updateChips().
    new FlowLayout(chips, 8);
    chipColumn->addWidget(chips);
    m_chipsMore = makeSecondaryLabel(QString(), m_chipBox, 12);
    m_chipsMore->setObjectName(QStringLiteral("queueChipsMore"));
    chipColumn->addWidget(m_chipsMore);
    column->addWidget(m_chipBox);

    auto *currentHead = new QHBoxLayout;
    currentHead->addWidget(makeSecondaryLabel(QStringLiteral("En cours"), m_console));
    currentHead->addStretch(1);
    // A slow player shows as work under way, not as buttons gone grey for no reason.
    m_spinner = new Spinner(20, 2.5, scheme.primary, m_console);
    m_spinner->setObjectName(QStringLiteral("queueBusy"));
    m_spinner->setToolTip(QStringLiteral("Demande en cours…"));
    keepPlaceWhenHidden(m_spinner);
    // Shown at once if the first request is still running.
    m_spinner->setVisible(isBusy());
    currentHead->addWidget(m_spinner);
    column->addLayout(currentHead);
    m_current = queueStyledLabel(QString(), QStringLiteral("font-size: 56px; font-weight: 900;"),
                                 m_console);
    m_current->setWordWrap(false);
    m_current->setObjectName(QStringLiteral("queueCurrent"));
    column->addWidget(m_current);
    m_currentDetails = new ElidedLabel(QString(), m_console);
    m_currentDetails->setObjectName(QStringLiteral("queueCurrentDetails"));
    keepPlaceWhenHidden(m_currentDetails);
    column->addWidget(m_currentDetails);

    // "Reçu" and "Absent" come and go with the call; their place stays, so that the main button
    // never slides under a pointer that pressed one of them.
    m_verdicts = new QWidget(m_console);
    auto *verdictRow = new QHBoxLayout(m_verdicts);
    verdictRow->setContentsMargins(0, 0, 0, 0);
    m_received = makeAction(QStringLiteral("queueReceived"), QStringLiteral("Reçu"), m_verdicts);
    m_absent = makeAction(QStringLiteral("queueAbsent"), QStringLiteral("Absent"), m_verdicts);
    using Verdict = QueueRequest (*)(const QString &, TicketNumber);
    const std::array<std::pair<QPushButton *, Verdict>, 2> verdicts = {
        {{m_received, &QueueRequest::received}, {m_absent, &QueueRequest::absent}}};
    for (const auto &[button, verdict] : verdicts) {
        applyFilledButtonStyle(button);
        connect(button, &QPushButton::clicked, this, [this, verdict = verdict] {
            // Set by updateCurrent() only while the current call awaits a verdict.
            if (!m_verdictCall) return;
            // The verdict names the call shown, not whatever the player holds by the time of the
            // press.
            send(verdict(m_verdictCall->queue, TicketNumber(m_verdictCall->number)));
        });
        verdictRow->addWidget(button);
    }
    keepPlaceWhenHidden(m_verdicts);
    column->addWidget(m_verdicts);

    m_waitingCount = makeSecondaryLabel(QString(), m_console);
    m_waitingCount->setObjectName(QStringLiteral("queueWaitingCount"));
    keepPlaceWhenHidden(m_waitingCount);
    column->addWidget(m_waitingCount);

    // The main call: the next ticket of the kiosk, or the next number of a ticket roll. Its place
    // is as tall as the button with its third line, whether it shows it or not.
    auto *nextPlace = new QWidget(m_console);
    nextPlace->setFixedHeight(kNextHeightWithDetails);
    auto *nextColumn = new QVBoxLayout(nextPlace);
    nextColumn->setContentsMargins(0, 0, 0, 0);
    auto *next = new TallButton(nextPlace);
    next->setObjectName(QStringLiteral("queueNext"));
    next->installEventFilter(this);
    applyFilledButtonStyle(next);
    // Starts at the short height; updateNext() switches to 156 when there are details, inside the
    // 156-high place.
    next->setHeight(kNextHeight);
    m_next = next;
    nextColumn->addWidget(m_next);
    nextColumn->addStretch(1);
    auto *lines = new QVBoxLayout(m_next);
    lines->setContentsMargins(16, 8, 16, 8);
    lines->setSpacing(0);
    const auto addLine = [&](QLabel *line, const QString &name, const QString &style) {
        line->setStyleSheet(
            QStringLiteral("QLabel { color: %1; %2 }").arg(scheme.onPrimary.name(), style));
        line->setObjectName(name);
        line->setAlignment(Qt::AlignCenter);
        // Clicks go through the lines to the button.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each line as wide as the button: the details are laid out at its width.
        lines->addWidget(line);
    };
    m_nextTitle = queuePlainLabel(QString(), m_next);
    addLine(m_nextTitle, QStringLiteral("queueNextTitle"), QStringLiteral("font-size: 18px;"));
    m_nextNumber = queuePlainLabel(QString(), m_next);
    m_nextNumber->setWordWrap(false);
    addLine(m_nextNumber, QStringLiteral("queueNextNumber"),
            QStringLiteral("font-size: 40px; font-weight: 900;"));
    // Two lines at most, the second cut with "…".
    m_nextDetails = new ElidedLabel(QString(), m_next);
    m_nextDetails->setMaximumLines(2);
    addLine(m_nextDetails, QStringLiteral("queueNextDetails"), QStringLiteral("font-size: 13px;"));
    connect(m_next, &QPushButton::clicked, this,
            [this] { send(QueueRequest::callNext(queue(), desksText())); });
    column->addWidget(nextPlace);

    auto *pair = new QHBoxLayout;
    m_recall = makeAction(QStringLiteral("queueRecall"), QStringLiteral("Rappeler"), m_console);
    connect(m_recall, &QPushButton::clicked, this,
            [this] { send(QueueRequest::recall(desksText())); });
    pair->addWidget(m_recall, 1);
    m_byNumber = makeAction(QStringLiteral("queueCallNumber"), QStringLiteral("Appeler un numéro"),
                            m_console);
    connect(m_byNumber, &QPushButton::clicked, this, [this] { callNumber(); });
    pair->addWidget(m_byNumber, 1);
    column->addLayout(pair);

    m_actionError = queueStyledLabel(
        QString(), QStringLiteral("color: %1;").arg(QColor::fromRgba(kErrorColor).name()),
        m_console);
    m_actionError->setObjectName(QStringLiteral("queueError"));
    column->addWidget(m_actionError);

    m_waitingHeading = makeSectionHeading(QString(), m_console);
    m_waitingHeading->setObjectName(QStringLiteral("queueWaitingHeading"));
    column->addWidget(m_waitingHeading);
    // A queue may hold thousands of tickets: only the rows in view and a screenful around them
    // exist.
    m_waitingList = new LazyColumn(m_body->scrollArea(), m_console, 8);
    m_waitingList->setObjectName(QStringLiteral("queueWaitingList"));
    // The model reads m_shown, so showAll() after each new snapshot makes the list follow it.
    m_waitingRows = new RowModel(*this);
    m_waitingList->setModel(m_waitingRows, std::make_unique<RowWidgets>(*this));
    column->addWidget(m_waitingList);
    // What the state leaves out of a player gone wrong's lists, said under what it changes.
    const auto addLeftOut = [&](QLabel *&label, const QString &name) {
        label = makeSecondaryLabel(QString(), m_console, 12);
        label->setObjectName(name);
        label->hide();
        column->addWidget(label);
    };
    addLeftOut(m_ticketsMore, QStringLiteral("queueTicketsMore"));
    addLeftOut(m_waitingMore, QStringLiteral("queueWaitingMore"));
    addLeftOut(m_lastMore, QStringLiteral("queueLastMore"));

    QLabel *history = makeSectionHeading(QStringLiteral("Derniers appels"), m_console);
    history->setObjectName(QStringLiteral("queueHistoryHeading"));
    column->addWidget(history);
    // A fixed set of QueueState::kRecentCalls rows; updateHistory() fills or hides them.
    for (int i = 0; i < QueueState::kRecentCalls; ++i) {
        auto *row = new QWidget(m_console);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        QLabel *number = queueStyledLabel(QString(), QStringLiteral("font-weight: bold;"), row);
        number->setObjectName(QStringLiteral("number"));
        texts->addWidget(number);
        QLabel *name = makeSecondaryLabel(QString(), row, 12);
        name->setObjectName(QStringLiteral("name"));
        texts->addWidget(name);
        line->addLayout(texts, 1);
        QLabel *desk = queuePlainLabel(QString(), row);
        desk->setObjectName(QStringLiteral("desk"));
        line->addWidget(desk);
        column->addWidget(row);
        m_historyRows.append(row);
    }
    addLeftOut(m_historyMore, QStringLiteral("queueHistoryMore"));

    m_reset =
        makeAction(QStringLiteral("queueReset"), QStringLiteral("Remettre à zéro"), m_console);
    m_reset->setIcon(materialIcon(QStringLiteral("restart_alt"), scheme.primary, 20));
    applyTextButtonStyle(m_reset);
    connect(m_reset, &QPushButton::clicked, this, [this] { this->reset(); });
    column->addWidget(m_reset, 0, Qt::AlignLeft);
    column->addStretch(1);
}

void QueueAgentScreen::updateConsole()
{
    // Called only from showState() once m_shown is set.
    const QueueAgentView &view = *m_shown;
    const QueueState &state = view.state();
    m_noConfig->setVisible(!view.configured());
    updateDesks(view.deskNames(), view.deskCount());
    updateChips();
    updateCurrent();
    // Waiting count of the chosen queue: 1 gives "1 personne", 3 gives "3 personnes", 0 hides the
    // line.
    const int waiting = state.waiting(queue());
    m_waitingCount->setText(QStringLiteral("%1 personne%2 en attente")
                                .arg(frenchInteger(waiting))
                                .arg(waiting >= 2 ? QStringLiteral("s") : QString()));
    m_waitingCount->setVisible(waiting > 0);
    updateNext();
    showQueueOutside(m_actionError, errorText(), kLongText);
    // The agent's last error shows under the actions, hidden when empty.
    m_actionError->setVisible(!errorText().isEmpty());
    updateWaiting();
    const QueueState::LeftOut &leftOut = state.leftOut();
    // One note per capped list, each with its own cap from QueueState.
    showQueueLeftOut(
        m_ticketsMore,
        QStringLiteral("L’écran a envoyé %1 tickets : seuls les %2 premiers sont lus ici."),
        QueueState::kMostTickets, leftOut.tickets);
    showQueueLeftOut(
        m_waitingMore,
        QStringLiteral(
            "L’écran a envoyé l’attente de %1 files : seules les %2 premières sont lues ici."),
        QueueState::kMostCounts, leftOut.waiting);
    showQueueLeftOut(
        m_lastMore,
        QStringLiteral("L’écran a envoyé le dernier numéro de %1 files : seules les %2 "
                       "premières sont lues ici."),
        QueueState::kMostCounts, leftOut.last);
    showQueueLeftOut(
        m_historyMore,
        QStringLiteral("L’écran a envoyé %1 appels : seuls les %2 plus récents sont lus ici."),
        QueueState::kMostCalls, leftOut.calls);
    updateHistory();
    updateEnabled();
}

void QueueAgentScreen::updateDesks(const QStringList &desks, qsizetype total)
{
    // The picker shows only with two desks or more.
    m_deskBox->setVisible(desks.size() >= 2);
    if (desks.size() < 2) return;
    const QStringList offered = desks.mid(0, kMostDesks);
    // Rebuilt only when the offered desks change, so a refresh with the same desks leaves the
    // items alone.
    if (offered != m_offeredDesks) {
        m_offeredDesks = offered;
        m_deskPicker->clear();
        for (const QString &desk : offered)
            m_deskPicker->addItem(shownFromOutside(desk, kShortText), desk);
    }
    // Desks "A", "B", "C" with "B" chosen select index 1; no desk, or one not offered, gives -1,
    // no selection.
    m_deskPicker->setCurrentIndex(desk() ? int(offered.indexOf(*desk())) : -1);
    // The note shows only when the player knows more desks than are offered.
    m_deskMore->setVisible(total > offered.size());
    m_deskMore->setText(QStringLiteral("Seuls les %1 premiers guichets sont proposés (%2 en tout).")
                            .arg(frenchInteger(offered.size()))
                            .arg(frenchInteger(total)));
}

void QueueAgentScreen::updateChips()
{
    const QueueAgentView &view = *m_shown;
    // Chips show only with two queues or more.
    const bool shown = view.letters().size() >= 2;
    m_chipBox->setVisible(shown);
    if (!shown) return;
    const QList<QueueAgentView::Choice> &choices = view.choices();
    // Rebuilt only when the choices change; otherwise only the selection below is updated.
    if (choices != m_chipKeys) {
        m_chipKeys = choices;
        QWidget *box = m_chipBox->findChild<QWidget *>(QStringLiteral("queueChips"));
        releaseLayoutWidgets(box->layout());
        m_chips.clear();
        for (const QueueAgentView::Choice &choice : choices) {
            const QString letter = choice.letter;
            auto *chip = new ChoiceChip(QString(), QString(), box);
            showQueueOutside(chip, choice.label, kShortText);
            chip->setAccessibleName(chip->text());
            chip->setObjectName(QStringLiteral("queueChip_") + letter);
            connect(chip, &ChoiceChip::clicked, this,
                    [this, letter] { chooseQueue(letter.toUpper()); });
            box->layout()->addWidget(chip);
            m_chips.append(chip);
        }
        // Made after the rest of the console, the chips would come last in the Tab order, after
        // "Remettre à zéro": they take their place on screen, after the desk picker.
        QWidget *before = m_deskPicker;
        for (ChoiceChip *chip : std::as_const(m_chips)) {
            QWidget::setTabOrder(before, chip);
            before = chip;
        }
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setSelected(queue() == m_chipKeys.at(i).letter.toUpper());
    // The note shows only when there are more queues than chips.
    m_chipsMore->setVisible(view.queueCount() > kMostQueueChips);
    m_chipsMore->setText(
        QStringLiteral("Seules les %1 premières files sont proposées (%2 en tout).")
            .arg(frenchInteger(kMostQueueChips))
            .arg(frenchInteger(view.queueCount())));
}

void QueueAgentScreen::updateCurrent()
{
    const QueueAgentView::Current current = m_shown->current(desk());
    showQueueOutside(m_current,
                     current.call ? QueueState::format(current.call->queue, current.call->number)
                                  : QStringLiteral("—"),
                     kShortText);
    m_currentDetails->setText(shownFromOutside(current.visitor, kQueueTooltipText));
    m_currentDetails->setVisible(!current.visitor.isEmpty());
    // Kept only while a verdict is awaited; the verdict buttons send it.
    m_verdictCall = current.awaitsVerdict ? current.call : std::nullopt;
    m_verdicts->setVisible(current.awaitsVerdict);
}

void QueueAgentScreen::updateNext()
{
    // The time is passed in, so the button's text follows the clock at each redraw.
    const QueueAgentView::Next next = m_shown->next(m_services.clock->now());
    m_nextAllowed = next.allowed;
    m_nextTitle->setText(next.heading);
    showQueueOutside(m_nextNumber, next.number, kShortText);
    m_nextDetails->setText(next.details ? shownFromOutside(*next.details, kQueueTooltipText)
                                        : QString());
    m_nextDetails->setVisible(next.details.has_value());
    // m_next was made as a TallButton in buildConsole().
    static_cast<TallButton *>(m_next)->setHeight(next.details ? kNextHeightWithDetails
                                                              : kNextHeight);
}

void QueueAgentScreen::updateWaiting()
{
    const QueueAgentView::Waiting &waiting = m_shown->waiting();
    const qsizetype count = waiting.tickets.size();
    m_waitingHeading->setText(
        QStringLiteral("En attente (%1) — premier arrivé en haut").arg(frenchInteger(count)));
    m_waitingHeading->setVisible(count > 0);
    // The list asks its rows again; a row whose key remains is refilled, not remade.
    m_waitingRows->showAll();
}

QWidget *QueueAgentScreen::makeWaitingRow(int index, QWidget *parent)
{
    auto *row = new QueueTicketRow(parent);
    row->call->installEventFilter(this);
    // The row's number is read at the click, so a reused row calls the ticket it shows now.
    connect(row->call, &QPushButton::clicked, this, [this, row] {
        if (!row->number) return;
        send(QueueRequest::callNumber(queue(), desksText(), *row->number));
    });
    fillWaitingRow(index, row);
    return row;
}

bool QueueAgentScreen::fillWaitingRow(int index, QWidget *widget)
{
    auto *row = static_cast<QueueTicketRow *>(widget);
    const QueueTicket &ticket = m_shown->waiting().tickets.at(index);
    // Names follow the row's index, so a reused row is renamed.
    row->setObjectName(QStringLiteral("queueWaitingRow_%1").arg(index));
    row->call->setObjectName(QStringLiteral("queueCallTicket_%1").arg(index));
    showQueueOutside(row->label, ticket.label(), kShortText);
    const std::optional<QString> details = ticket.details(m_services.clock->now());
    row->details->setText(details ? shownFromOutside(*details, kQueueTooltipText) : QString());
    // Sent as received.
    row->number = ticket.number();
    // No call while busy, nor for a ticket without a number.
    row->call->setEnabled(!isBusy() && row->number);
    return true;
}

void QueueAgentScreen::updateHistory()
{
    const QueueState &state = m_shown->state();
    const QList<QueueState::PastCall> calls = state.recentCalls();
    for (int i = 0; i < m_historyRows.size(); ++i) {
        QWidget *row = m_historyRows.at(i);
        // Rows past the recent calls are hidden.
        const bool shown = i < calls.size();
        // Only the rows shown answer to their name.
        row->setObjectName(shown ? QStringLiteral("queueHistoryRow_%1").arg(i) : QString());
        row->setVisible(shown);
        if (!shown) continue;
        const QueueState::PastCall &past = calls.at(i);
        showQueueOutside(row->findChild<QLabel *>(QStringLiteral("number")),
                         QueueState::format(past.queue, past.number), kShortText);
        auto *name = row->findChild<QLabel *>(QStringLiteral("name"));
        // The visitor's name, if the state has one for that ticket.
        const std::optional<QString> visitor = state.nameOf(past.queue, past.number);
        showQueueOutside(name, visitor.value_or(QString()), kNameText);
        name->setVisible(visitor.has_value());
        showQueueOutside(row->findChild<QLabel *>(QStringLiteral("desk")), past.desk, kShortText);
    }
}

void QueueAgentScreen::updateEnabled()
{
    if (!m_console) return;
    const bool busy = isBusy();
    m_next->setEnabled(!busy && m_nextAllowed);
    // Recall needs a current call at this desk.
    m_recall->setEnabled(!busy && m_shown && m_shown->state().currentCall(desk()).has_value());
    for (QPushButton *button : {m_byNumber, m_reset, m_received, m_absent})
        button->setEnabled(!busy);
    // Only rows that exist now; rows made later get their state from fillWaitingRow().
    for (int i = 0; i < m_waitingList->rowCount(); ++i) {
        if (auto *row = static_cast<QueueTicketRow *>(m_waitingList->rowWidget(i)))
            row->call->setEnabled(!busy && row->number);
    }
}

} // namespace vp
