/*
 * Shows one player's page and drives the remote actions on it. Any change of state calls
 * rebuild(), which makes the whole page again from the fields (device record, last reported info,
 * status, busy flags), swaps it into the scroll area and keeps the scroll position. The actions
 * are coroutines: each holds a QPointer to the screen and checks stillShown() after every await
 * before touching members. Each refresh is numbered, so a late answer from an older query cannot
 * overwrite a newer one on the card. Pulling the list past its top, or pressing F5, goes through
 * pullToRefresh(), which shows a thin indeterminate bar while any pull runs.
 */
#include "ui/players/device_detail_screen.h"

#include "app_services.h"
#include "models/players/device_detail_facts.h"
#include "models/players/screen_type_info.h"
#include "models/players/screen_type_settlement.h"
#include "platform/worker_job.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/tappable_frame.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/players/apply_screen_type.h"
#include "ui/players/door_control_screen.h"
#include "ui/players/screen_type_sheet.h"
#include "ui/players/status_badge.h"
#include "ui/sending/programme_send.h"
#include "ui/sending/screen_type_schematic.h"
#include "ui/shell/dialog_registry.h"
#include "utils/user_error.h"

#include <qcoro/qcorotimer.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

namespace vp {

namespace {

// How far the list must be dragged past its top to ask the player again.
constexpr qreal kPullDistance = 60;

// A bordered, rounded frame. The stylesheet selector uses the object name, so the border applies
// to this frame only and not to child frames such as the separator line, which have other names.
QFrame *card(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 12px; }")
                             .arg(name, appColorScheme().outlineVariant.name()));
    return frame;
}

// Plain text format keeps names and error messages from the player from being read as rich text.
// Word wrap lets long values break over lines instead of widening the card.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// "Renommer l'écran": the trimmed text, or nothing for "Annuler".
QCoro::Task<std::optional<QString>> askNewName(QWidget *context, QString current)
{
    // The dialog is built inside the coroutine, and the awaited run() result decides between the
    // trimmed text and nullopt.
    auto *dialog = new OverlayDialog(context, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("renameDialog"));
    dialog->bodyLayout()->addWidget(
        makeDialogTitle(QStringLiteral("Renommer l'écran"), dialog->body()));
    auto *field = new QLineEdit(current, dialog->body());
    field->setObjectName(QStringLiteral("renameField"));
    // Names longer than 200 characters cannot be typed or pasted in.
    field->setMaxLength(200);
    dialog->bodyLayout()->addWidget(field);
    dialog->footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    applyTextButtonStyle(cancel);
    auto *save = new QPushButton(QStringLiteral("Enregistrer"), dialog);
    applyFilledButtonStyle(save);
    dialog->footerLayout()->addWidget(cancel);
    dialog->footerLayout()->addWidget(save);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &OverlayDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, &OverlayDialog::accept);
    // The text is copied when the dialog finishes, into a string shared with this coroutine, so
    // reading the result after run() does not go through the field.
    auto text = std::make_shared<QString>();
    QObject::connect(dialog, &OverlayDialog::finished, dialog,
                     [field, text](int) { *text = field->text().trimmed(); });
    // Cancel is the default button, while Enter in the field is wired to accept just above.
    dialog->setDefaultButton(cancel);
    // Deferred by one event loop turn so focus is set once run() has the dialog up, not while it
    // is still being built.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    const int result = co_await dialog->run();
    // An accepted dialog may still give an empty string (only spaces trimmed away); the caller
    // ignores that case.
    if (result != OverlayDialog::Accepted) co_return std::nullopt;
    co_return *text;
}

// A bold heading, an optional hint, then a wrapping row whose layout is returned in `flow`.
QWidget *headedRow(QWidget *parent, const QString &heading, const QString &hint, FlowLayout *&flow)
{
    // The flow layout is set on the inner `buttons` widget, so callers reach that widget through
    // flow->parentWidget() to parent their buttons.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeSectionHeading(heading, box));
    // An empty hint adds no label at all, as buildCommands passes QString().
    if (!hint.isEmpty()) layout->addWidget(makeSecondaryLabel(hint, box, 12));
    auto *buttons = new QWidget(box);
    flow = new FlowLayout(buttons, 8);
    layout->addWidget(buttons);
    return box;
}

// Lets the player settle after an orientation switch before it is asked again.
QCoro::Task<> settle(std::chrono::milliseconds delay)
{
    // The timer lives in the coroutine frame; awaiting it resumes the caller once the single shot
    // fires after `delay`.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(delay);
    co_await pause;
}

} // namespace

// Members used by rebuild() (the bar, indicator and scroll area) are all created before it is
// first called.
DeviceDetailScreen::DeviceDetailScreen(AppServices &services, DialogRegistry &dialogs,
                                       Device device, QWidget *parent)
    : QWidget(parent), m_services(services), m_dialogs(dialogs), m_device(std::move(device)),
      m_api(services.makeDeviceApi())
{
    setObjectName(QStringLiteral("deviceDetailScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new AppBar(m_device.name, this);
    connect(m_bar, &AppBar::backRequested, this, [this] {
        // Without an enclosing ScreenStack the back action does nothing.
        if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
    });
    QToolButton *rename = m_bar->addAction(QStringLiteral("edit"), QStringLiteral("Renommer"));
    rename->setObjectName(QStringLiteral("renameDevice"));
    // The returned task is not kept; the coroutine runs by itself and checks on its own whether
    // the screen is still there.
    connect(rename, &QToolButton::clicked, this, [this] { renameDevice(); });
    layout->addWidget(m_bar);

    m_pullIndicator = new QProgressBar(this);
    m_pullIndicator->setObjectName(QStringLiteral("detailPullIndicator"));
    // A 0..0 range makes QProgressBar show a busy animation instead of a percentage.
    m_pullIndicator->setRange(0, 0);
    m_pullIndicator->setTextVisible(false);
    m_pullIndicator->setFixedHeight(3);
    // Hidden until at least one pull is running (m_pulls > 0).
    m_pullIndicator->hide();
    layout->addWidget(m_pullIndicator);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    leaveFocusToContent(m_scroll);
    layout->addWidget(m_scroll, 1);
    // The desktop form of pulling the list down: a drag past its top, or F5.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    // A short page must still be pulled past its top.
    QScrollerProperties pull = QScroller::scroller(m_scroll->viewport())->scrollerProperties();
    pull.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                         QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    QScroller::scroller(m_scroll->viewport())->setScrollerProperties(pull);
    // Lets eventFilter() see the scroller's Scroll events on the viewport and measure how far past
    // the top it was dragged.
    m_scroll->viewport()->installEventFilter(this);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 fires only while focus is inside this screen, so other screens of the stack do not
    // trigger it.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { pullToRefresh(); });

    // The first refresh() starts the query at once; it sets the status to checking and rebuilds
    // before its first await.
    rebuild();
    refresh();
}

DeviceDetailScreen::~DeviceDetailScreen() = default;

// Overshoot past the top gives a negative y. A drag 70 px past the top gives -70 < -60 and starts
// a pull, 50 px gives -50 and does nothing. Because overshoot events repeat during one drag, a new
// pull starts only when none is running (m_pulls == 0). The event is always passed on.
bool DeviceDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Scroll) {
        const auto *scroll = static_cast<QScrollEvent *>(event);
        if (scroll->overshootDistance().y() < -kPullDistance && m_pulls == 0) pullToRefresh();
    }
    return QWidget::eventFilter(watched, event);
}

// The scroll value is read first, because the old page is removed from the scroll area further
// down.
void DeviceDetailScreen::rebuild()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Left without a parent until setWidget() below takes ownership through the readable column.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(buildInfoCard(content));
    column->addWidget(buildButtons(content));
    column->addWidget(buildScreenTypeCard(content));
    column->addWidget(buildOrientation(content));
    column->addWidget(buildCommands(content));
    column->addStretch(1);
    // The old page may hold the button whose click is running now: it goes on the next turn.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(readableColumn(content));
    // Puts the list back where it was, so a rebuild during a refresh does not jump to the top;
    // QScrollBar clamps a value beyond the new range.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // Picks up a name changed by renameDevice() without a rebuild of the bar.
    m_bar->titleLabel()->setText(m_device.name);
}

// The address and status badge are always shown. Below the line, without info there is either the
// error (offline) or "Chargement…" (any other status). Once info has been received it stays in
// m_info, so after a later failed refresh the old rows remain shown with an offline badge.
QWidget *DeviceDetailScreen::buildInfoCard(QWidget *parent)
{
    const ColorScheme &scheme = appColorScheme();
    QFrame *frame = card(QStringLiteral("detailInfoCard"), parent);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *top = new QHBoxLayout;
    QLabel *address =
        plainLabel(m_device.ip + QStringLiteral(":") + QString::number(m_device.port), frame);
    address->setObjectName(QStringLiteral("detailAddress"));
    address->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    top->addWidget(address, 1);
    auto *badge = new StatusBadge(m_status, frame);
    badge->setObjectName(QStringLiteral("detailStatus"));
    top->addWidget(badge);
    layout->addLayout(top);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    if (!m_info) {
        QLabel *text = nullptr;
        if (m_status == DeviceStatus::offline) {
            // An empty error message falls back to the generic "cannot reach" text.
            text = plainLabel(m_error.isEmpty() ? QStringLiteral("Impossible de joindre l'écran.")
                                                : m_error,
                              frame);
            text->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name()));
        } else {
            text = plainLabel(QStringLiteral("Chargement…"), frame);
            text->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outline.name()));
        }
        text->setObjectName(QStringLiteral("detailInfoText"));
        layout->addWidget(text);
        return frame;
    }
    // Each reported fact becomes one row: label on the left, value right-aligned in semi-bold.
    for (const DeviceInfoRow &row : deviceInfoRows(*m_info)) {
        auto *rowLayout = new QHBoxLayout;
        QLabel *label = plainLabel(row.label, frame);
        label->setObjectName(QStringLiteral("infoLabel"));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
        // Values are cut to their first 200 characters.
        QLabel *value = plainLabel(row.value.left(200), frame);
        value->setObjectName(QStringLiteral("infoValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = value->font();
        font.setWeight(QFont::DemiBold);
        value->setFont(font);
        rowLayout->addWidget(label, 1);
        rowLayout->addWidget(value);
        layout->addLayout(rowLayout);
    }
    return frame;
}

// The `add` helper captures `box` and `layout` by reference, so it is only valid while this method
// runs. It returns the button so the resend one can be kept in m_resend.
QWidget *DeviceDetailScreen::buildButtons(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QColor iconColor = appColorScheme().primary;
    auto add = [&](const QString &name, const QString &label, const QString &icon, bool filled,
                   std::function<void()> action) -> QPushButton * {
        auto *button = new QPushButton(label, box);
        button->setObjectName(name);
        button->setIcon(materialIcon(icon, filled ? appColorScheme().onPrimary : iconColor, 20));
        if (filled)
            applyFilledButtonStyle(button);
        else
            applyOutlinedButtonStyle(button);
        connect(button, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(button);
        return button;
    };
    add(QStringLiteral("detailNewProgramme"), QStringLiteral("Nouveau programme"),
        QStringLiteral("add"), true, [this] {
            // The editor's task is handed to refreshOnClose(), which queries the player again once
            // the editor reports it was shown and closed.
            refreshOnClose(m_dialogs.programmeEditor(this, &m_dialogs, std::nullopt, m_device));
        });
    m_resend = add(QStringLiteral("detailResend"), QStringLiteral("Renvoyer le dernier programme"),
                   QStringLiteral("replay"), false, [this] { resendLast(); });
    // The page may be rebuilt while the store is still being read, so the new button is given the
    // busy state held in m_readingLast.
    setButtonBusy(m_resend, m_readingLast);
    add(QStringLiteral("detailSchedule"), QStringLiteral("Planification (créneaux horaires)"),
        QStringLiteral("calendar_month"), false,
        [this] { m_dialogs.scheduleScreen(this, m_device); });
    add(QStringLiteral("detailZones"), QStringLiteral("Écran divisé en zones"),
        QStringLiteral("grid_view"), false,
        [this] { refreshOnClose(m_dialogs.zoneEditor(this, m_device)); });
    // The console belongs to another part of the program: no button until it is there.
    if (m_dialogs.queueConsole.isFilled()) {
        add(QStringLiteral("detailQueue"), QStringLiteral("Guichet de file d'attente"),
            QStringLiteral("confirmation_number"), false,
            [this] { m_dialogs.queueConsole(this, m_device, false); });
    }
    add(QStringLiteral("detailDoor"), QStringLiteral("Plaque de porte : changer mon état"),
        QStringLiteral("badge"), false,
        [this] { pushAndRefreshOnClose(new DoorControlScreen(m_services, m_device), false); });
    return box;
}

// When a screen type is known (from the record or the reported info), its schematic is drawn;
// otherwise a generic TV icon and an invitation to choose are shown.
QWidget *DeviceDetailScreen::buildScreenTypeCard(QWidget *parent)
{
    const ColorScheme &scheme = appColorScheme();
    // Tapped, or Enter or Space once reached by Tab.
    auto *row = new TappableFrame(parent, 12);
    row->setAction([this] { editScreenType(); });
    row->setObjectName(QStringLiteral("detailScreenType"));
    row->setStyleSheet(QStringLiteral("QFrame#detailScreenType { border: 1px solid %1;"
                                      " border-radius: 12px; }")
                           .arg(scheme.outlineVariant.name()));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    const std::optional<ScreenType> type = currentScreenType(m_device, m_info);
    if (type) {
        auto *drawing = new ScreenTypeSchematic(*type, 40, std::nullopt, row);
        drawing->setObjectName(QStringLiteral("detailScreenTypeDrawing"));
        layout->addWidget(drawing);
    } else {
        layout->addWidget(makeIconLabel(QStringLiteral("tv"), 32, scheme.primary, row));
    }
    auto *texts = new QVBoxLayout;
    QLabel *title = plainLabel(QStringLiteral("Type d'écran : ") +
                                   (type ? screenTypeLabel(*type) : QStringLiteral("à choisir")),
                               row);
    title->setObjectName(QStringLiteral("detailScreenTypeTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel *description =
        plainLabel(type ? screenTypeDescription(*type)
                        : QStringLiteral("Touchez pour choisir la forme de cet écran."),
                   row);
    description->setObjectName(QStringLiteral("detailScreenTypeDescription"));
    description->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    texts->addWidget(title);
    texts->addWidget(description);
    layout->addLayout(texts, 1);
    layout->addWidget(makeIconLabel(QStringLiteral("edit"), 20, scheme.onSurfaceVariant, row));
    return row;
}

// Three buttons, one filled for the mode in force. With info, the one whose wire string equals the
// reported orientationMode is selected: "portrait" fills Portrait. Without info, Automatique is
// selected. A reported string matching none of the three leaves every button outlined.
QWidget *DeviceDetailScreen::buildOrientation(QWidget *parent)
{
    FlowLayout *flow = nullptr;
    QWidget *box = headedRow(
        parent, QStringLiteral("Orientation de l'écran"),
        QStringLiteral("À utiliser si la rotation automatique ne se fait pas seule sur ce "
                       "boîtier."),
        flow);
    // The buttons are parented to the widget that carries the flow layout.
    QWidget *buttons = flow->parentWidget();
    const QString reported = m_info ? m_info->orientationMode : QStringLiteral("auto");
    struct Choice
    {
        QString name, label, icon, wire;
        ScreenOrientationMode mode;
    };
    const Choice choices[] = {
        {QStringLiteral("orientationAuto"), QStringLiteral("Automatique"),
         QStringLiteral("screen_rotation"), QStringLiteral("auto"),
         ScreenOrientationMode::automatic},
        {QStringLiteral("orientationPortrait"), QStringLiteral("Portrait (9:16)"),
         QStringLiteral("stay_current_portrait"), QStringLiteral("portrait"),
         ScreenOrientationMode::portrait},
        {QStringLiteral("orientationLandscape"), QStringLiteral("Paysage (16:9)"),
         QStringLiteral("stay_current_landscape"), QStringLiteral("landscape"),
         ScreenOrientationMode::landscape},
    };
    for (const Choice &choice : choices) {
        const bool selected =
            m_info ? reported == choice.wire : choice.wire == QLatin1String("auto");
        auto *button = new QPushButton(choice.label, buttons);
        button->setObjectName(choice.name);
        button->setProperty("selected", selected);
        button->setIcon(materialIcon(
            choice.icon, selected ? appColorScheme().onPrimary : appColorScheme().primary, 18));
        if (selected)
            applyFilledButtonStyle(button);
        else
            applyOutlinedButtonStyle(button);
        // Disabled while a command or an orientation change is running; setBusy() rebuilds the
        // page to apply this.
        button->setEnabled(!m_busy);
        // Copied out of the local array so the lambda captures a value and not a reference to
        // `choices`.
        const ScreenOrientationMode mode = choice.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] { setOrientation(mode); });
        flow->addWidget(button);
    }
    return box;
}

// Play and pause are sent directly; restart and clear carry a confirmation text that sendCommand()
// asks about first.
QWidget *DeviceDetailScreen::buildCommands(QWidget *parent)
{
    FlowLayout *flow = nullptr;
    QWidget *box = headedRow(parent, QStringLiteral("Commandes"), QString(), flow);
    QWidget *buttons = flow->parentWidget();
    struct Choice
    {
        QString name, label, icon;
        PlayerCommand command;
        std::optional<QString> confirmation;
    };
    const Choice choices[] = {
        {QStringLiteral("commandPlay"), QStringLiteral("Lecture"), QStringLiteral("play_arrow"),
         PlayerCommand::play, std::nullopt},
        {QStringLiteral("commandPause"), QStringLiteral("Pause"), QStringLiteral("pause"),
         PlayerCommand::pause, std::nullopt},
        {QStringLiteral("commandRestart"), QStringLiteral("Redémarrer"),
         QStringLiteral("restart_alt"), PlayerCommand::rebootApp,
         QStringLiteral("Redémarrer l'application sur l'écran ?")},
        {QStringLiteral("commandClear"), QStringLiteral("Vider l'écran"),
         QStringLiteral("clear_all"), PlayerCommand::clear,
         QStringLiteral("Vider le programme actuel de l'écran (écran noir) ? Cette action est "
                        "distincte d'un nouvel envoi.")},
    };
    for (const Choice &choice : choices) {
        auto *button = new QPushButton(choice.label, buttons);
        button->setObjectName(choice.name);
        button->setIcon(materialIcon(choice.icon, appColorScheme().primary, 18));
        applyOutlinedButtonStyle(button);
        // Same busy rule as the orientation buttons.
        button->setEnabled(!m_busy);
        const PlayerCommand command = choice.command;
        const std::optional<QString> confirmation = choice.confirmation;
        connect(button, &QPushButton::clicked, this,
                [this, command, confirmation] { sendCommand(command, confirmation); });
        flow->addWidget(button);
    }
    return box;
}

// Takes ownership of `screen`: without a stack it is deleted here. With `refreshOnClose`, a
// one-shot watch on screenClosed refreshes this page when that screen closes.
void DeviceDetailScreen::pushAndRefreshOnClose(QWidget *screen, bool refreshOnClose)
{
    ScreenStack *stack = ScreenStack::of(this);
    if (!stack) {
        delete screen;
        return;
    }
    if (refreshOnClose) {
        // Compared against the closed screen instead of keeping the raw pointer. If the screen is
        // already destroyed, the guard reads null and cannot match a closed screen.
        QPointer<QWidget> guard(screen);
        // The connection is held in a shared pointer the lambda captures, so the lambda can
        // disconnect itself after its first match. Tied to `this`, the connection also goes away
        // with this page.
        auto watch = std::make_shared<QMetaObject::Connection>();
        *watch =
            connect(stack, &ScreenStack::screenClosed, this, [this, guard, watch](QWidget *closed) {
                if (closed != guard.data()) return;
                disconnect(*watch);
                refresh();
            });
    }
    stack->push(screen);
}

// Waits for the opened screen's task. A false result means nothing was shown, so there is nothing
// to refresh.
QCoro::Task<> DeviceDetailScreen::refreshOnClose(QCoro::Task<bool> opened)
{
    QPointer<DeviceDetailScreen> self(this);
    const bool shown = co_await std::move(opened);
    // The page may be gone by the time the other screen ends.
    if (self && shown) refresh();
}

// Rebuilds so that the orientation and command buttons pick up the new enabled state.
void DeviceDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    rebuild();
}

void DeviceDetailScreen::updateRefreshIndicator()
{
    m_pullIndicator->setVisible(m_pulls > 0);
}

QCoro::Task<> DeviceDetailScreen::storeDevice()
{
    co_await m_services.store.upsertDevice(m_device);
}

// A counter rather than a flag: two pulls overlapping (a drag, then F5) keep the bar visible until
// the last one ends.
QCoro::Task<> DeviceDetailScreen::pullToRefresh()
{
    QPointer<DeviceDetailScreen> self(this);
    ++m_pulls;
    updateRefreshIndicator();
    co_await refresh();
    // A screen no longer shown keeps its count; nothing is updated on it.
    if (!stillShown(self)) co_return;
    --m_pulls;
    updateRefreshIndicator();
}

// Refresh numbers in a trace: #1 starts (m_refreshCount 1), then #2 (2). #2 ends first and sets
// m_refreshShown to 2. When #1 ends, 1 < 2, so it only lowers m_refreshesRunning and returns. The
// status goes to checking at once, so the badge shows the query even while older info stays on the
// card.
QCoro::Task<> DeviceDetailScreen::refresh()
{
    QPointer<DeviceDetailScreen> self(this);
    const quint64 number = ++m_refreshCount;
    ++m_refreshesRunning;
    m_status = DeviceStatus::checking;
    rebuild();
    try {
        const DeviceInfo info = co_await m_api->getInfo(m_device.ip, m_device.port);
        if (!stillShown(self)) co_return;
        // Set as soon as the player answered, before anything is stored.
        m_device.lastSeenAt = PreciseDateTime(m_services.clock->now());
        // settleScreenType() gives a type only when the record still has one to deliver to the
        // player.
        if (const std::optional<ScreenType> pending = settleScreenType(m_device, info.screenType)) {
            try {
                co_await m_api->setScreenType(m_device.ip, m_device.port, *pending);
                if (!stillShown(self)) co_return;
                // Unless another type was chosen meanwhile, which is sent on its own.
                if (m_device.screenType == pending) m_device.screenTypePending = false;
            } catch (const ServiceError &) {
                // Kept for the next refresh, without a word: the player answered, so the type
                // reaches it soon enough.
                if (!stillShown(self)) co_return;
            }
        }
        // The record (last seen time, pending flag) is written before the card is updated.
        co_await storeDevice();
        if (!stillShown(self)) co_return;
        --m_refreshesRunning;
        // An older query that ends after a newer one was shown changes nothing on the page.
        if (number < m_refreshShown) co_return;
        m_refreshShown = number;
        m_info = info;
        m_status = DeviceStatus::online;
        m_error.clear();
        rebuild();
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        --m_refreshesRunning;
        // Same stale rule as on success.
        if (number < m_refreshShown) co_return;
        m_refreshShown = number;
        m_status = DeviceStatus::offline;
        m_error = error.message();
        rebuild();
    }
}

// After the send succeeds, a refresh follows, and the screen stays busy until that refresh is
// done. Declining the confirmation returns before anything is disabled.
QCoro::Task<> DeviceDetailScreen::sendCommand(PlayerCommand command,
                                              std::optional<QString> confirmation)
{
    QPointer<DeviceDetailScreen> self(this);
    if (confirmation) {
        const bool yes = co_await askConfirmation(this, QStringLiteral("Confirmer"), *confirmation,
                                                  QStringLiteral("Confirmer"));
        if (!stillShown(self) || !yes) co_return;
    }
    setBusy(true);
    try {
        co_await m_api->sendCommand(m_device.ip, m_device.port, command);
        if (!stillShown(self)) co_return;
        showSnackBar(this, QStringLiteral("Commande envoyée."));
        co_await refresh();
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        showSnackBar(this, error.message());
    }
    // Busy is cleared on both paths, provided the screen is still shown.
    if (!stillShown(self)) co_return;
    setBusy(false);
}

// The player restarts its picture after the switch, so the refresh waits m_settleDelay first (3000
// ms unless setSettleDelay() changed it).
QCoro::Task<> DeviceDetailScreen::setOrientation(ScreenOrientationMode mode)
{
    QPointer<DeviceDetailScreen> self(this);
    setBusy(true);
    try {
        co_await m_api->setOrientation(m_device.ip, m_device.port, mode);
        if (!stillShown(self)) co_return;
        showSnackBar(this, QStringLiteral("Orientation appliquée — l'écran redémarre brièvement "
                                          "(1-2 s)."));
        co_await settle(m_settleDelay);
        if (!stillShown(self)) co_return;
        co_await refresh();
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        showSnackBar(this, error.message());
    }
    if (!stillShown(self)) co_return;
    setBusy(false);
}

// The chosen type is written to the record and shown at once, then stored, then applied to the
// player. A store failure is only reported and does not stop the apply. The refresh waits for the
// settle delay only when applying switched the orientation.
QCoro::Task<> DeviceDetailScreen::editScreenType()
{
    QPointer<DeviceDetailScreen> self(this);
    const std::optional<ScreenType> detected = detectedScreenType(m_info);
    const std::optional<ScreenType> chosen =
        co_await showScreenTypeSheet(this, currentScreenType(m_device, m_info), detected);
    if (!stillShown(self) || !chosen) co_return;
    m_device.screenType = *chosen;
    // A choice made here replaces any type the player had reported that was not recognised.
    m_device.unknownScreenType.reset();
    rebuild();
    try {
        co_await storeDevice();
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        showSnackBar(this, error.message());
    }
    if (!stillShown(self)) co_return;
    const ScreenTypeApplied applied =
        co_await applyScreenType(this, *m_api, m_info, m_device.ip, m_device.port, *chosen);
    if (!stillShown(self)) co_return;
    if (applied.orientationSwitched) {
        co_await settle(m_settleDelay);
        if (!stillShown(self)) co_return;
    }
    co_await refresh();
}

// Cancel, or a name that is empty after trimming, leaves the record untouched. The title is
// updated directly instead of through a rebuild.
QCoro::Task<> DeviceDetailScreen::renameDevice()
{
    QPointer<DeviceDetailScreen> self(this);
    const std::optional<QString> name = co_await askNewName(this, m_device.name);
    if (!stillShown(self) || !name || name->isEmpty()) co_return;
    m_device.name = *name;
    m_bar->titleLabel()->setText(m_device.name);
    try {
        co_await storeDevice();
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        // The new name stays in the record and the title even when storing it failed.
        showSnackBar(this, error.message());
    }
}

void DeviceDetailScreen::setReadingLast(bool reading)
{
    // Kept in the field so that a rebuild during the read gives the new resend button the same
    // state.
    m_readingLast = reading;
    setButtonBusy(m_resend, reading);
}

QCoro::Task<> DeviceDetailScreen::resendLast()
{
    // One read at a time: the button shows it until it ends.
    if (m_readingLast) co_return;
    QPointer<DeviceDetailScreen> self(this);
    setReadingLast(true);
    // Only the latest programme sent here is kept of the store, chosen on its worker as each is
    // read.
    std::optional<SavedPlaylist> latest;
    try {
        // The read is a task of the store; the page only awaits its result.
        QCoro::Task<std::optional<SavedPlaylist>> reading =
            m_services.store.readLastSentTo(m_device.id);
        latest = co_await std::move(reading);
    } catch (const UserError &error) {
        if (!stillShown(self)) co_return;
        // Cleared on failure too, so the button can be used again.
        setReadingLast(false);
        showSnackBar(this, error.message());
        co_return;
    }
    if (!stillShown(self)) co_return;
    setReadingLast(false);
    // Nothing has been sent to this player from here yet: only a message, no send.
    if (!latest) {
        showSnackBar(this, QStringLiteral("Aucun programme n'a encore été envoyé à cet écran "
                                          "depuis cette appli."));
        co_return;
    }
    co_await sendPlaylist(std::move(*latest));
}

// Sends with progress naming the programme and a way to cancel. Only a result of SendOutcome::sent
// brings the success message and a refresh; any other outcome ends here without a word.
QCoro::Task<> DeviceDetailScreen::sendPlaylist(SavedPlaylist playlist)
{
    QPointer<DeviceDetailScreen> self(this);
    ProgrammeSendOptions options;
    options.progressNamesProgramme = true;
    options.cancellable = true;
    ProgrammeSendResult result = co_await sendProgramme(
        this, *m_api, m_services, std::move(playlist), m_device, std::move(options));
    // The record of the send shares the programme read from the store, held here alone: one of a
    // board of thousands of documents is freed on a worker thread.
    freeOnWorker(std::move(result.recorded));
    if (!stillShown(self) || result.outcome != SendOutcome::sent) co_return;
    showSnackBar(this, QStringLiteral("Programme envoyé à l'écran."));
    co_await refresh();
}

} // namespace vp
