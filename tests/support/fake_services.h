#pragma once

// The services of a screen test: nothing in them reaches the user's files, the network or the
// camera.
//
//     std::unique_ptr<AppServices> services = test::fakeServices();
//     test::fakePreferences(*services).failure = QStringLiteral("Disque plein");
//     VitrelPannexApp app(std::move(services));

#include "app_services.h"
#include "services/players/local_network_scanner.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vp::test {

class FixedClock;
class MemoryPreferences;
class TempDocumentsFolder;
class FakeFilePicker;
class FakeSecretStore;
class FakeUrlOpener;
class FakeClipboard;

struct FakeServicesOptions
{
    // The time the clock shows.
    QDateTime now = QDateTime(QDate(2025, 3, 12), QTime(10, 42, 7, 125));
    // A DNS-SD responder listening on 127.0.0.1 at this port; without one, the search opens no
    // socket and ends at once.
    std::optional<quint16> mdnsPort{};
    // The computer's networks as the scan sees them; none by default.
    QList<NetworkInterfaceEntry> interfaces{};
    // Where the scan's probe of a host really connects. Always somewhere on loopback: by default
    // a port where nobody listens.
    std::function<LocalNetworkScanner::Endpoint(const QString &host, quint16 port)> route{};
    // When set, the preferences are an SQLite database at this path, as the program's are,
    // instead of a map in memory (fakePreferences() then has none to give).
    QString preferencesFile{};
    // When set, the preferences are the ones this makes (fakePreferences() then has none to give).
    std::function<std::unique_ptr<Preferences>()> makePreferences{};
};

// Preferences in memory, a documents folder of the test's own (removed with the services), a
// fixed clock, discovery and scan on loopback, a fake camera (each QR scan gets a new one that
// sees nothing), a scripted file chooser (see FakeFilePicker; it cancels unless told otherwise),
// printer connections that reach only this computer, player clients and pauses short enough for
// tests, lookup clients as loopbackLookups() makes them, and clients of a maker's web service with
// no address (tests that need one replace `makerClients`, e.g. with
// MakerClients::withOptions(service.options())).
std::unique_ptr<AppServices> fakeServices(FakeServicesOptions options = {});

// The discovery of fakeServices(): questions to a DNS-SD responder on 127.0.0.1 at `mdnsPort`,
// or, without one, a socket that cannot open.
DiscoveryService::Options loopbackDiscovery(std::optional<quint16> mdnsPort);

// Lookup clients with every limit at `limit`, trusting the test authority, that reach only this
// computer: a host setting naming any other host goes to a port where nobody listens.
LookupClients loopbackLookups(std::chrono::milliseconds limit = std::chrono::seconds(5));

// Printer connections that reach only this computer (see LoopbackPrinterSocket), with the usual
// limits.
NetworkPrinter::Options loopbackPrinters();

// The fakes inside services made by fakeServices().
MemoryPreferences &fakePreferences(AppServices &services);
FixedClock &fakeClock(AppServices &services);
TempDocumentsFolder &fakeDocuments(AppServices &services);
FakeFilePicker &fakeFiles(AppServices &services);
FakeSecretStore &fakeSecrets(AppServices &services);
FakeUrlOpener &fakeBrowser(AppServices &services);
FakeClipboard &fakeClipboard(AppServices &services);

} // namespace vp::test
