// The services the program shares: only AppServices::standard() reaches the machine, and screens
// built on the test services leave no file anywhere but in their own temporary folder.
#include "app_services.h"
#include "platform/mdns_socket.h"
#include "services/accounts/canva_api.h"
#include "services/accounts/ms365_api.h"
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/fake_camera.h"
#include "support/fake_clipboard.h"
#include "support/fake_file_picker.h"
#include "support/fake_network_interfaces.h"
#include "support/fake_player.h"
#include "support/fake_secret_store.h"
#include "support/fake_services.h"
#include "support/fake_settings_file.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/run_queued_events.h"
#include "support/temp_documents_folder.h"
#include "support/unusable_mdns_socket.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/screen_stack.h"
#include "ui/players/devices_tab.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace vp {
namespace {

// Everything AppServices is built from, each part a fake.
struct Parts
{
    // Passed to AppServices as the object itself rather than moved, so its values and failure text
    // (set in the second test) reach the services as the test left them.
    test::FakeSettingsFile settings;
    std::unique_ptr<Preferences> preferences = std::make_unique<test::MemoryPreferences>();
    std::unique_ptr<DocumentsFolder> documents = std::make_unique<test::TempDocumentsFolder>();
    // A fixed time makes anything the services stamp with the time the same on every run.
    std::unique_ptr<Clock> clock =
        std::make_unique<test::FixedClock>(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    // Every factory here hands back a fake or loopback part, so no network, mDNS or camera of the
    // machine is ever opened.
    AppServices::Connections connections{
        .makeDeviceApi = [] { return std::make_unique<DeviceApi>(); },
        .discovery = {.makeSocket = [] { return std::make_unique<test::UnusableMdnsSocket>(); }},
        .scanner = {.interfaces = std::make_shared<test::FakeNetworkInterfaces>(),
                    .route =
                        [](const QString &host, quint16 port) {
                            // The route passes host and port through unchanged, so a scan goes
                            // straight to the address it was given.
                            return LocalNetworkScanner::Endpoint{host, port};
                        }},
        .makeCamera = [] { return std::make_unique<test::FakeCameraFrames>(); },
        .lookups = test::loopbackLookups(),
        .makerClients = MakerClients::at(QString()),
        .printers = test::loopbackPrinters(),
        .files = std::make_unique<test::FakeFilePicker>(),
        .secrets = std::make_unique<test::FakeSecretStore>(),
        .browser = std::make_unique<test::FakeUrlOpener>(),
        .clipboard = std::make_unique<test::FakeClipboard>(),
    };
};

// Takes Parts by value, so each caller hands over its own set and the unique pointers can be moved
// into AppServices.
std::unique_ptr<AppServices> build(Parts parts)
{
    return std::make_unique<AppServices>(parts.settings, std::move(parts.preferences),
                                         std::move(parts.documents), std::move(parts.clock),
                                         std::move(parts.connections));
}

// A part left out would otherwise be the machine's own: the user's database, network or camera.
TEST(AppServicesTest, APartLeftOutIsRefusedNotMadeReal)
{
    // Each case removes exactly one part, by resetting a pointer or nulling a factory, from an
    // otherwise complete set.
    const std::pair<const char *, std::function<void(Parts &)>> cases[] = {
        {"preferences", [](Parts &p) { p.preferences.reset(); }},
        {"documents", [](Parts &p) { p.documents.reset(); }},
        {"clock", [](Parts &p) { p.clock.reset(); }},
        {"player client", [](Parts &p) { p.connections.makeDeviceApi = nullptr; }},
        {"mDNS socket", [](Parts &p) { p.connections.discovery.makeSocket = nullptr; }},
        {"interfaces", [](Parts &p) { p.connections.scanner.interfaces.reset(); }},
        {"scan route", [](Parts &p) { p.connections.scanner.route = nullptr; }},
        {"camera", [](Parts &p) { p.connections.makeCamera = nullptr; }},
        {"weather client", [](Parts &p) { p.connections.lookups.weather = nullptr; }},
        {"stock client", [](Parts &p) { p.connections.lookups.stocks = nullptr; }},
        {"places client", [](Parts &p) { p.connections.lookups.places = nullptr; }},
        {"stations client", [](Parts &p) { p.connections.lookups.stations = nullptr; }},
        {"photo client", [](Parts &p) { p.connections.lookups.photos = nullptr; }},
        {"Microsoft 365 client", [](Parts &p) { p.connections.makerClients.ms365 = nullptr; }},
        {"Meta client", [](Parts &p) { p.connections.makerClients.meta = nullptr; }},
        {"TikTok client", [](Parts &p) { p.connections.makerClients.tiktok = nullptr; }},
        {"Canva client", [](Parts &p) { p.connections.makerClients.canva = nullptr; }},
        {"printer socket", [](Parts &p) { p.connections.printers.makeSocket = nullptr; }},
        {"file chooser", [](Parts &p) { p.connections.files.reset(); }},
        {"secret store", [](Parts &p) { p.connections.secrets.reset(); }},
        {"browser", [](Parts &p) { p.connections.browser.reset(); }},
        {"clipboard", [](Parts &p) { p.connections.clipboard.reset(); }},
    };
    // A fresh Parts for each case, so only the one part named is ever missing when build runs.
    for (const auto &[name, leaveOut] : cases) {
        Parts parts;
        leaveOut(parts);
        // The name goes into the failure message, so a part that is accepted while missing is
        // reported by name.
        EXPECT_THROW(build(std::move(parts)), std::invalid_argument) << name;
    }
    // The complete set must build, which shows each throw above came from the part left out and
    // not from the rest.
    EXPECT_NO_THROW(build(Parts{}));
}

// The start says why the settings file could not be read, and runs on what was read of it.
TEST(AppServicesTest, TheSettingsFilesKeysAndFailureReachTheStart)
{
    // Both a value and a failure text are set, to show a read failure does not throw away what was
    // read.
    Parts parts;
    parts.settings.values.googleApiKey = QStringLiteral("cle-google");
    parts.settings.failureText = QStringLiteral("Le fichier de réglages est illisible.");
    const std::unique_ptr<AppServices> services = build(std::move(parts));
    EXPECT_EQ(services->apiKeys.googleApiKey, QStringLiteral("cle-google"));
    EXPECT_EQ(services->settingsFailure, QStringLiteral("Le fichier de réglages est illisible."));
}

// The program's clients of the maker's web service go to its address setting, each with the
// limits of its own calls rather than the uploading clients' longer ones.
TEST(AppServicesTest, TheProgramsMakerClientsKeepTheLimitsOfTheirOwnCalls)
{
    const QString address = QStringLiteral("https://relais.vitrel.example");
    // Built straight from MakerClients, not through AppServices, so only the address and the
    // limits are under test.
    const MakerClients clients = MakerClients::at(address);
    const std::unique_ptr<Ms365Api> ms365 = clients.ms365();
    EXPECT_EQ(ms365->baseUrl(), address);
    using std::chrono::seconds;
    struct Case
    {
        const char *client;
        HttpTimeLimits limits;
        seconds connect, send, receive;
    };
    // Expected limits in seconds: Microsoft 365 connects and sends within 15 and receives within
    // 30; Canva connects and sends within 10 and receives within 30.
    const Case cases[] = {
        {"Microsoft 365", ms365->limits(), seconds(15), seconds(15), seconds(30)},
        {"Canva", clients.canva()->limits(), seconds(10), seconds(10), seconds(30)},
    };
    // Each of the three limits is checked on its own, with the client's name, so a failure tells
    // which limit of which client differs.
    for (const Case &c : cases) {
        EXPECT_EQ(c.limits.connect, c.connect) << c.client;
        EXPECT_EQ(c.limits.send, c.send) << c.client;
        EXPECT_EQ(c.limits.receive, c.receive) << c.client;
    }
}

// Every file under the folders where the program keeps or could keep anything, with its size and
// time, so that any file written there shows.
QMap<QString, QPair<qint64, QDateTime>> programFiles()
{
    // Keyed by absolute path, so comparing two snapshots shows a file that appeared, vanished,
    // changed size or was rewritten.
    QMap<QString, QPair<qint64, QDateTime>> files;
    for (const auto location :
         {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
          QStandardPaths::AppLocalDataLocation, QStandardPaths::GenericDataLocation,
          QStandardPaths::GenericConfigLocation, QStandardPaths::CacheLocation,
          QStandardPaths::DocumentsLocation}) {
        const QString root = QStandardPaths::writableLocation(location);
        // A location with no writable folder on this platform has nothing to list.
        if (root.isEmpty()) continue;
        // Hidden files and every subfolder are included, so a dotfile or a nested cache file is
        // not missed.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            // Qt's own file chooser keeps its last folder there; the chooser's tests, which may
            // run in another process at the same time, open the real one.
            if (file.fileName() == QLatin1String("QtProject.conf")) continue;
            files.insert(file.absoluteFilePath(), {file.size(), file.lastModified()});
        }
    }
    return files;
}

TEST(AppServicesTest, ScreensOnFakeServicesTouchNoFileOutsideTheirTemporaryFolder)
{
    // The snapshot is taken before any services or screens exist, so anything they write shows in
    // the final comparison.
    const auto before = programFiles();
    // Declared outside the block so the fake player is still answering while the app checks the
    // stored device, and stays alive until the app is gone.
    test::FakePlayer player;
    {
        std::unique_ptr<AppServices> services = test::fakeServices();
        // Taken before the services are moved into the app, which leaves this pointer unusable
        // afterwards.
        const QString ownFolder = services->documents->path();
        // One device pointing at the fake player's port on loopback, so the devices tab has a real
        // check to run and record.
        test::awaitTask(services->store.saveDevices({Device{.id = QStringLiteral("p1"),
                                                            .name = QStringLiteral("Hall"),
                                                            .ip = QStringLiteral("127.0.0.1"),
                                                            .port = player.port()}}));
        VitrelPannexApp app(std::move(services));
        app.show();
        auto *tab = app.findChild<DevicesTab *>(QStringLiteral("devicesTab"));
        // Stops the test here, since every later step goes through this tab.
        ASSERT_NE(tab, nullptr);
        // The check of the stored player writes its last-seen time.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return tab->statusOf(QStringLiteral("p1")) == DeviceStatus::online; }, 5000));

        // The add screen: its search runs to the end, then the camera opens.
        tab->openAddDeviceScreen();
        QWidget *screen = app.screens()->top();
        ASSERT_EQ(screen->objectName(), QStringLiteral("addDeviceScreen"));
        auto *restart = screen->findChild<QPushButton *>(QStringLiteral("searchRestart"));
        // The restart button turning enabled is taken as the search having run to its end; it is
        // allowed up to ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return restart->isEnabled(); }, 10000));
        // Tab index 1 holds the qrScan button that the next line presses.
        screen->findChild<QTabBar *>(QStringLiteral("addDeviceTabs"))->setCurrentIndex(1);
        screen->findChild<QPushButton *>(QStringLiteral("qrScan"))->click();
        // A different screen on top means pressing qrScan opened the camera screen.
        EXPECT_NE(app.screens()->top(), screen);
        app.screens()->pop(screen);
        test::runQueuedEvents();
        // The temporary folder must still exist while the services are alive, so any files they
        // wrote were kept inside it.
        EXPECT_TRUE(QFileInfo(ownFolder).isDir());
    }
    // The block's end destroys the app and its services; running queued events lets deferred
    // deletions and writes finish before the final snapshot.
    test::runQueuedEvents();
    // Any file created, changed or removed in the program's folders during the test makes the two
    // maps differ.
    EXPECT_EQ(programFiles(), before);
}

} // namespace
} // namespace vp
