/*
 * Shows a player's door plate and changes it. After every answer the body is rebuilt from scratch.
 * It shows a spinner until the first read, that read's error alone if it fails, and otherwise a
 * coloured banner, one button per state, the automatic button and the last error. A state button
 * asks for a duration in a bottom sheet, then sends a hold through request(). The timer sends
 * quiet reads, and m_sent, m_shown and m_changesRunning decide which answers may replace the plate
 * shown.
 */
#include "ui/players/door_control_screen.h"

#include "app_services.h"
#include "services/players/device_api.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"
#include "utils/user_error.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace vp {

namespace {

// Banner fill for a plate whose state matches no entry of doorLooks(), or that reports no state.
constexpr QRgb kUnknownStateColor = 0xFF9E9E9E;
constexpr QRgb kErrorColor = 0xFFB3261E;

// How a state of the plate is drawn, and its button.
struct DoorLook
{
    // Matched against DoorState::state(), and passed by choose() as the state to hold.
    const char *key;
    const char *label;
    QRgb color;
    const char *icon;
};

const std::array<DoorLook, 4> &doorLooks()
{
    static const std::array<DoorLook, 4> looks = {{
        {"available", "Disponible", 0xFF1F9D55, "check_circle"},
        {"busy", "Occupée", 0xFFD64545, "do_not_disturb_on"},
        {"dnd", "Ne pas déranger", 0xFF6B3FA0, "notifications_off"},
        {"away", "Absente", 0xFF6B7785, "directions_walk"},
    }};
    return looks;
}

// nullptr when no plate is known, it reports no state, or its state matches no key; callers then
// fall back to kUnknownStateColor.
const DoorLook *lookOf(const std::optional<DoorState> &door)
{
    const std::optional<QString> key = door ? door->state() : std::nullopt;
    if (!key) return nullptr;
    for (const DoorLook &look : doorLooks()) {
        if (*key == QLatin1String(look.key)) return &look;
    }
    return nullptr;
}

// Minutes of the chosen duration (0: until further notice), nothing when dismissed.
QCoro::Task<std::optional<int>> askDuration(QWidget *context)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(QStringLiteral("doorDurationSheet"));
    // Shared so the click handlers and this coroutine see one value; it stays empty when the sheet
    // closes without a row click, and the caller then gets nullopt.
    auto chosen = std::make_shared<std::optional<int>>();
    const std::array<std::pair<QString, int>, 4> rows = {{
        {QStringLiteral("Jusqu’à nouvel ordre"), 0},
        {QStringLiteral("30 minutes"), 30},
        {QStringLiteral("1 heure"), 60},
        {QStringLiteral("2 heures"), 120},
    }};
    for (const auto &[label, minutes] : rows) {
        auto *row = new QPushButton(label, sheet->body());
        row->setObjectName(QStringLiteral("doorDuration_%1").arg(minutes));
        applyTextButtonStyle(row);
        // Structured bindings cannot be captured by a lambda before C++20, so the minutes are
        // copied into a plain variable first.
        const int value = minutes;
        QObject::connect(row, &QPushButton::clicked, sheet, [sheet, chosen, value] {
            *chosen = value;
            sheet->accept();
        });
        sheet->contentLayout()->addWidget(row);
    }
    co_await sheet->run();
    co_return *chosen;
}

} // namespace

DoorControlScreen::DoorControlScreen(AppServices &services, Device device,
                                     std::chrono::milliseconds pollInterval, QWidget *parent)
    : QWidget(parent), m_services(services), m_device(std::move(device)),
      m_api(services.makeDeviceApi())
{
    setObjectName(QStringLiteral("doorControlScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(title(), this);
    connect(m_bar, &AppBar::backRequested, this, [this] {
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    layout->addWidget(m_bar);
    m_body = new QWidget(this);
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);

    // Owned by the screen, so it stops when the screen goes.
    m_poll = new QTimer(this);
    m_poll->setInterval(pollInterval);
    // Ticks send quiet reads, which skip the busy check in request(), so they go out even while a
    // change is in flight.
    connect(m_poll, &QTimer::timeout, this, [this] { request(std::nullopt, true); });
    m_poll->start();

    rebuild();
    // The first read is not quiet, so the buttons start disabled and its failure replaces the
    // spinner with the message.
    request(std::nullopt);
}

DoorControlScreen::~DoorControlScreen() = default;

QString DoorControlScreen::title() const
{
    // Gives "Plaque de <name>" once a read brings a non-empty name, else the generic title;
    // rebuild() puts it in the bar after every answer.
    const std::optional<QString> name = m_door ? m_door->name() : std::nullopt;
    if (name && !name->isEmpty()) return QStringLiteral("Plaque de ") + *name;
    return QStringLiteral("Plaque de porte");
}

void DoorControlScreen::rebuild()
{
    m_bar->titleLabel()->setText(title());
    // Every call empties the body and builds it again from m_door, m_error and m_busy.
    QLayout *outer = m_body->layout();
    while (QLayoutItem *item = outer->takeAt(0)) {
        // It may hold the button whose click is running now: it goes on the next turn.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }

    // With no plate yet there are no buttons to press: only the spinner, or the error of a failed
    // read.
    if (!m_door) {
        if (m_error.isEmpty()) {
            auto *spinner = new Spinner(36, 3, appColorScheme().primary, m_body);
            spinner->setObjectName(QStringLiteral("doorSpinner"));
            outer->addWidget(spinner);
            outer->setAlignment(spinner, Qt::AlignCenter);
        } else {
            auto *error = new QLabel(m_error, m_body);
            error->setObjectName(QStringLiteral("doorError"));
            error->setTextFormat(Qt::PlainText);
            error->setWordWrap(true);
            error->setAlignment(Qt::AlignCenter);
            outer->addWidget(error);
        }
        return;
    }

    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    leaveFocusToContent(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // The player's own label wins, else the matched look's label, else a dash. For example, state
    // "busy" with no label shows "Occupée" on that look's colour, and an unknown state shows the
    // dash on kUnknownStateColor.
    const DoorLook *current = lookOf(m_door);
    const QColor bannerColor = QColor::fromRgba(current ? current->color : kUnknownStateColor);
    QString bannerText =
        m_door->label().value_or(current ? QString::fromUtf8(current->label) : QStringLiteral("—"));
    auto *banner = new QLabel(bannerText, content);
    banner->setObjectName(QStringLiteral("doorBanner"));
    banner->setProperty("fill", bannerColor);
    banner->setTextFormat(Qt::PlainText);
    banner->setAlignment(Qt::AlignCenter);
    banner->setWordWrap(true);
    banner->setFixedHeight(150);
    banner->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white;"
                                         " border-radius: 24px; font-size: 36px;"
                                         " font-weight: 800; }")
                              .arg(bannerColor.name()));
    column->addWidget(banner);

    // One button per look, in doorLooks() order, each labelled by the player's override when it
    // gives one; each is disabled while a non-quiet request runs.
    for (const DoorLook &state : doorLooks()) {
        const QString label =
            m_door->buttonLabel(state.key).value_or(QString::fromUtf8(state.label));
        auto *button = new QPushButton(label, content);
        button->setObjectName(QStringLiteral("doorState_") + QLatin1String(state.key));
        button->setIcon(materialIcon(QString::fromLatin1(state.icon), Qt::white, 24));
        button->setIconSize(QSize(24, 24));
        button->setFixedHeight(64);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                             " border: none; border-radius: 16px;"
                                             " font-size: 20px; font-weight: bold; }"
                                             " QPushButton:disabled { background: %2; }")
                                  .arg(QColor::fromRgba(state.color).name(),
                                       QColor::fromRgba(state.color).lighter(150).name()));
        button->setEnabled(!m_busy);
        const QString key = QString::fromLatin1(state.key);
        connect(button, &QPushButton::clicked, this, [this, key] { choose(key); });
        column->addWidget(button);
    }

    auto *automatic =
        new QPushButton(QStringLiteral("Automatique (agenda ou statut Teams)"), content);
    automatic->setObjectName(QStringLiteral("doorAuto"));
    automatic->setIcon(materialIcon(QStringLiteral("autorenew"), appColorScheme().primary, 20));
    applyOutlinedButtonStyle(automatic);
    automatic->setEnabled(!m_busy);
    // Automatic skips the duration sheet, and request() drops it while busy.
    connect(automatic, &QPushButton::clicked, this, [this] { request(DoorRequest::automatic()); });
    column->addWidget(automatic);

    // With a plate known, the error is a line below the buttons instead of the whole body.
    if (!m_error.isEmpty()) {
        auto *error = new QLabel(m_error, content);
        error->setObjectName(QStringLiteral("doorError"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        error->setStyleSheet(
            QStringLiteral("color: %1;").arg(QColor::fromRgba(kErrorColor).name()));
        column->addWidget(error);
    }
    column->addStretch(1);
    scroll->setWidget(readableColumn(content));
    outer->addWidget(scroll);
}

QCoro::Task<> DoorControlScreen::request(std::optional<DoorRequest> body, bool quiet)
{
    // A user request made while another is running is dropped.
    if (m_busy && !quiet) co_return;
    QPointer<DoorControlScreen> self(this);
    const quint64 number = ++m_sent;
    const bool change = body.has_value();
    // A read that goes out during a change may be served before it.
    const bool sentDuringChange = m_changesRunning > 0;
    // Counted from send until answer or failure, so reads can tell whether a change overlapped
    // them.
    if (change) ++m_changesRunning;
    if (!quiet) {
        m_busy = true;
        rebuild();
    }
    try {
        DoorState door = co_await m_api->door(m_device.ip, m_device.port, std::move(body));
        if (!stillShown(self)) co_return;
        if (change) --m_changesRunning;
        // An answer to an older request than the one shown would bring an old state back, and so
        // would a read that overlaps a change.
        const bool current = change || (m_changesRunning == 0 && !sentDuringChange);
        // Example: poll #5 goes out, then change #6. The change answers first and sets m_shown to
        // 6, so #5 fails number > m_shown. Poll #7, sent while #6 ran, is dropped through
        // sentDuringChange even if it answers last.
        if (number > m_shown && current) {
            m_shown = number;
            m_door = std::move(door);
            m_error.clear();
        }
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        if (change) --m_changesRunning;
        // A change the user asked for always says why it failed, even when a background read
        // answered meanwhile; a background read's failure only shows while no plate is known.
        if (!quiet || (!m_door && number > m_shown)) m_error = error.message();
    }
    // Only a non-quiet request clears busy, since only those set it. The body is rebuilt even when
    // the answer was dropped.
    if (!quiet) m_busy = false;
    rebuild();
}

QCoro::Task<> DoorControlScreen::choose(QString state)
{
    if (m_busy) co_return;
    QPointer<DoorControlScreen> self(this);
    const std::optional<int> minutes = co_await askDuration(this);
    // Dismissing the sheet sends nothing; 0 minutes holds the state until further notice.
    if (!stillShown(self) || !minutes) co_return;
    co_await request(DoorRequest::hold(state, *minutes));
}

} // namespace vp
