#include "ui/queue/queue_agent_screen.h"

#include "app_services.h"
#include "services/device_api.h"
#include "ui/editor/dialog_registry.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/loading_body.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/text_prompt.h"
#include "utils/user_error.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace vp {

namespace {

constexpr QRgb kErrorColor = 0xFFB3261E;
constexpr QRgb kAmberFill = 0xFFFFF4D6;
constexpr QRgb kAmberBorder = 0xFFE8B84A;
// Texts from the player are shown whole up to this length.
constexpr int kMaxShownText = 120;

const QString kPrefsPrefix = QStringLiteral("vitrel_pannex.queue_agent.");

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text.left(kMaxShownText), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *styledLabel(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

QPushButton *actionButton(const QString &name, const QString &text, bool enabled, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setEnabled(enabled);
    return button;
}

} // namespace

QueueAgentScreen::QueueAgentScreen(AppServices &services, Device device, bool canSwitch,
                                   std::chrono::milliseconds refreshInterval, QWidget *parent)
    : QWidget(parent), m_services(services), m_device(std::move(device)), m_canSwitch(canSwitch),
      m_api(services.makeDeviceApi())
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
    if (m_canSwitch) {
        auto *other = new QPushButton(QStringLiteral("Autre écran"), m_bar);
        other->setObjectName(QStringLiteral("queueSwitch"));
        other->setIcon(materialIcon(QStringLiteral("swap_horiz"), appColorScheme().primary, 20));
        applyTextButtonStyle(other);
        connect(other, &QPushButton::clicked, this, [this] {
            m_outcome.setResult(true);
            emit switchRequested();
            if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
        });
        m_bar->layout()->addWidget(other);
    }
    layout->addWidget(m_bar);
    m_body = new LoadingBody(QStringLiteral("queueBody"), this);
    layout->addWidget(m_body, 1);

    // Three independent steps: none waits for another.
    try {
        m_services.store.setLastQueueDeviceId(m_device.id);
    } catch (const UserError &) {
        // Only the shortcut to this console is lost.
    }
    restore();
    rebuild();
    send(std::nullopt);

    // Owned by the screen, so it stops when the screen goes.
    m_timer = new QTimer(this);
    m_timer->setInterval(refreshInterval);
    connect(m_timer, &QTimer::timeout, this, &QueueAgentScreen::refresh);
    m_timer->start();
}

QueueAgentScreen::~QueueAgentScreen()
{
    finish();
}

QCoro::Task<std::optional<bool>> QueueAgentScreen::open(QWidget *context, AppServices &services,
                                                        Device device, bool canSwitch,
                                                        std::chrono::milliseconds refreshInterval)
{
    ScreenStack *stack = ScreenStack::of(context);
    if (!stack) co_return std::nullopt;
    auto *screen =
        new QueueAgentScreen(services, std::move(device), canSwitch, refreshInterval, nullptr);
    QPointer<QueueAgentScreen> guard(screen);
    connect(stack, &ScreenStack::screenClosed, screen, [guard](QWidget *closed) {
        if (guard && closed == guard.data()) guard->finish();
    });
    // A named awaiter: GCC 12 destroys a temporary awaiter of a co_await twice.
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

QString QueueAgentScreen::preferencesKey(const QString &deviceId)
{
    return kPrefsPrefix + deviceId;
}

QString QueueAgentScreen::title() const
{
    return m_desk ? *m_desk : QStringLiteral("Guichet de file d'attente");
}

void QueueAgentScreen::restore()
{
    try {
        const std::optional<QStringList> saved =
            m_services.preferences->getStringList(preferencesKey(m_device.id));
        if (saved && saved->size() == 2) {
            m_queue = saved->at(0);
            m_desk = saved->at(1).isEmpty() ? std::nullopt : std::optional(saved->at(1));
        }
    } catch (const UserError &) {
        // The console starts on the first queue and desk instead.
    }
}

void QueueAgentScreen::remember()
{
    try {
        m_services.preferences->setStringList(preferencesKey(m_device.id),
                                              {m_queue, m_desk.value_or(QString())});
    } catch (const UserError &) {
        // The choice holds for this visit only.
    }
}

void QueueAgentScreen::chooseDesk(const QString &desk)
{
    m_desk = desk;
    rebuild();
    remember();
}

void QueueAgentScreen::chooseQueue(const QString &letter)
{
    m_queue = letter;
    rebuild();
    remember();
}

void QueueAgentScreen::refresh()
{
    // The request in flight brings the state; see the class comment. A list that is open (the
    // desk's drop-down) would close under the new content: this refresh waits for the next turn.
    if (m_busy || QApplication::activePopupWidget()) return;
    send(std::nullopt, true);
}

QCoro::Task<> QueueAgentScreen::send(std::optional<Json> body, bool quiet)
{
    if (m_busy && !quiet) co_return;
    QPointer<QueueAgentScreen> self(this);
    if (!quiet) {
        m_busy = true;
        rebuild();
    }
    const quint64 number = ++m_requestSeq;
    bool changed = false;
    try {
        Json reply = co_await m_api->queue(m_device.ip, m_device.port, std::move(body));
        if (!stillShown(self)) co_return;
        if (number >= m_appliedSeq) {
            m_appliedSeq = number;
            m_state = QueueState(std::move(reply));
            m_error.clear();
            // Corrections follow what the player now has; they are not the agent's choice, so
            // they are not remembered.
            const QStringList letters = m_state->letters();
            if (!letters.contains(m_queue)) m_queue = letters.first();
            const QStringList desks = m_state->deskNames();
            if (!desks.isEmpty() && (!m_desk || !desks.contains(*m_desk))) m_desk = desks.first();
            changed = true;
        }
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        if (!quiet || !m_state) {
            m_error = error.message();
            changed = true;
        }
    }
    if (!quiet) {
        m_busy = false;
        changed = true;
    }
    if (changed) rebuild();
}

QString QueueAgentScreen::desksText() const
{
    return m_desk.value_or(QString());
}

QCoro::Task<> QueueAgentScreen::callNumber()
{
    if (m_busy) co_return;
    QPointer<QueueAgentScreen> self(this);
    QCoro::Task<std::optional<QString>> asking =
        askText(this, TextPrompt{
                          .objectName = QStringLiteral("queueCallNumberDialog"),
                          .title = QStringLiteral("Appeler un numéro"),
                          .label = QStringLiteral("Numéro (1 à 999)"),
                          .prefix = m_queue.isEmpty() ? QString() : m_queue + QLatin1Char(' '),
                          .digits = true,
                          .confirm = QStringLiteral("Appeler"),
                      });
    const std::optional<QString> typed = co_await std::move(asking);
    if (!stillShown(self) || !typed) co_return;
    bool ok = false;
    const int number = typed->toInt(&ok);
    // Anything else is a slip of the finger: nothing is sent and nothing said.
    if (!ok || number < 1 || number > QueueState::kHighestNumber) co_return;
    Json body{{"action", "call"},
              {"queue", json::text(m_queue)},
              {"desk", json::text(desksText())},
              {"number", number}};
    co_await send(std::move(body));
}

QCoro::Task<> QueueAgentScreen::reset()
{
    if (m_busy || !m_state) co_return;
    QPointer<QueueAgentScreen> self(this);
    const QString text =
        m_state->letters().size() <= 1
            ? QStringLiteral("Les numéros repartent de 001 (ils repartent aussi tout seuls "
                             "chaque matin).")
            : QStringLiteral("La file ") + m_queue +
                  QStringLiteral(" repart de 001 (elle repart aussi toute seule chaque matin).");
    QCoro::Task<bool> asking = askConfirmation(this, QStringLiteral("Remettre à zéro ?"), text,
                                               QStringLiteral("Remettre à zéro"));
    const bool confirmed = co_await std::move(asking);
    if (!stillShown(self) || !confirmed) co_return;
    Json body{{"action", "reset"}, {"queue", json::text(m_queue)}};
    co_await send(std::move(body));
}

void QueueAgentScreen::rebuild()
{
    m_bar->titleLabel()->setText(title());
    // Before the first state, the spinner until a failure has something to say.
    if (!m_state && m_error.isEmpty()) return;
    auto *content = new QWidget;
    if (m_state) {
        buildState(content);
    } else {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(24, 48, 24, 24);
        QLabel *error = plainLabel(m_error, content);
        error->setObjectName(QStringLiteral("queueError"));
        error->setAlignment(Qt::AlignCenter);
        column->addWidget(error);
        column->addStretch(1);
    }
    m_body->setContent(content);
}

void QueueAgentScreen::buildState(QWidget *content)
{
    const QueueState &state = *m_state;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const QString desk = desksText();

    const QList<Json> queues = state.list("queues");
    if (queues.isEmpty() && state.list("desks").isEmpty()) {
        QLabel *card = styledLabel(
            QStringLiteral("Le programme de cet écran n'a pas d'élément « File d'attente » : "
                           "ajoutez-le pour régler les files et les guichets."),
            QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;"
                           " padding: 12px;")
                .arg(QColor::fromRgba(kAmberFill).name(), QColor::fromRgba(kAmberBorder).name()),
            content);
        card->setObjectName(QStringLiteral("queueNoConfig"));
        column->addWidget(card);
    }

    const QStringList desks = state.deskNames();
    if (desks.size() >= 2) {
        auto *caption = new QLabel(QStringLiteral("Mon guichet"), content);
        column->addWidget(caption);
        auto *picker = new QComboBox(content);
        picker->setObjectName(QStringLiteral("queueDesk"));
        picker->addItems(desks);
        picker->setCurrentIndex(m_desk ? desks.indexOf(*m_desk) : -1);
        caption->setBuddy(picker);
        connect(picker, &QComboBox::activated, this,
                [this, desks](int index) { chooseDesk(desks.at(index)); });
        column->addWidget(picker);
    }

    if (state.letters().size() >= 2) {
        auto *chips = new QWidget(content);
        auto *flow = new FlowLayout(chips, 8);
        for (const Json &queue : queues) {
            const QString letter = QueueState::textOf(queue, "letter");
            QString label = letter;
            const auto name = queue.find("name");
            if (name != queue.end() && name->is_string() && !name->get<std::string>().empty())
                label += QStringLiteral(" · ") + QString::fromStdString(name->get<std::string>());
            auto *chip = new ChoiceChip(label.left(kMaxShownText), QString(), chips);
            chip->setObjectName(QStringLiteral("queueChip_") + letter);
            chip->setSelected(m_queue == letter.toUpper());
            connect(chip, &ChoiceChip::clicked, this,
                    [this, letter] { chooseQueue(letter.toUpper()); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    column->addWidget(makeSecondaryLabel(QStringLiteral("En cours"), content));
    const std::optional<QueueState::Call> call = state.currentCall(m_desk);
    QLabel *current =
        styledLabel(call ? QueueState::format(call->queue, call->number) : QStringLiteral("—"),
                    QStringLiteral("font-size: 56px; font-weight: 900;"), content);
    current->setObjectName(QStringLiteral("queueCurrent"));
    column->addWidget(current);
    const std::optional<Json> ticket = state.currentTicket(m_desk);
    if (ticket) {
        QStringList who;
        for (const char *key : {"name", "service"}) {
            const QString part = QueueState::textOf(*ticket, key).trimmed();
            if (!part.isEmpty()) who.append(part);
        }
        if (!who.isEmpty()) {
            QLabel *details = plainLabel(who.join(QStringLiteral(" · ")), content);
            details->setObjectName(QStringLiteral("queueCurrentDetails"));
            column->addWidget(details);
        }
        const auto status = ticket->find("status");
        if (call && status != ticket->end() && *status == "called") {
            auto *row = new QHBoxLayout;
            struct Verdict
            {
                const char *name;
                const char *text;
                const char *verb;
            };
            const std::array<Verdict, 2> verdicts = {{
                {"queueReceived", "Reçu", "done"},
                {"queueAbsent", "Absent", "absent"},
            }};
            for (const auto &[name, text, verb] : verdicts) {
                QPushButton *button = actionButton(QString::fromLatin1(name),
                                                   QString::fromUtf8(text), !m_busy, content);
                applyFilledButtonStyle(button);
                const Json body{
                    {"action", verb}, {"queue", json::text(call->queue)}, {"number", call->number}};
                connect(button, &QPushButton::clicked, this, [this, body] { send(body); });
                row->addWidget(button);
            }
            column->addLayout(row);
        }
    }

    const int waiting = state.waiting(m_queue);
    if (waiting > 0) {
        QLabel *count = makeSecondaryLabel(QStringLiteral("%1 personne%2 en attente")
                                               .arg(waiting)
                                               .arg(waiting >= 2 ? QStringLiteral("s") : QString()),
                                           content);
        count->setObjectName(QStringLiteral("queueWaitingCount"));
        column->addWidget(count);
    }

    // The main call: the next ticket of the kiosk, or the next number of a ticket roll.
    const bool ticketMode = state.ticketMode(m_queue);
    const QList<Json> waitingTickets = state.tickets(m_queue, QStringLiteral("waiting"));
    const std::optional<Json> first =
        waitingTickets.isEmpty() ? std::nullopt : std::optional(waitingTickets.first());
    QString heading = QStringLiteral("Appeler le suivant");
    QString next;
    std::optional<QString> details;
    if (ticketMode) {
        if (!first) heading = QStringLiteral("Personne en attente");
        next = first ? QueueState::textOf(*first, "label") : QStringLiteral("—");
        if (first) details = QueueState::ticketDetails(*first, m_services.clock->now());
    } else {
        next = state.nextCounterNumber(m_queue);
    }
    QPushButton *main = actionButton(QStringLiteral("queueNext"), QString(),
                                     !m_busy && (!ticketMode || first), content);
    applyFilledButtonStyle(main);
    main->setFixedHeight(details ? 156 : 136);
    auto *lines = new QVBoxLayout(main);
    lines->setAlignment(Qt::AlignCenter);
    const auto addLine = [&](QLabel *line, const QString &name, const QString &style) {
        line->setStyleSheet(QStringLiteral("QLabel { color: %1; %2 }")
                                .arg(appColorScheme().onPrimary.name(), style));
        line->setObjectName(name);
        line->setAlignment(Qt::AlignCenter);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(line);
    };
    addLine(plainLabel(heading, main), QStringLiteral("queueNextTitle"),
            QStringLiteral("font-size: 18px;"));
    addLine(plainLabel(next, main), QStringLiteral("queueNextNumber"),
            QStringLiteral("font-size: 40px; font-weight: 900;"));
    if (details) {
        // Two lines at most, the second cut with "…".
        auto *line = new ElidedLabel(details->left(kMaxShownText), main);
        line->setMaximumLines(2);
        addLine(line, QStringLiteral("queueNextDetails"), QStringLiteral("font-size: 13px;"));
    }
    connect(main, &QPushButton::clicked, this, [this, desk] {
        send(Json{{"action", "next"}, {"queue", json::text(m_queue)}, {"desk", json::text(desk)}});
    });
    column->addWidget(main);

    auto *pair = new QHBoxLayout;
    QPushButton *recall = actionButton(QStringLiteral("queueRecall"), QStringLiteral("Rappeler"),
                                       !m_busy && call.has_value(), content);
    connect(recall, &QPushButton::clicked, this, [this, desk] {
        send(Json{{"action", "recall"}, {"desk", json::text(desk)}});
    });
    pair->addWidget(recall, 1);
    QPushButton *byNumber = actionButton(QStringLiteral("queueCallNumber"),
                                         QStringLiteral("Appeler un numéro"), !m_busy, content);
    connect(byNumber, &QPushButton::clicked, this, [this] { callNumber(); });
    pair->addWidget(byNumber, 1);
    column->addLayout(pair);

    if (!m_error.isEmpty()) {
        QLabel *error = styledLabel(
            m_error, QStringLiteral("color: %1;").arg(QColor::fromRgba(kErrorColor).name()),
            content);
        error->setObjectName(QStringLiteral("queueError"));
        column->addWidget(error);
    }

    if (!waitingTickets.isEmpty()) {
        QLabel *title = makeSectionHeading(
            QStringLiteral("En attente (%1) — premier arrivé en haut").arg(waitingTickets.size()),
            content);
        title->setObjectName(QStringLiteral("queueWaitingHeading"));
        column->addWidget(title);
        int index = 0;
        for (const Json &waitingTicket : waitingTickets) {
            auto *row = new QWidget(content);
            row->setObjectName(QStringLiteral("queueWaitingRow_%1").arg(index));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto *texts = new QVBoxLayout;
            texts->addWidget(styledLabel(QueueState::textOf(waitingTicket, "label"),
                                         QStringLiteral("font-weight: bold;"), row));
            if (const std::optional<QString> more =
                    QueueState::ticketDetails(waitingTicket, m_services.clock->now())) {
                texts->addWidget(makeSecondaryLabel(*more, row, 12));
            }
            line->addLayout(texts, 1);
            const auto number = waitingTicket.find("number");
            const bool numbered = number != waitingTicket.end() && number->is_number();
            QPushButton *callIt = actionButton(QStringLiteral("queueCallTicket_%1").arg(index),
                                               QStringLiteral("Appeler"), !m_busy && numbered, row);
            if (numbered) {
                const Json body{{"action", "call"},
                                {"queue", json::text(m_queue)},
                                {"desk", json::text(desk)},
                                {"number", *number}};
                connect(callIt, &QPushButton::clicked, this, [this, body] { send(body); });
            }
            line->addWidget(callIt);
            column->addWidget(row);
            ++index;
        }
    }

    QLabel *history = makeSectionHeading(QStringLiteral("Derniers appels"), content);
    history->setObjectName(QStringLiteral("queueHistoryHeading"));
    column->addWidget(history);
    int index = 0;
    for (const QueueState::PastCall &past : state.recentCalls()) {
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("queueHistoryRow_%1").arg(index++));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(styledLabel(QueueState::format(past.queue, past.number),
                                     QStringLiteral("font-weight: bold;"), row));
        if (const std::optional<QString> name = state.nameOf(past.queue, past.number))
            texts->addWidget(makeSecondaryLabel(name->left(kMaxShownText), row, 12));
        line->addLayout(texts, 1);
        line->addWidget(plainLabel(past.desk, row));
        column->addWidget(row);
    }

    auto *reset = new QPushButton(QStringLiteral("Remettre à zéro"), content);
    reset->setObjectName(QStringLiteral("queueReset"));
    reset->setIcon(materialIcon(QStringLiteral("restart_alt"), appColorScheme().primary, 20));
    applyTextButtonStyle(reset);
    reset->setEnabled(!m_busy);
    connect(reset, &QPushButton::clicked, this, [this] { this->reset(); });
    column->addWidget(reset, 0, Qt::AlignLeft);
    column->addStretch(1);
}

} // namespace vp
