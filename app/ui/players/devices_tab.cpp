#include "ui/players/devices_tab.h"

#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/shell/dialog_registry.h"

#include "app_services.h"
#include "services/players/device_api.h"
#include "services/storage/local_store.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/spinner.h"
#include "ui/kit/thin_progress_bar.h"
#include "ui/players/add_device_screen.h"
#include "ui/players/device_detail_screen.h"
#include "ui/players/device_tile.h"
#include "ui/sending/device_picker_sheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vp {

namespace {

using namespace std::chrono_literals;

// Room left under the last card so the floating button never hides its bin.
constexpr int kUnderFloatingButton = 88;
// Checks whose requests are sent in one turn of the event loop: a long list sends them over a few
// turns, so that neither the first frame nor any later one waits for a thousand requests.
constexpr int kChecksPerTurn = 25;
// How long the last-seen times of the players that answer are gathered before they are stored.
constexpr auto kSeenTimesWindow = 100ms;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, appColorScheme().outlineVariant);
    line->setPalette(palette);
    return line;
}

// The French reason why a change of the store failed; empty when it was made.
QCoro::Task<QString> failureOf(QCoro::Task<> change)
{
    try {
        co_await change;
    } catch (const LocalStoreError &error) {
        co_return error.message();
    } catch (const PreferencesError &error) {
        co_return error.message();
    }
    co_return QString();
}

// Which of the players is the waiting-room one. Names are shown as stored, even when empty.
QCoro::Task<std::optional<Device>> chooseWaitingRoomDevice(QWidget *parent, QList<Device> devices)
{
    auto *sheet = new BottomSheet(parent);
    sheet->setObjectName(QStringLiteral("queueDeviceSheet"));
    QVBoxLayout *content = sheet->contentLayout();
    sheet->addTitle(QStringLiteral("Écran de la salle d'attente"));
    auto *hint =
        makeSecondaryLabel(QStringLiteral("Celui qui affiche les numéros appelés (élément « File "
                                          "d'attente »)."),
                           sheet->panel());
    hint->setObjectName(QStringLiteral("queueDeviceHint"));
    content->addWidget(hint);
    content->addSpacing(8);

    std::optional<Device> chosen;
    addDeviceRows(
        sheet, devices, QStringLiteral("queueDeviceList"), QStringLiteral("queueDeviceRow"),
        [](const Device &device) {
            return DeviceRowText{device.name, QString()};
        },
        chosen);

    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<> chooseWaitingRoomThenOpen(QPointer<DevicesTab> tab, QList<Device> devices)
{
    const std::optional<Device> target = co_await chooseWaitingRoomDevice(tab, devices);
    if (!stillShown(tab) || !target) co_return;
    emit tab->queueConsoleRequested(*target);
}

} // namespace

// A card, then a divider line and a card for each further player, all spaced alike: row 2 × i is
// the card of the i-th player, the rows between them are dividers.
class DevicesTab::RowModel : public LazyColumnModel
{
  public:
    explicit RowModel(DevicesTab &tab) : LazyColumnModel(&tab), m_tab(tab) {}

    // Lists the players of the tab, or none.
    void show(bool listed, bool opensDetail)
    {
        m_listed = listed;
        m_opensDetail = opensDetail;
        emit reset();
    }

    int count() const override
    {
        return m_listed ? std::max(0, int(2 * m_tab.m_devices.size() - 1)) : 0;
    }
    int kind(int row) const override { return row % 2; }

    // A card is kept by its player across a reset, and with it the focus: when a player's page
    // closes, the list read again gives the keyboard back to that player's card.
    QString key(int row) const override
    {
        if (row % 2 == 1) return QStringLiteral("-%1").arg(row / 2);
        const int index = row / 2;
        const QString &id = m_tab.m_devices.at(index).id;
        // A player listed twice has a card for each time.
        int before = 0;
        for (const int other : m_tab.m_indexOf.values(id))
            before += other < index ? 1 : 0;
        return (before == 0 ? QStringLiteral("p:") : QStringLiteral("p%1:").arg(before)) + id;
    }

    bool opensDetail() const { return m_opensDetail; }

  private:
    DevicesTab &m_tab;
    bool m_listed = false;
    bool m_opensDetail = false;
};

// A player's card, or the divider line between two.
class DevicesTab::RowWidgets : public LazyRowWidgets
{
  public:
    RowWidgets(DevicesTab &tab, const RowModel &rows) : m_tab(tab), m_rows(rows) {}

    int sizeHint(int kind, int) override
    {
        if (kind == 1) return 1;
        if (m_tileHeight < 0) {
            // Every card is as tall: its texts are on one line each, beside the icon that sets
            // its height, whatever the player's status.
            const Device sample{.id = QStringLiteral("sample"),
                                .name = QStringLiteral("A"),
                                .ip = QStringLiteral("127.0.0.1")};
            DeviceTile tile(sample, DeviceStatus::checking, m_tab.m_list);
            m_tileHeight = tile.sizeHint().height();
        }
        return m_tileHeight;
    }

    QWidget *make(int row, QWidget *parent) override
    {
        return m_tab.makeRow(row, m_rows.opensDetail(), parent);
    }

    bool reuse(int row, QWidget *widget) override
    {
        auto *tile = qobject_cast<DeviceTile *>(widget);
        if (row % 2 == 1) return !tile;
        if (!tile) return false;
        const Device &device = m_tab.m_devices.at(row / 2);
        tile->setDevice(device);
        tile->setStatus(m_tab.statusOf(device.id));
        tile->setTappable(m_rows.opensDetail());
        return true;
    }

  private:
    DevicesTab &m_tab;
    const RowModel &m_rows;
    int m_tileHeight = -1;
};

DevicesTab::DevicesTab(AppServices &services, DialogRegistry &dialogs, QWidget *parent)
    : QWidget(parent), m_services(services), m_dialogs(dialogs), m_api(services.makeDeviceApi())
{
    setObjectName(QStringLiteral("devicesTab"));
    const ColorScheme &scheme = appColorScheme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("devicesAppBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(24, 12, 16, 12);
    barLayout->setSpacing(8);
    auto *title = new QLabel(QStringLiteral("Écrans"), bar);
    title->setObjectName(QStringLiteral("devicesTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    title->setFont(titleFont);
    barLayout->addWidget(title);
    barLayout->addStretch(1);

    // The desktop form of pulling the list down: a button (and F5) that checks every player.
    m_refreshButton = new QToolButton(bar);
    m_refreshButton->setObjectName(QStringLiteral("refreshDevicesButton"));
    m_refreshButton->setIcon(materialIcon(QStringLiteral("refresh"), scheme.onSurfaceVariant));
    m_refreshButton->setIconSize(QSize(24, 24));
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setToolTip(QStringLiteral("Actualiser"));
    m_refreshButton->setAccessibleName(QStringLiteral("Actualiser"));
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { refreshAll(); });
    auto *refreshKey = new QShortcut(QKeySequence::Refresh, this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] {
        if (!m_loading) refreshAll();
    });
    barLayout->addWidget(m_refreshButton);

    m_counterButton = new QToolButton(bar);
    m_counterButton->setObjectName(QStringLiteral("counterButton"));
    m_counterButton->setText(QStringLiteral("Guichet"));
    m_counterButton->setIcon(
        materialIcon(QStringLiteral("confirmation_number"), scheme.primary, 20));
    m_counterButton->setIconSize(QSize(20, 20));
    m_counterButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    applyTextButtonStyle(m_counterButton);
    connect(m_counterButton, &QToolButton::clicked, this, [this] { openCounter(); });
    barLayout->addWidget(m_counterButton);
    layout->addWidget(bar);

    m_refreshIndicator = makeThinProgressBar(this, 3);
    m_refreshIndicator->setObjectName(QStringLiteral("refreshIndicator"));
    m_refreshIndicator->hide();
    layout->addWidget(m_refreshIndicator);

    m_body = new QStackedWidget(this);
    auto *loadingPage = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    auto *spinner = new Spinner(36, 4, scheme.primary, loadingPage);
    spinner->setObjectName(QStringLiteral("devicesLoading"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(loadingPage);

    auto *scroll = setUpVerticalScroll(new QScrollArea(m_body), QStringLiteral("deviceList"));
    m_listPage = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_listPage);
    m_rows->setContentsMargins(16, 8, 16, kUnderFloatingButton);
    m_rows->setSpacing(8);
    scroll->setWidget(m_listPage);
    // Only the cards in view and a screenful around them exist: a thousand players show and
    // scroll as fast as ten.
    m_list = new LazyColumn(scroll, m_listPage, 8);
    m_listRows = new RowModel(*this);
    m_list->setModel(m_listRows, std::make_unique<RowWidgets>(*this, *m_listRows));
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    m_addButton = new QPushButton(QStringLiteral("Ajouter un écran"), this);
    m_addButton->setObjectName(QStringLiteral("addDeviceButton"));
    m_addButton->setIcon(materialIcon(QStringLiteral("add"), scheme.onPrimaryContainer, 24));
    m_addButton->setIconSize(QSize(24, 24));
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px;"
                       " padding: 16px 20px; font-weight: 600; }"
                       "QPushButton:hover { background: %3; }")
            .arg(scheme.primaryContainer.name(), scheme.onPrimaryContainer.name(),
                 scheme.primaryContainer.darker(106).name()));
    auto *shadow = new QGraphicsDropShadowEffect(m_addButton);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    m_addButton->setGraphicsEffect(shadow);
    drawFocusRingOver(m_addButton, 16);
    connect(m_addButton, &QPushButton::clicked, this, &DevicesTab::openAddDeviceScreen);
    m_addButton->raise();
    placeAddButton();

    connect(this, &DevicesTab::deviceDetailRequested, this,
            [this](const Device &device) { openDeviceDetail(device); });
    // The console belongs to another part of the program: the shortcut leads there once it is.
    if (m_dialogs.queueConsole.isFilled()) {
        connect(this, &DevicesTab::queueConsoleRequested, this,
                [this](const Device &device) { openQueueConsole(device); });
    }

    reload();
}

// The detail page changes the record itself and stores it; the list is read again when it closes.
void DevicesTab::openDeviceDetail(const Device &device)
{
    ScreenStack *stack = ScreenStack::of(this);
    if (!stack) return;
    auto *screen = new DeviceDetailScreen(m_services, m_dialogs, device);
    QPointer<DeviceDetailScreen> guard(screen);
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch =
        connect(stack, &ScreenStack::screenClosed, this, [this, guard, watch](QWidget *closed) {
            if (!guard || closed != guard.data()) return;
            disconnect(*watch);
            reload();
        });
    stack->push(screen);
}

QCoro::Task<> DevicesTab::openQueueConsole(Device device)
{
    QPointer<DevicesTab> self(this);
    const std::optional<bool> switchPlayer = co_await m_dialogs.queueConsole(this, device, true);
    if (stillShown(self) && switchPlayer.value_or(false)) openCounter(true);
}

// Checks still running end when their client goes; they then find the tab gone and change
// nothing.
DevicesTab::~DevicesTab() = default;

DeviceStatus DevicesTab::statusOf(const QString &deviceId) const
{
    return m_statuses.value(deviceId, DeviceStatus::unknown);
}

QCoro::Task<> DevicesTab::reload()
{
    QPointer<DevicesTab> self(this);
    QList<Device> devices;
    QString failure;
    try {
        devices = co_await m_services.store.loadDevices();
    } catch (const LocalStoreError &error) {
        failure = error.message();
    } catch (const PreferencesError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return;
    m_devices = std::move(devices);
    m_loadFailure = failure;
    m_loading = false;
    rebuildList();
    emit devicesLoaded();
    refreshAll();
}

QCoro::Task<> DevicesTab::refreshAll()
{
    QPointer<DevicesTab> self(this);
    ++m_refreshes;
    m_refreshIndicator->show();
    m_refreshButton->setEnabled(false);

    // Every player shows at once that it is being checked.
    const QList<Device> devices = m_devices;
    for (const Device &device : devices)
        setStatus(device.id, DeviceStatus::checking);
    std::vector<QCoro::Task<>> checks;
    checks.reserve(static_cast<size_t>(devices.size()));
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (i > 0 && i % kChecksPerTurn == 0) {
            co_await QCoro::sleepFor(0ms);
            if (!stillShown(self)) co_return;
        }
        checks.push_back(pingDevice(devices.at(i)));
    }
    for (QCoro::Task<> &check : checks) {
        co_await check;
    }
    if (!stillShown(self)) co_return;
    co_await storeSeenTimes();
    if (!stillShown(self)) co_return;
    if (--m_refreshes == 0) {
        m_refreshIndicator->hide();
        m_refreshButton->setEnabled(true);
    }
}

QCoro::Task<> DevicesTab::pingDevice(Device device)
{
    QPointer<DevicesTab> self(this);
    bool answered = false;
    try {
        // The reply only proves that the player answers.
        co_await m_api->getInfo(device.ip, device.port);
        answered = true;
    } catch (const std::exception &) {
    }
    if (!stillShown(self)) co_return;
    if (!answered) {
        setStatus(device.id, DeviceStatus::offline);
        co_return;
    }

    // The time is stored with those of the other players that answer meanwhile: one write of
    // the list for them all, not one each.
    m_seenToStore.insert(device.id, m_services.clock->now());
    if (!m_storeSeenQueued) {
        m_storeSeenQueued = true;
        QTimer::singleShot(kSeenTimesWindow, this, [this] { storeSeenTimes(); });
    }
}

QCoro::Task<> DevicesTab::storeSeenTimes()
{
    QPointer<DevicesTab> self(this);
    m_storeSeenQueued = false;
    const QHash<QString, QDateTime> seen = std::exchange(m_seenToStore, {});
    if (seen.isEmpty()) co_return;
    QSet<QString> stored;
    bool failed = false;
    try {
        // Only these players' times are written, on the list as it is stored now: a whole-list
        // write here would bring back a player removed meanwhile or undo a rename.
        stored = co_await m_services.store.updateDevicesLastSeen(seen);
    } catch (const LocalStoreError &) {
        failed = true;
    } catch (const PreferencesError &) {
        failed = true;
    }
    if (!stillShown(self)) co_return;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (failed) {
            setStatus(it.key(), DeviceStatus::offline);
            continue;
        }
        if (stored.contains(it.key())) {
            // Kept here for the card made when the player scrolls into view.
            for (const int index : m_indexOf.values(it.key())) {
                m_devices[index].lastSeenAt = it.value();
                if (DeviceTile *tile = tileAt(index)) tile->setLastSeenAt(it.value());
            }
        }
        setStatus(it.key(), DeviceStatus::online);
    }
}

void DevicesTab::setStatus(const QString &deviceId, DeviceStatus status)
{
    m_statuses.insert(deviceId, status);
    for (const int index : m_indexOf.values(deviceId)) {
        if (DeviceTile *tile = tileAt(index)) tile->setStatus(status);
    }
}

DeviceTile *DevicesTab::tileOf(const QString &deviceId) const
{
    const auto found = m_indexOf.constFind(deviceId);
    return found == m_indexOf.cend() ? nullptr : tileAt(*found);
}

DeviceTile *DevicesTab::tileAt(int index) const
{
    return qobject_cast<DeviceTile *>(m_list->rowWidget(2 * index));
}

QWidget *DevicesTab::makeRow(int row, bool opensDetail, QWidget *parent)
{
    if (row % 2 == 1) return divider(parent);
    const Device &device = m_devices.at(row / 2);
    auto *tile = new DeviceTile(device, statusOf(device.id), parent);
    // Queued: the handlers open dialogs and rebuild this list, which may delete the tile. A card
    // outlives a reading of the list, which brings its record up to date.
    const QPointer<DeviceTile> card(tile);
    connect(
        tile, &DeviceTile::tapped, this,
        [this, card] {
            if (card) emit deviceDetailRequested(card->device());
        },
        Qt::QueuedConnection);
    connect(
        tile, &DeviceTile::deleteRequested, this,
        [this, card] {
            if (card) deleteDevice(card->device());
        },
        Qt::QueuedConnection);
    tile->setTappable(opensDetail);
    return tile;
}

void DevicesTab::rebuildList()
{
    // The column keeps its place; the text of an empty list goes.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != m_list) releaseWidget(widget);
        delete item;
    }
    m_indexOf.clear();

    if (!m_loadFailure.isEmpty() || m_devices.isEmpty()) {
        m_listRows->show(false, false);
        m_list->hide();
        m_rows->addSpacing(120);
        QLabel *text = nullptr;
        if (!m_loadFailure.isEmpty()) {
            text = makeSecondaryLabel(m_loadFailure, m_listPage);
            text->setObjectName(QStringLiteral("devicesLoadFailure"));
        } else {
            text =
                makeSecondaryLabel(QStringLiteral("Aucun écran enregistré.\nAppuyez sur + pour en "
                                                  "ajouter un."),
                                   m_listPage);
            text->setObjectName(QStringLiteral("devicesEmpty"));
        }
        text->setAlignment(Qt::AlignCenter);
        m_rows->addWidget(text);
    } else {
        // A card looks clickable only once something shows the player it opens.
        const bool opensDetail =
            isSignalConnected(QMetaMethod::fromSignal(&DevicesTab::deviceDetailRequested));
        m_indexOf.reserve(m_devices.size());
        for (qsizetype i = 0; i < m_devices.size(); ++i)
            m_indexOf.insert(m_devices.at(i).id, int(i));
        m_listRows->show(true, opensDetail);
        m_rows->addWidget(m_list);
        m_list->show();
    }
    m_rows->addStretch(1);
    m_body->setCurrentIndex(1);
    // The shortcut always answers (a hint, the chooser), but shows the pointing hand only once
    // the queue console it leads to is there.
    if (isSignalConnected(QMetaMethod::fromSignal(&DevicesTab::queueConsoleRequested)))
        m_counterButton->setCursor(Qt::PointingHandCursor);
    else
        m_counterButton->unsetCursor();
}

void DevicesTab::openAddDeviceScreen()
{
    ScreenStack *stack = ScreenStack::of(this);
    if (!stack) return;
    // The screen stores the player itself, so a failed write keeps the user there to try again.
    auto *screen = new AddDeviceScreen(m_services);
    QPointer<AddDeviceScreen> guard(screen);
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch =
        connect(stack, &ScreenStack::screenClosed, this, [this, guard, watch](QWidget *closed) {
            if (!guard || closed != guard.data()) return;
            disconnect(*watch);
            if (const std::optional<Device> added = guard->result()) {
                showAddedDevice(*added);
            }
        });
    stack->push(screen);
}

// The add screen has already stored the player (it stays open while that fails), so writing it
// again here could only report a failure for a player that is in fact saved.
QCoro::Task<> DevicesTab::showAddedDevice(Device device)
{
    QPointer<DevicesTab> self(this);
    co_await reload();
    if (!stillShown(self)) co_return;
    showSnackBar(this, QStringLiteral("Écran « ") + device.name + QStringLiteral(" » enregistré."));
}

QCoro::Task<> DevicesTab::deleteDevice(Device device)
{
    QPointer<DevicesTab> self(this);
    const bool confirmed = co_await askConfirmation(
        this, QStringLiteral("Supprimer cet écran ?"),
        QStringLiteral("« ") + device.name +
            QStringLiteral(
                " » sera retiré de la liste (le contenu déjà envoyé reste sur l'écran)."),
        QStringLiteral("Supprimer"));
    if (!stillShown(self) || !confirmed) co_return;
    const QString failure = co_await failureOf(m_services.store.removeDevice(device.id));
    if (!stillShown(self)) co_return;
    if (!failure.isEmpty()) {
        showAlert(this, QStringLiteral("Suppression impossible"), failure);
        co_return;
    }
    co_await reload();
}

void DevicesTab::openCounter(bool choose)
{
    if (m_devices.isEmpty()) {
        showSnackBar(this,
                     QStringLiteral("Ajoutez d'abord l'écran de la salle d'attente (bouton +)."));
        return;
    }
    std::optional<Device> target;
    if (!choose) {
        try {
            if (const std::optional<QString> id = m_services.store.lastQueueDeviceId()) {
                for (const Device &device : std::as_const(m_devices)) {
                    if (device.id == *id) {
                        target = device;
                        break;
                    }
                }
            }
        } catch (const LocalStoreError &) {
            // Not knowing the last one only means asking again.
        }
    }
    if (!target && m_devices.size() == 1) target = m_devices.first();
    if (!target) {
        chooseWaitingRoomThenOpen(this, m_devices);
        return;
    }
    emit queueConsoleRequested(*target);
}

void DevicesTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void DevicesTab::placeAddButton()
{
    m_addButton->adjustSize();
    const QSize size = m_addButton->sizeHint();
    m_addButton->setGeometry(width() - size.width() - 16, height() - size.height() - 16,
                             size.width(), size.height());
}

} // namespace vp
