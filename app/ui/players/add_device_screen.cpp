/*
 * Lets the user add a player screen through one of three tabs: network search, QR code, or a typed
 * address. Each tab hands a ConfirmDeviceRequest to one shared callback. AddDeviceScreen keeps
 * only the current tab's page and destroys and rebuilds it on each tab change. The callback runs
 * confirmAndReturn(), which shows the confirmation sheet, stores the confirmed device in the local
 * store, emits deviceAdded and pops the screen from its stack. A flag stops a second request from
 * starting while one is in progress.
 */
#include "ui/players/add_device_screen.h"

#include "app_services.h"
#include "platform/camera_frames.h"
#include "services/players/player_search.h"
#include "services/storage/local_store.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/thin_progress_bar.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/players/qr_scan_screen.h"
#include "utils/player_address.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vp {

namespace {

using Choose = std::function<void(ConfirmDeviceRequest)>;

const QString kSearching = QStringLiteral("Recherche des écrans sur le réseau…");
const QString kDeepSearch = QStringLiteral("Recherche approfondie sur le réseau local…");
const QString kNothingFound =
    QStringLiteral("Aucun écran trouvé. Vérifiez que cet appareil et l'écran sont sur le même "
                   "Wi-Fi, ou utilisez le QR code / la saisie manuelle.");

// The on-surface-variant ink at 45 % opacity, used for the large icons of the empty states.
QColor lightGrey()
{
    QColor color = appColorScheme().onSurfaceVariant;
    color.setAlphaF(0.45f);
    return color;
}

// Players found by DNS-SD first and, only when none answered there, by asking every host of the
// local networks.
class SearchPage : public QWidget
{
  public:
    // The search object is given the discovery and scanner services, and the search starts as soon
    // as the page is built.
    SearchPage(const AppServices &services, Choose choose, QWidget *parent)
        : QWidget(parent), m_search(services.discovery, services.scanner),
          m_choose(std::move(choose))
    {
        setObjectName(QStringLiteral("searchTab"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 16);
        layout->setSpacing(0);

        m_progress = makeThinProgressBar(this);
        m_progress->setObjectName(QStringLiteral("searchProgress"));
        layout->addWidget(m_progress);

        // Page 0 shows the icon and the message while nothing has been found, and page 1 shows the
        // result list; refresh() picks one from m_found.
        m_body = new QStackedWidget(this);
        auto *empty = new QWidget(m_body);
        auto *emptyLayout = new QVBoxLayout(empty);
        emptyLayout->addStretch();
        emptyLayout->addWidget(makeIconLabel(QStringLiteral("wifi_find"), 48, lightGrey(), empty),
                               0, Qt::AlignHCenter);
        m_message = makeSecondaryLabel(QString(), empty);
        m_message->setObjectName(QStringLiteral("searchMessage"));
        m_message->setAlignment(Qt::AlignCenter);
        emptyLayout->addSpacing(12);
        emptyLayout->addWidget(m_message);
        emptyLayout->addStretch();
        emptyLayout->setContentsMargins(24, 0, 24, 0);
        m_body->addWidget(empty);

        auto *scroll = new QScrollArea(m_body);
        scroll->setObjectName(QStringLiteral("searchResults"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        leaveFocusToContent(scroll);
        auto *list = new QWidget(scroll);
        m_rows = new QVBoxLayout(list);
        m_rows->setContentsMargins(0, 8, 0, 8);
        m_rows->setSpacing(0);
        // The trailing stretch always stays last: rows are inserted before it, and clearing stops
        // when only the stretch is left.
        m_rows->addStretch();
        scroll->setWidget(list);
        m_body->addWidget(scroll);
        layout->addWidget(m_body, 1);

        m_restart = new QPushButton(QStringLiteral("Relancer la recherche"), this);
        m_restart->setObjectName(QStringLiteral("searchRestart"));
        m_restart->setIcon(materialIcon(QStringLiteral("refresh"), appColorScheme().primary, 18));
        m_restart->setCursor(Qt::PointingHandCursor);
        connect(m_restart, &QPushButton::clicked, this, [this] { startSearch(); });
        layout->addSpacing(8);
        layout->addWidget(m_restart, 0, Qt::AlignHCenter);

        startSearch();
    }

  private:
    // After each suspension the QPointer shows whether the page has been deleted in the meantime,
    // for example by a tab change, before any member is touched.
    QCoro::Task<> startSearch()
    {
        QPointer<SearchPage> self(this);
        m_searching = true;
        m_found.clear();
        // Removes every result row except the trailing stretch, deleting both the widget and its
        // layout item.
        while (m_rows->count() > 1) {
            QLayoutItem *item = m_rows->takeAt(0);
            delete item->widget();
            delete item;
        }
        m_message->setText(kSearching);
        refresh();

        // The callback switches the message when the search moves to its deeper stage; collect()
        // returns once the stream ends or the page is gone.
        co_await collect(m_search.run(this, [this] { m_message->setText(kDeepSearch); }));
        // The page may have been destroyed during the await, so it stops here before touching
        // anything.
        if (!stillShown(self)) co_return;
        m_searching = false;
        // The not-found text appears only when the whole search produced nothing.
        if (m_found.isEmpty()) m_message->setText(kNothingFound);
        refresh();
    }

    // Shows each player of `stream` as it comes. The page is the stream's listener: when it
    // goes, the stream ends and nothing more is touched.
    QCoro::Task<> collect(QCoro::AsyncGenerator<DiscoveredDevice> stream)
    {
        QPointer<SearchPage> self(this);
        // Any exception from the stream ends the loop, and the rows already added stay.
        try {
            auto it = co_await stream.begin();
            while (it != stream.end()) {
                // Checked before each item, because the page may have been deleted while waiting
                // for it.
                if (!stillShown(self)) co_return;
                add(*it);
                co_await ++it;
            }
        } catch (...) {
            // The stream ends quietly with what it gave.
        }
    }

    void add(const DiscoveredDevice &device)
    {
        m_found.append(device);
        auto *row = new ListRow(QStringLiteral("tv"), device.name,
                                device.host + QLatin1Char(':') + QString::number(device.port),
                                m_rows->parentWidget());
        row->setObjectName(QStringLiteral("searchResultRow"));
        // The chevron is added only when the row's layout is a box layout.
        if (auto *rowLayout = qobject_cast<QBoxLayout *>(row->layout())) {
            auto *arrow = makeIconLabel(QStringLiteral("chevron_right"), 24,
                                        appColorScheme().onSurfaceVariant, row);
            // Lets clicks on the arrow reach the row.
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            rowLayout->addWidget(arrow);
        }
        // Captures the device by value, so the request holds its own copy; announced carries the
        // whole discovery record.
        connect(row, &QAbstractButton::clicked, this, [this, device] {
            m_choose({.id = device.id,
                      .name = device.name,
                      .ip = device.host,
                      .port = device.port,
                      .announced = device});
        });
        // count() − 1 is the index of the stretch, so each new row goes just above it, after the
        // earlier results.
        m_rows->insertWidget(m_rows->count() - 1, row);
        refresh();
    }

    // The progress bar shows only during a search, the restart button is enabled only after one,
    // and the body switches to page 1 once anything is found.
    void refresh()
    {
        m_progress->setVisible(m_searching);
        m_body->setCurrentIndex(m_found.isEmpty() ? 0 : 1);
        m_restart->setEnabled(!m_searching);
    }

    PlayerSearch m_search;
    Choose m_choose;
    QList<DiscoveredDevice> m_found;
    bool m_searching = false;
    QProgressBar *m_progress = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_message = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_restart = nullptr;
};

// Opens the camera screen and passes on the player that a valid code describes.
class QrPage : public QWidget
{
  public:
    // Keeps the camera factory and the decoder options so a new scanner screen can be built on
    // each tap.
    QrPage(const AppServices &services, Choose choose, QWidget *parent)
        : QWidget(parent), m_makeCamera(services.makeCamera), m_decoding(services.qrDecoding),
          m_choose(std::move(choose))
    {
        setObjectName(QStringLiteral("qrTab"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addStretch();
        layout->addWidget(makeIconLabel(QStringLiteral("qr_code_scanner"), 64, lightGrey(), this),
                          0, Qt::AlignHCenter);
        layout->addSpacing(16);
        auto *text = new QLabel(QStringLiteral("Scannez le QR code affiché sur l'écran d'accueil "
                                               "de l'écran à ajouter."),
                                this);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        layout->addSpacing(24);
        auto *scan = new QPushButton(QStringLiteral("Scanner un QR code"), this);
        scan->setObjectName(QStringLiteral("qrScan"));
        scan->setIcon(
            materialIcon(QStringLiteral("qr_code_scanner"), appColorScheme().onPrimary, 18));
        scan->setCursor(Qt::PointingHandCursor);
        applyFilledButtonStyle(scan);
        connect(scan, &QPushButton::clicked, this, &QrPage::openScanner);
        layout->addWidget(scan, 0, Qt::AlignHCenter);
        layout->addStretch();
    }

  private:
    void openScanner()
    {
        ScreenStack *stack = ScreenStack::of(this);
        // When ScreenStack::of finds no stack, the tap does nothing.
        if (!stack) return;
        // A fresh camera is made for each scanner screen.
        auto *screen = new QrScanScreen(m_makeCamera(), m_decoding);
        // The sheet opens once the camera screen has closed, over this one.
        connect(screen, &QrScanScreen::scanned, this, [this](const QrDeviceResult &code) {
            // The zero-delay timer runs the callback from the event loop, outside the scanned
            // signal's call; with this page as context, it is dropped if the page is deleted
            // first.
            QTimer::singleShot(0, this, [this, code] {
                // A scanned code has no discovery record, so only the id, name, address and port
                // are passed.
                m_choose({.id = code.id, .name = code.name, .ip = code.ip, .port = code.port});
            });
        });
        stack->push(screen);
    }

    std::function<std::unique_ptr<CameraFrames>()> m_makeCamera;
    QrFrameDecoder::Options m_decoding;
    Choose m_choose;
};

// An address typed by hand, for networks where neither search nor QR code works.
class ManualPage : public QWidget
{
  public:
    // Name, IP and port fields plus a Continue button, built in a scrolling readable column.
    ManualPage(Choose choose, QWidget *parent) : QWidget(parent), m_choose(std::move(choose))
    {
        setObjectName(QStringLiteral("manualTab"));
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        leaveFocusToContent(scroll);
        outer->addWidget(scroll);
        auto *form = new QWidget(scroll);
        auto *layout = new QVBoxLayout(form);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(12);
        scroll->setWidget(readableColumn(form));

        layout->addWidget(makeSecondaryLabel(
            QStringLiteral("Si la recherche réseau et le QR code ne fonctionnent pas (routeur qui "
                           "bloque le mDNS, etc.), saisissez directement l'adresse de l'écran."),
            form));
        m_name = addField(layout, form, QStringLiteral("manualName"),
                          QStringLiteral("Nom de l'écran"), QString(), QString(), nullptr);
        // Only the IP and port fields get an error label; the name field passes nullptr.
        m_ip = addField(layout, form, QStringLiteral("manualIp"), QStringLiteral("Adresse IP"),
                        QStringLiteral("192.168.1.42"), QString(), &m_ipError);
        // The port starts filled with 8090, so it is valid without any typing.
        m_port = addField(layout, form, QStringLiteral("manualPort"), QStringLiteral("Port"),
                          QStringLiteral("8090"), QStringLiteral("8090"), &m_portError);
        m_ip->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_port->setInputMethodHints(Qt::ImhDigitsOnly);
        // Return moves from name to IP to port, and on the port it submits, as the button does.
        connect(m_name, &QLineEdit::returnPressed, m_ip, qOverload<>(&QWidget::setFocus));
        connect(m_ip, &QLineEdit::returnPressed, m_port, qOverload<>(&QWidget::setFocus));
        connect(m_port, &QLineEdit::returnPressed, this, &ManualPage::submit);

        auto *next = new QPushButton(QStringLiteral("Continuer"), form);
        next->setObjectName(QStringLiteral("manualContinue"));
        next->setIcon(materialIcon(QStringLiteral("check"), appColorScheme().onPrimary, 18));
        next->setCursor(Qt::PointingHandCursor);
        applyFilledButtonStyle(next);
        connect(next, &QPushButton::clicked, this, &ManualPage::submit);
        layout->addWidget(next);
        layout->addStretch();
    }

    // Returns an empty string when the trimmed text passes isIpv4Address, and otherwise the
    // message to show; e.g. a blank field gives the required-address message.
    static QString validateIp(const QString &text)
    {
        const QString ip = text.trimmed();
        if (ip.isEmpty()) return QStringLiteral("L'adresse IP est requise");
        if (!isIpv4Address(ip)) return QStringLiteral("Adresse IP invalide (ex. 192.168.1.42)");
        return {};
    }

  private:
    // Builds a caption, a field and, when `error` is non-null, a hidden error label written back
    // through that pointer. The caption is the field's buddy, and its text is the field's
    // accessible name.
    QLineEdit *addField(QVBoxLayout *layout, QWidget *form, const QString &name,
                        const QString &label, const QString &hint, const QString &initial,
                        QLabel **error)
    {
        auto *caption = makeSecondaryLabel(label, form);
        auto *field = new QLineEdit(initial, form);
        field->setObjectName(name);
        field->setPlaceholderText(hint);
        field->setAccessibleName(label);
        caption->setBuddy(field);
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(caption);
        box->addWidget(field);
        if (error) {
            *error = new QLabel(form);
            (*error)->setObjectName(name + QStringLiteral("Error"));
            (*error)->setTextFormat(Qt::PlainText);
            // The error label's text uses the scheme's error colour through its palette.
            QPalette palette = (*error)->palette();
            palette.setColor(QPalette::WindowText, appColorScheme().error);
            (*error)->setPalette(palette);
            (*error)->hide();
            box->addWidget(*error);
        }
        layout->addLayout(box);
        return field;
    }

    // An empty text both clears the label and hides it.
    static void showError(QLabel *label, const QString &text)
    {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    }

    // Both fields are checked and both errors are shown before returning, so every problem appears
    // at once.
    void submit()
    {
        const QString ipError = validateIp(m_ip->text());
        const std::optional<int> port = readPlayerPort(m_port->text());
        showError(m_ipError, ipError);
        // readPlayerPort gives no value for text that is not a usable port, which shows the
        // 1-65535 message.
        showError(m_portError, port ? QString() : QStringLiteral("Port invalide (1-65535)"));
        if (!ipError.isEmpty() || !port) return;
        const QString ip = m_ip->text().trimmed();
        const QString name = m_name->text().trimmed();
        m_choose({.id = std::nullopt, .name = name.isEmpty() ? ip : name, .ip = ip, .port = *port});
    }

    Choose m_choose;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_ip = nullptr;
    QLineEdit *m_port = nullptr;
    QLabel *m_ipError = nullptr;
    QLabel *m_portError = nullptr;
};

} // namespace

AddDeviceScreen::AddDeviceScreen(AppServices &services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("addDeviceScreen"));
    // The screen fills its own background instead of leaving it transparent.
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(QStringLiteral("Ajouter un écran"), this);
    // Back pops this screen without adding anything.
    connect(bar, &AppBar::backRequested, this, &AddDeviceScreen::leave);
    layout->addWidget(bar);

    const QColor ink = appColorScheme().onSurfaceVariant;
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("addDeviceTabs"));
    // Tabs as wide as their icon and label, together in the middle: stretched over a wide window,
    // an icon ends up far from its label.
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    drawFocusRingOverCurrentTab(m_tabs);
    m_tabs->addTab(materialIcon(QStringLiteral("wifi_find"), ink), QStringLiteral("Recherche"));
    m_tabs->addTab(materialIcon(QStringLiteral("qr_code_scanner"), ink), QStringLiteral("QR code"));
    m_tabs->addTab(materialIcon(QStringLiteral("edit"), ink), QStringLiteral("Manuel"));
    layout->addWidget(m_tabs, 0, Qt::AlignHCenter);

    // Holds one page at a time, the one showPage() last made.
    m_pageHolder = new QVBoxLayout;
    m_pageHolder->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_pageHolder, 1);

    // currentChanged is connected only after the tabs are added and the first page is shown, so
    // the index change from adding the first tab does not build a second page.
    showPage(SearchTab);
    connect(m_tabs, &QTabBar::currentChanged, this, &AddDeviceScreen::showPage);
}

AddDeviceScreen::~AddDeviceScreen() = default;

// Goes through the tab bar, so currentChanged rebuilds the page; choosing the tab already shown
// emits nothing and keeps the current page.
void AddDeviceScreen::setCurrentTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

void AddDeviceScreen::showPage(int index)
{
    // A tab lives only while it is shown: the search stops with its page, and the typed fields
    // start over.
    delete m_page;
    // Deleting a null pointer does nothing, which covers the first call from the constructor.
    m_page = nullptr;
    // All three pages share this one callback into confirmAndReturn().
    Choose choose = [this](ConfirmDeviceRequest request) { confirmAndReturn(std::move(request)); };
    switch (index) {
    case SearchTab:
        m_page = new SearchPage(m_services, choose, this);
        break;
    case QrTab:
        m_page = new QrPage(m_services, choose, this);
        break;
    // Any index other than the search and QR tabs shows the manual page.
    default:
        m_page = new ManualPage(choose, this);
        break;
    }
    m_pageHolder->addWidget(m_page);
    m_page->show();
}

QCoro::Task<> AddDeviceScreen::confirmAndReturn(ConfirmDeviceRequest request)
{
    // Further requests are ignored during a confirmation. The flag is cleared when the sheet
    // yields no device or storing fails, and stays set on success because the screen then leaves.
    if (m_confirming) co_return;
    QPointer<AddDeviceScreen> self(this);
    m_confirming = true;
    // A player met without an id (typed, or announced without one) may be one already stored.
    const bool idless = !request.id || request.id->isEmpty();
    // The sheet gets its API factory and retry delay from the services.
    ConfirmDeviceOptions options{.makeApi = m_services.makeDeviceApi,
                                 .retryDelay = m_services.confirmRetryDelay};
    QCoro::Task<std::optional<Device>> confirming =
        showConfirmDeviceSheet(this, std::move(request), std::move(options));
    // An empty result ends here and clears the flag, so a new request can start.
    std::optional<Device> device = co_await std::move(confirming);
    // The screen may have been closed while the sheet was open.
    if (!stillShown(self)) co_return;
    if (!device) {
        m_confirming = false;
        co_return;
    }
    QString failure;
    // Store and preferences errors are turned into a message shown in an alert; no other exception
    // is caught here.
    try {
        // A device with no id is stored through upsertDeviceByAddress, and the device it returns
        // replaces the sheet's; a device with an id is upserted as it is.
        if (idless) {
            device = co_await m_services.store.upsertDeviceByAddress(*device);
        } else {
            co_await m_services.store.upsertDevice(*device);
        }
    } catch (const LocalStoreError &error) {
        failure = error.message();
    } catch (const PreferencesError &error) {
        failure = error.message();
    }
    if (!stillShown(self)) co_return;
    if (!failure.isEmpty()) {
        m_confirming = false;
        showAlert(this, QStringLiteral("Enregistrement impossible"), failure);
        co_return;
    }
    // Kept as the screen's result before the signal is emitted and the screen pops.
    m_result = device;
    emit deviceAdded(*device);
    leave();
}

// Pops only when ScreenStack::of finds a stack; otherwise nothing happens.
void AddDeviceScreen::leave()
{
    if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
}

} // namespace vp
