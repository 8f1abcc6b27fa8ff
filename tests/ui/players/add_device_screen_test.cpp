// The add-a-player screen driven as a user would: its search against a DNS-SD responder and
// players on loopback, the typed address, the QR code through a fake camera, and the player it
// ends with. Nothing leaves 127.0.0.0/8.
#include "app_services.h"
#include "platform/mdns_socket.h"
#include "services/players/device_api.h"
#include "services/players/qr_pairing.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/eventually.h"
#include "support/fake_camera.h"
#include "support/fake_mdns_responder.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/focus_contrast.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/run_queued_events.h"
#include "ui/kit/list_row.h"
#include "ui/kit/screen_stack.h"
#include "ui/players/add_device_screen.h"
#include "ui/players/qr_scan_screen.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::FakeCameraFrames;
using test::FakeMdnsResponder;
using test::FakePlayer;
using test::FakeReply;
using test::MdnsPacketBuilder;

// The three messages are compared word for word with the label searchMessage: kSearching while the
// first browse runs, kDeepSearch in the test where only the subnet scan can find a player, and
// kNothingFound when a search ends with no row.
const QString kSearching = QStringLiteral("Recherche des écrans sur le réseau…");
const QString kDeepSearch = QStringLiteral("Recherche approfondie sur le réseau local…");
const QString kNothingFound =
    QStringLiteral("Aucun écran trouvé. Vérifiez que cet appareil et l'écran sont sur le même "
                   "Wi-Fi, ou utilisez le QR code / la saisie manuelle.");

// Service type under which announce() registers its PTR answer; each instance name is this list
// with one label put in front.
const QByteArrayList serviceName = dnsName(u"_vitrelpan._tcp.local");

// Each test gets fresh services, a window whose stack already holds a placeholder page, a DNS-SD
// responder and two fake players, all on loopback.
class AddDeviceScreenTest : public ::testing::Test
{
  protected:
    // The placeholder page pushed first gives the stack a depth of 1 before open(), so a later
    // depth() of 1 means the add screen has left the stack.
    void SetUp() override
    {
        services = makeServices();
        window.resize(900, 900);
        stack = new ScreenStack;
        window.setCentralWidget(stack);
        stack->push(new QWidget);
        window.show();
    }

    // The screen is deleted first, then the test waits for its search socket to go and drains
    // queued events, so no search is still running when the responder and players are destroyed
    // with the fixture's members.
    void TearDown() override
    {
        delete screen.data();
        searchEnded();
        test::runQueuedEvents();
    }

    // The search of a page that is gone closes its socket at once.
    void searchEnded() const
    {
        // The QPointer turns null when the MdnsSocket made through makeSocket is destroyed; if no
        // search was ever started it is null already and the wait returns at once. After 5 s the
        // test fails.
        EXPECT_TRUE(QTest::qWaitFor([this] { return searchSocket.isNull(); }, 5000));
    }

    // The computer sits on 192.168.50.0/24; its host 7 is a player, the others refuse.
    std::unique_ptr<AppServices> makeServices()
    {
        // Both ports are captured by value, so the route lambda does not depend on the fixture
        // once it is built.
        const quint16 scanned = static_cast<quint16>(scannedPlayer.port());
        const quint16 refused = test::closedPort();
        auto made = test::fakeServices({
            .interfaces = {{QStringLiteral("eth0"),
                            QStringLiteral("eth0"),
                            {QStringLiteral("192.168.50.10")}}},
            .route =
                [scanned, refused](const QString &host, quint16) {
                    return LocalNetworkScanner::Endpoint{
                        QStringLiteral("127.0.0.1"),
                        host == QLatin1String("192.168.50.7") ? scanned : refused};
                },
        });
        // The search's socket is watched: its end is the end of the search.
        DiscoveryService::Options discovery = test::loopbackDiscovery(responder.port());
        // The loopback factory is captured and still makes the socket; only a non-owning QPointer
        // is kept here, and ownership leaves with the returned unique_ptr.
        discovery.makeSocket = [this, make = discovery.makeSocket] {
            std::unique_ptr<MdnsSocket> socket = make();
            searchSocket = socket.get();
            return socket;
        };
        made->discovery = DiscoveryService(std::move(discovery));
        // cameraPresent is read each time a camera is made, so a test can clear it after SetUp, as
        // long as it does so before the scan screen asks for a camera.
        made->makeCamera = [this] {
            auto camera = std::make_unique<FakeCameraFrames>(cameraPresent);
            this->camera = camera.get();
            return camera;
        };
        return made;
    }

    // The screen goes on top of the placeholder, giving a depth of 2. The QPointer becomes null
    // once the widget is destroyed, which TearDown and the camera and stack checks rely on.
    AddDeviceScreen *open()
    {
        screen = new AddDeviceScreen(*services);
        stack->push(screen);
        return screen;
    }

    // A player instance announced by DNS-SD at `addresses`, port `port`.
    void announce(const QByteArray &label, const QStringList &addresses, quint16 port,
                  const QByteArrayList &txt)
    {
        // For example, label "Hall" gives the instance name Hall._vitrelpan._tcp.local. Every
        // instance shares the host name player.local.
        const QByteArrayList name = QByteArrayList{label} + serviceName;
        const QByteArrayList host = dnsName(u"player.local");
        // Four handlers chain the DNS-SD lookup: PTR maps the service type to the instance, SRV
        // gives the port and host, TXT gives the key=value entries, and A answers with one record
        // per address.
        responder.on(serviceName, dnsType::Ptr,
                     [name](MdnsPacketBuilder &p) { p.ptr(serviceName, name); });
        responder.on(name, dnsType::Srv, [=](MdnsPacketBuilder &p) { p.srv(name, port, host); });
        responder.on(name, dnsType::Txt, [=](MdnsPacketBuilder &p) { p.txt(name, txt); });
        responder.on(host, dnsType::A, [=](MdnsPacketBuilder &p) {
            for (const QString &address : addresses)
                p.a(host, address);
        });
    }

    // A missing child records a non-fatal failure carrying its name. The null pointer is still
    // returned to the caller.
    template <typename T> T *find(const QString &name) const
    {
        T *widget = screen->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    QString message() const { return find<QLabel>("searchMessage")->text(); }
    bool canRestart() const { return find<QPushButton>("searchRestart")->isEnabled(); }
    // Every listed player is a ListRow named searchResultRow under the screen, so the size of this
    // list is the number of players shown.
    QList<ListRow *> rows() const { return screen->findChildren<ListRow *>("searchResultRow"); }

    // Answers the confirmation sheet once it has heard from the player: `before` may look at it,
    // then it is saved (or dismissed).
    void whenSheetOpens(std::function<void(QWidget *)> before = {}, bool saveIt = true)
    {
        // Before reading or acting, the handler waits up to 5 s for confirmLoading to hide, which
        // is when the sheet has heard from the player. When saveIt is false, reject() closes the
        // sheet without saving.
        test::whenModalOpens([before, saveIt](QWidget *sheet) {
            ASSERT_EVENTUALLY(!sheet->findChild<QProgressBar *>("confirmLoading")->isVisible(),
                              5000);
            if (before) before(sheet);
            if (saveIt) {
                sheet->findChild<QPushButton *>("confirmSave")->click();
            } else {
                static_cast<OverlayDialog *>(sheet)->reject();
            }
        });
    }

    // Outlives the window and every screen in it.
    std::unique_ptr<AppServices> services;
    // Members are destroyed in reverse order, so the window and its screens go after the responder
    // and players declared below, and services, declared above, goes last.
    QMainWindow window;
    ScreenStack *stack = nullptr;
    QPointer<AddDeviceScreen> screen;
    FakeMdnsResponder responder;
    FakePlayer player;        // announced by DNS-SD, on 127.0.0.1
    FakePlayer scannedPlayer; // only the scan finds it, as 192.168.50.7
    // Read by makeCamera at each call, not at SetUp.
    bool cameraPresent = true;
    // Non-owning. It is null before the first search socket exists and again once that socket is
    // destroyed.
    QPointer<MdnsSocket> searchSocket;
    QPointer<FakeCameraFrames> camera;
};

TEST_F(AddDeviceScreenTest, PlayersAnnouncedByDnsSdAreListedOnceAndTheScanIsNotRun)
{
    // One player reached at two addresses (same id), with a name that looks like markup.
    announce("<b>x", {"127.0.0.1", "127.0.0.2"}, static_cast<quint16>(player.port()),
             {"id=p1", "w=1920", "h=1080"});
    open();

    // Right after open(), before any event runs, the browse has already begun: the searching
    // message shows, restart is disabled and the progress bar is visible.
    EXPECT_EQ(message(), kSearching);
    EXPECT_FALSE(canRestart());
    EXPECT_TRUE(find<QProgressBar>("searchProgress")->isVisible());
    // Restart becomes enabled when the search is over; 10 s is only an upper bound.
    ASSERT_EVENTUALLY(canRestart(), 10000);

    // Two A records for the same instance and id p1 still give one row, and its subtitle uses the
    // first address.
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]->title(), "<b>x");
    EXPECT_EQ(rows()[0]->subtitle(), QStringLiteral("127.0.0.1:%1").arg(player.port()));
    auto *title = rows()[0]->findChild<QLabel *>("listRowTitle");
    // With PlainText, the name "<b>x" is shown as typed rather than as bold markup.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), "<b>x");
    EXPECT_FALSE(find<QProgressBar>("searchProgress")->isVisible());
    // Because the browse found a player, scannedPlayer never received a request.
    EXPECT_EQ(scannedPlayer.requestCount(), 0);
}

TEST_F(AddDeviceScreenTest, ChoosingAFoundPlayerConfirmsStoresAndReportsIt)
{
    announce("Hall", {"127.0.0.1"}, static_cast<quint16>(player.port()),
             {"id=p1", "w=1080", "h=1080"});
    open();
    QSignalSpy added(screen.data(), &AddDeviceScreen::deviceAdded);
    ASSERT_EVENTUALLY(rows().size() == 1, 10000);

    QString help;
    whenSheetOpens(
        [&](QWidget *sheet) { help = sheet->findChild<QLabel *>("confirmHelp")->text(); });
    rows()[0]->click();

    ASSERT_EVENTUALLY_EQ(added.size(), 1, 10000);
    // The TXT record says 1080 × 1080, yet the sheet's help text quotes 1920 × 1080. The
    // resolution shown in the sheet therefore comes from the player's own answer, not from the
    // announcement.
    const Device expected{.id = "p1",
                          .name = "Hall",
                          .ip = "127.0.0.1",
                          .port = player.port(),
                          .lastSeenAt = std::nullopt,
                          .screenType = ScreenType::landscape, // what the player answers wins
                          .screenTypePending = false};
    EXPECT_EQ(added[0][0].value<Device>(), expected);
    EXPECT_TRUE(
        help.startsWith(withNonBreakingSpaces("Présélectionné d'après l'écran (1920 × 1080)")));
    // The store holds exactly this one device, equal field by field to the one reported.
    EXPECT_EQ(test::awaitTask(services->store.loadDevices()), QList<Device>{expected});
    // A depth of 1 means only the placeholder is left.
    ASSERT_EVENTUALLY_EQ(stack->depth(), 1, 5000); // the screen closed
}

TEST_F(AddDeviceScreenTest, WithoutAnnouncementTheScanFindsThePlayer)
{
    // The 250 ms delay keeps the probe pending long enough for the deep-search message and the
    // disabled restart button to be seen.
    FakeReply slow = FakeReply::json(scannedPlayer.info());
    slow.delayMs = 250;
    scannedPlayer.setReply("GET", "/info", slow);
    open();

    ASSERT_EVENTUALLY_EQ(message(), kDeepSearch, 10000);
    EXPECT_FALSE(canRestart());
    ASSERT_EVENTUALLY(canRestart(), 10000);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]->subtitle(), "192.168.50.7:8090");
    // One search makes exactly one request to the only host that accepts connections.
    EXPECT_EQ(scannedPlayer.requestCount(), 1);
}

TEST_F(AddDeviceScreenTest, NothingFoundSaysSoAndTheSearchCanStartAgain)
{
    // A 404 makes the one reachable host not count as a player, and every other host refuses, so
    // the search ends empty.
    scannedPlayer.setReply("GET", "/info", FakeReply::raw("not found", 404));
    open();
    ASSERT_EVENTUALLY(canRestart(), 10000);
    EXPECT_EQ(message(), kNothingFound);
    EXPECT_TRUE(rows().isEmpty());

    // The click restarts at once: before any event runs, restart is disabled again and the
    // searching message is back.
    find<QPushButton>("searchRestart")->click();
    EXPECT_FALSE(canRestart());
    EXPECT_EQ(message(), kSearching);
    ASSERT_EVENTUALLY(canRestart(), 10000);
    EXPECT_EQ(message(), kNothingFound);
    // Two searches give two probes, one each.
    EXPECT_EQ(scannedPlayer.requestCount(), 2);
}

TEST_F(AddDeviceScreenTest, LeavingTheSearchTabStopsTheSearch)
{
    open();
    ASSERT_EVENTUALLY_EQ(message(), kSearching, 10000);
    // The test waits for the socket so that the tab change happens in the middle of the browse.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !searchSocket.isNull(); }, 5000));
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    searchEnded();
    test::runQueuedEvents(); // the scan that would follow the browse
    // No probe reached the scanned player, so leaving the tab also cancelled the scan that would
    // have followed the browse.
    EXPECT_EQ(scannedPlayer.requestCount(), 0);
}

// Expected texts of the two error labels; an empty string means the label must be hidden.
struct ManualCase
{
    QString ip;
    QString port;
    QString ipError;
    QString portError;
};

TEST_F(AddDeviceScreenTest, TypedAddressesAreCheckedBeforeAnythingIsAsked)
{
    open();
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    // The port field starts at 8090.
    EXPECT_EQ(find<QLineEdit>("manualPort")->text(), "8090");

    const QString badIp = "Adresse IP invalide (ex. 192.168.1.42)";
    const QString badPort = "Port invalide (1-65535)";
    // Blank text counts as missing, and the last case expects both errors at once, so both fields
    // are checked rather than stopping at the first failure.
    const QList<ManualCase> cases = {
        {"", "8090", "L'adresse IP est requise", ""},
        {"   ", "8090", "L'adresse IP est requise", ""},
        {"192.168.1.256", "8090", badIp, ""},
        {"10.0.0", "8090", badIp, ""},
        {"salle.local", "8090", badIp, ""},
        {"1.2.3.4.5", "8090", badIp, ""},
        // Read as octal by many, "010" would reach another host.
        {"127.0.0.010", "8090", badIp, ""},
        {"192.168.1.42", "0", "", badPort},
        {"192.168.1.42", "65536", "", badPort},
        {"192.168.1.42", "", "", badPort},
        {"192.168.1.42", "80a", "", badPort},
        {"192.168.1.42", "8090.5", "", badPort},
        {"x", "-1", badIp, badPort},
    };
    // The same fields and labels are reused each round, so each round's expectations also prove
    // that the previous round's errors were cleared.
    for (const ManualCase &c : cases) {
        find<QLineEdit>("manualIp")->setText(c.ip);
        find<QLineEdit>("manualPort")->setText(c.port);
        find<QPushButton>("manualContinue")->click();
        const auto *ipError = find<QLabel>("manualIpError");
        const auto *portError = find<QLabel>("manualPortError");
        // A hidden label counts as empty text.
        EXPECT_EQ(ipError->isVisible() ? ipError->text() : QString(), c.ipError)
            << c.ip.toStdString();
        EXPECT_EQ(portError->isVisible() ? portError->text() : QString(), c.portError)
            << c.port.toStdString();
    }
    // No sheet opened and no request reached the player, not even for the valid addresses with a
    // bad port.
    EXPECT_EQ(test::openDialog(), nullptr);
    EXPECT_EQ(player.requestCount(), 0);
}

// The typed-address page scrolls, but is no stop of its own: every stop shows itself, and what
// is typed after a Tab lands in a field.
TEST_F(AddDeviceScreenTest, EveryStopOfTheManualTabShowsThatItHasTheFocus)
{
    open();
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    // The window must be active for focus and Tab to move through its widgets.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::expectEveryStopSeen(&window);
}

TEST_F(AddDeviceScreenTest, PlayerThatCannotBeStoredIsNotReportedAndTheScreenStays)
{
    // Saving fails with this message, which is expected word for word in the alert.
    test::fakePreferences(*services).failure = QStringLiteral("Disque plein.");
    open();
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    find<QLineEdit>("manualIp")->setText("127.0.0.1");
    find<QLineEdit>("manualPort")->setText(QString::number(player.port()));
    QSignalSpy added(screen.data(), &AddDeviceScreen::deviceAdded);

    // The failure is told in an alert once the sheet has closed.
    QString alert;
    // The timer polls every 5 ms for a dialog with an alertText label. The confirmation sheet has
    // no such label and is skipped; the alert is read, then dismissed. Connecting the lambda with
    // &poll as context ties it to the timer's lifetime.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *modal = test::openDialog();
        auto *text = modal ? modal->findChild<QLabel *>("alertText") : nullptr;
        if (!text) return;
        poll.stop();
        alert = text->text();
        static_cast<OverlayDialog *>(modal)->reject();
    });
    poll.start();
    whenSheetOpens();
    find<QPushButton>("manualContinue")->click();
    ASSERT_EVENTUALLY_EQ(alert, "Disque plein.", 10000);
    EXPECT_TRUE(added.isEmpty());
    // After the failure the screen is still on top, and the typed address is kept.
    EXPECT_EQ(stack->top(), screen.data());
    EXPECT_EQ(find<QLineEdit>("manualIp")->text(), "127.0.0.1");
}

TEST_F(AddDeviceScreenTest, TypedAddressWithoutNameIsProposedUnderItsAddressAndGetsANewId)
{
    open();
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    find<QLineEdit>("manualIp")->setText(" 127.0.0.1 ");
    find<QLineEdit>("manualPort")->setText(QStringLiteral(" %1 ").arg(player.port()));

    // Dismissing the sheet leaves everything as it was.
    QString proposed;
    whenSheetOpens(
        [&](QWidget *sheet) { proposed = sheet->findChild<QLineEdit *>("confirmName")->text(); },
        false);
    find<QPushButton>("manualContinue")->click();
    // The sheet filled confirmName with the address because no name was typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !proposed.isEmpty(); }, 10000));
    // The dismissed sheet must be gone before the screen and its fields are checked.
    ASSERT_TRUE(test::waitForNoDialog());
    EXPECT_EQ(proposed, "127.0.0.1");
    EXPECT_EQ(stack->top(), screen.data());
    EXPECT_EQ(find<QLineEdit>("manualIp")->text(), " 127.0.0.1 ");

    QSignalSpy added(screen.data(), &AddDeviceScreen::deviceAdded);
    whenSheetOpens();
    find<QPushButton>("manualContinue")->click();
    ASSERT_EVENTUALLY_EQ(added.size(), 1, 10000);
    const Device device = added[0][0].value<Device>();
    // The id is a valid UUID, generated because the player supplied none.
    EXPECT_FALSE(QUuid(device.id).isNull());
    EXPECT_EQ(device.name, "127.0.0.1");
    EXPECT_EQ(device.port, player.port());
}

// A player without an id of its own gets a new one each time it is added: adding it again at
// the same address must not store it twice.
TEST_F(AddDeviceScreenTest, AnIdlessPlayerAddedAgainUpdatesItsRecord)
{
    QStringList reported;
    // Each round opens a new screen, because the previous one leaves the stack after adding. Both
    // rounds use the same address with a different name.
    for (const QString &name : {QStringLiteral("Hall"), QStringLiteral("Hall d'entrée")}) {
        open();
        QSignalSpy added(screen.data(), &AddDeviceScreen::deviceAdded);
        screen->setCurrentTab(AddDeviceScreen::ManualTab);
        find<QLineEdit>("manualName")->setText(name);
        find<QLineEdit>("manualIp")->setText(QStringLiteral("127.0.0.1"));
        find<QLineEdit>("manualPort")->setText(QString::number(player.port()));
        whenSheetOpens();
        find<QPushButton>("manualContinue")->click();
        ASSERT_EVENTUALLY_EQ(added.size(), 1, 10000);
        reported.append(added[0][0].value<Device>().id);
    }
    const QList<Device> stored = test::awaitTask(services->store.loadDevices());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("Hall d'entrée"));
    // The second add reports the id already stored, rather than a new one, and the record takes
    // the newer name.
    EXPECT_EQ(reported, (QStringList{stored[0].id, stored[0].id}));
}

TEST_F(AddDeviceScreenTest, ComingBackToATabStartsItOver)
{
    open();
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    find<QLineEdit>("manualIp")->setText("10.1.2.3");
    find<QLineEdit>("manualPort")->setText("99");
    // Switching to another tab and back resets the typed fields: the address empties and the port
    // returns to 8090.
    screen->setCurrentTab(AddDeviceScreen::QrTab);
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    EXPECT_EQ(find<QLineEdit>("manualIp")->text(), "");
    EXPECT_EQ(find<QLineEdit>("manualPort")->text(), "8090");

    // Coming back to the search tab restarts the search at once.
    screen->setCurrentTab(AddDeviceScreen::SearchTab);
    EXPECT_EQ(message(), kSearching);
    EXPECT_FALSE(canRestart());
}

TEST_F(AddDeviceScreenTest, QrCodeOfAPlayerLeadsToTheSheetAfterAnInvalidOne)
{
    open();
    screen->setCurrentTab(AddDeviceScreen::QrTab);
    QSignalSpy added(screen.data(), &AddDeviceScreen::deviceAdded);
    // The scan button pushes a QrScanScreen on top and makes a camera that is already running.
    find<QPushButton>("qrScan")->click();
    auto *scanner = qobject_cast<QrScanScreen *>(stack->top());
    ASSERT_NE(scanner, nullptr);
    ASSERT_TRUE(camera && camera->running());

    // A code that is not a player's shows kInvalidQrCodeMessage, and the scanner stays open for
    // the next frame.
    camera->show(test::qrCodeImage("https://example.invalid/not-a-player"));
    ASSERT_EVENTUALLY_EQ(scanner->errorText(), kInvalidQrCodeMessage, 5000);
    EXPECT_EQ(stack->top(), scanner); // scanning goes on

    // The port is a JSON string filled with the fake player's port, and it is still read as a
    // number.
    const QString code =
        QStringLiteral(R"({"id":"qr-7","name":"Réception","ip":"127.0.0.1","port":"%1"})")
            .arg(player.port());
    QString proposed;
    whenSheetOpens(
        [&](QWidget *sheet) { proposed = sheet->findChild<QLineEdit *>("confirmName")->text(); });
    camera->show(test::qrCodeImage(code));
    ASSERT_EVENTUALLY_EQ(added.size(), 1, 10000);
    EXPECT_EQ(proposed, "Réception");
    const Device device = added[0][0].value<Device>();
    EXPECT_EQ(device.id, "qr-7");
    EXPECT_EQ(device.ip, "127.0.0.1");
    EXPECT_EQ(device.port, player.port());
    // Both the scanner and the add screen have left, so only the placeholder remains.
    ASSERT_EVENTUALLY_EQ(stack->depth(), 1, 5000);
    // The camera is either destroyed, which nulls the QPointer, or stopped.
    EXPECT_TRUE(!camera || !camera->running());
}

TEST_F(AddDeviceScreenTest, WithoutCameraTheScanScreenSaysSoAndTheOtherTabsStillWork)
{
    // This must be set before open(), so the scanner's camera is made as absent.
    cameraPresent = false;
    open();
    screen->setCurrentTab(AddDeviceScreen::QrTab);
    find<QPushButton>("qrScan")->click();
    auto *scanner = qobject_cast<QrScanScreen *>(stack->top());
    ASSERT_NE(scanner, nullptr);
    auto *problem = scanner->findChild<QLabel *>("qrNoCamera");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().startsWith("Aucune caméra n'est disponible sur cet ordinateur."));
    // With no camera the torch button is disabled.
    EXPECT_FALSE(scanner->findChild<QToolButton *>("qrTorch")->isEnabled());

    // The app bar's back button pops the scanner and returns to the add screen.
    QTest::mouseClick(scanner->findChild<QToolButton *>("appBarBack"), Qt::LeftButton);
    EXPECT_EQ(stack->top(), screen.data());
    screen->setCurrentTab(AddDeviceScreen::ManualTab);
    EXPECT_NE(screen->findChild<QLineEdit *>("manualIp"), nullptr);
}

} // namespace
} // namespace vp
