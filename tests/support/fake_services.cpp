/*
 * Builds the services of a screen test from fakes and clients held to this computer, and gives
 * typed access back to those fakes. fakeServices() assembles the connections (device clients,
 * discovery, network scan, camera, lookups, maker clients, printers, file chooser, secret store,
 * browser, clipboard), picks the preferences, wraps everything with a fixed clock and a temporary
 * documents folder, then shortens the pauses the app waits on. The fake*() accessors cast the
 * stored base pointers back to their fake types and throw std::logic_error when a service is
 * something else, such as SqlitePreferences when `preferencesFile` is set.
 */
#include "support/fake_services.h"

#include "platform/mdns_socket.h"
#include "platform/sqlite_preferences.h"
#include "services/http/google_places_api.h"
#include "services/http/sncf_stations_api.h"
#include "services/http/stock_search_api.h"
#include "services/http/unsplash_client.h"
#include "services/http/weather_geocoding_api.h"
#include "services/players/device_api.h"
#include "support/closed_port.h"
#include "support/fake_camera.h"
#include "support/fake_clipboard.h"
#include "support/fake_file_picker.h"
#include "support/fake_network_interfaces.h"
#include "support/fake_printer_socket.h"
#include "support/fake_secret_store.h"
#include "support/fake_settings_file.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/loopback_route.h"
#include "support/memory_preferences.h"
#include "support/temp_documents_folder.h"
#include "support/test_certificates.h"
#include "support/unusable_mdns_socket.h"

#include <QHostAddress>

#include <stdexcept>

namespace vp::test {

using namespace std::chrono_literals;

namespace {

template <typename Fake> Fake &inside(auto *part, const char *what)
{
    // dynamic_cast gives null both for a missing service and for one of another type, so either
    // case throws, with `what` naming the service.
    auto *fake = dynamic_cast<Fake *>(part);
    if (!fake) throw std::logic_error(std::string("not made by fakeServices(): ") + what);
    return *fake;
}

// A host setting of the lookup services that names anything but this computer becomes a port of
// it where nobody listens: a dialog test that forgot to point a service at its own host fails at
// once instead of reaching the real one.
ApiKeys onLoopback(ApiKeys keys)
{
    const auto keep = [](QString &hostSetting) {
        // Parses the setting the way the clients do, so the check sees the same host they would
        // contact.
        const std::optional<QUrl> url = LookupHttp::serviceUrl(hostSetting, QStringLiteral("/"));
        if (!url) return; // not usable: the client fails without a request
        const QString host = url->host();
        if (host == QLatin1String("localhost") || QHostAddress(host).isLoopback()) return;
        hostSetting = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    };
    keep(keys.openWeatherMapHost);
    keep(keys.twelveDataHost);
    keep(keys.sncfHost);
    keep(keys.unsplashHost);
    keep(keys.googlePlacesHost);
    return keys;
}

// Wraps a client factory so the rewrite runs each time a client is made, with whatever keys the
// app passes at that moment, not only the keys known at setup.
template <typename Client> LookupClients::Make<Client> onLoopback(LookupClients::Make<Client> make)
{
    return [make = std::move(make)](const ApiKeys &keys) { return make(onLoopback(keys)); };
}

} // namespace

LookupClients loopbackLookups(std::chrono::milliseconds limit)
{
    LookupOptions options = LookupOptions::uniform(limit);
    // Adds the test authority's certificates to the ones the clients accept, so a FakeWebHost in
    // TLS mode can answer them.
    options.trustedAuthorities = TestCertificates::instance().clientAuthoritiesPem();
    // Real clients with these options; each factory is then wrapped, and `options` is passed on
    // unchanged for tests that read it.
    LookupClients clients = LookupClients::withOptions(options);
    return {
        .weather = onLoopback(std::move(clients.weather)),
        .stocks = onLoopback(std::move(clients.stocks)),
        .places = onLoopback(std::move(clients.places)),
        .stations = onLoopback(std::move(clients.stations)),
        .photos = onLoopback(std::move(clients.photos)),
        .options = clients.options,
    };
}

DiscoveryService::Options loopbackDiscovery(std::optional<quint16> mdnsPort)
{
    // Without a responder the socket cannot open, and the short idle time ends the browse almost
    // at once.
    if (!mdnsPort) {
        return {.makeSocket = [] { return std::make_unique<UnusableMdnsSocket>(); },
                .browseIdle = 50ms};
    }
    return {
        .makeSocket =
            [port = *mdnsPort] {
                return std::make_unique<UdpMdnsSocket>(UdpMdnsSocket::Options{
                    .destination = QStringLiteral("127.0.0.1"),
                    .port = port,
                    .requery = 10s,
                });
            },
        // Wide enough that a loaded machine, running several test processes at once, still
        // hears the answers that the responder sends at once.
        .browseIdle = 1s,
        .resolveIdle = 400ms,
    };
}

std::unique_ptr<AppServices> fakeServices(FakeServicesOptions options)
{
    auto route = options.route;
    if (!route) {
        // One closed port, chosen once per call to fakeServices(), receives every probe, so each
        // probe is refused.
        route = [refused = closedPort()](const QString &, quint16) {
            return LocalNetworkScanner::Endpoint{QStringLiteral("127.0.0.1"), refused};
        };
    }
    // Made apart: GCC 12 takes the route inside the initialiser below for one that may be
    // destroyed uninitialised.
    LocalNetworkScanner::Options scanner{
        .interfaces = std::make_shared<FakeNetworkInterfaces>(options.interfaces),
        .route = loopbackOnly(std::move(route)),
        .probeTimeout = 400ms};
    AppServices::Connections connections{
        .makeDeviceApi =
            [] { return std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(3s)); },
        .discovery = loopbackDiscovery(options.mdnsPort),
        .scanner = std::move(scanner),
        .makeCamera = [] { return std::make_unique<FakeCameraFrames>(); },
        .lookups = loopbackLookups(),
        // An address that names no host: every call ends at once without an answer.
        .makerClients = MakerClients::at(QString()),
        .printers = loopbackPrinters(),
        .files = std::make_unique<FakeFilePicker>(),
        .secrets = std::make_unique<FakeSecretStore>(),
        .browser = std::make_unique<FakeUrlOpener>(),
        .clipboard = std::make_unique<FakeClipboard>(),
    };
    // makePreferences wins over preferencesFile. Only when neither is set are the preferences a
    // MemoryPreferences, the one case in which fakePreferences() does not throw.
    std::unique_ptr<Preferences> preferences;
    if (options.makePreferences)
        preferences = options.makePreferences();
    else if (options.preferencesFile.isEmpty())
        preferences = std::make_unique<MemoryPreferences>();
    else
        preferences = std::make_unique<SqlitePreferences>(options.preferencesFile);
    auto services = std::make_unique<AppServices>(
        FakeSettingsFile{}, std::move(preferences), std::make_unique<TempDocumentsFolder>(),
        std::make_unique<FixedClock>(options.now), std::move(connections));
    // The retry delay and QR decoding interval are cut so tests do not sit through the program's
    // pauses.
    services->confirmRetryDelay = 20ms;
    services->qrDecoding = {.interval = 0ms, .maxSide = 800};
    return services;
}

NetworkPrinter::Options loopbackPrinters()
{
    // Each printer connection gets its own LoopbackPrinterSocket.
    return {.makeSocket = [] { return std::make_unique<LoopbackPrinterSocket>(); }};
}

MemoryPreferences &fakePreferences(AppServices &services)
{
    return inside<MemoryPreferences>(services.preferences.get(), "preferences");
}

FixedClock &fakeClock(AppServices &services)
{
    return inside<FixedClock>(services.clock.get(), "clock");
}

TempDocumentsFolder &fakeDocuments(AppServices &services)
{
    return inside<TempDocumentsFolder>(services.documents.get(), "documents");
}

FakeFilePicker &fakeFiles(AppServices &services)
{
    return inside<FakeFilePicker>(services.files.get(), "files");
}

FakeSecretStore &fakeSecrets(AppServices &services)
{
    return inside<FakeSecretStore>(services.secrets.get(), "secrets");
}

FakeUrlOpener &fakeBrowser(AppServices &services)
{
    return inside<FakeUrlOpener>(services.browser.get(), "browser");
}

FakeClipboard &fakeClipboard(AppServices &services)
{
    return inside<FakeClipboard>(services.clipboard.get(), "clipboard");
}

} // namespace vp::test
