/*
 * Builds the shared services record, either from parts a caller hands in or, through standard(),
 * from the machine's own. The constructor passes every part through required() or a requiredParts
 * overload, which throws std::invalid_argument naming the first empty one. Only then does it wire
 * the store, media folder and connection store onto the owned preferences, documents, clock and
 * secrets. standard() reads the settings file and opens the preferences database. It also makes
 * one set of network interfaces that discovery and the scanner share. checkStore() and
 * setAsideStore() hand the owned preferences, store and clock to StoreCheck.
 */
#include "app_services.h"

#include "platform/api_keys_file.h"
#include "platform/camera_frames.h"
#include "platform/desktop_url_opener.h"
#include "platform/keychain_secret_store.h"
#include "platform/mdns_socket.h"
#include "platform/preferences_file.h"
#include "platform/qt_file_picker.h"
#include "platform/sqlite_preferences.h"
#include "platform/system_clipboard.h"
#include "platform/system_clock.h"
#include "platform/tcp_printer_socket.h"
#include "services/players/device_api.h"

#include <stdexcept>

namespace vp {

namespace {

// A part that only standard() may make real: its absence is a mistake of the caller, never a
// reason to reach for the machine's own.
template <typename Part> Part required(Part part, const char *name)
{
    // The part comes back by value, so a moved unique_ptr passes straight on into the member it
    // initialises; the message names the part, as in "AppServices: missing clock".
    if (!part) throw std::invalid_argument(std::string("AppServices: missing ") + name);
    return part;
}

// Only the makers inside each options record are checked; every other option passes through
// unchanged.
DiscoveryService::Options requiredParts(DiscoveryService::Options options)
{
    required(options.makeSocket, "discovery.makeSocket");
    return options;
}

LocalNetworkScanner::Options requiredParts(LocalNetworkScanner::Options options)
{
    required(options.interfaces, "scanner.interfaces");
    required(options.route, "scanner.route");
    return options;
}

// The makers are checked in order, so the first empty one is the one named and the rest are not
// looked at.
LookupClients requiredParts(LookupClients clients)
{
    required(clients.weather, "lookups.weather");
    required(clients.stocks, "lookups.stocks");
    required(clients.places, "lookups.places");
    required(clients.stations, "lookups.stations");
    required(clients.photos, "lookups.photos");
    return clients;
}

MakerClients requiredParts(MakerClients clients)
{
    required(clients.ms365, "makerClients.ms365");
    required(clients.meta, "makerClients.meta");
    required(clients.tiktok, "makerClients.tiktok");
    required(clients.canva, "makerClients.canva");
    return clients;
}

NetworkPrinter::Options requiredParts(NetworkPrinter::Options options)
{
    required(options.makeSocket, "printers.makeSocket");
    return options;
}

} // namespace

// Members are built in their declared order, not the order of this list. store, media and
// connectionStore bind to preferences, documents, clock and secrets, which are declared before
// them. A throw partway through destroys only the members already built.
AppServices::AppServices(const SettingsFile &settings,
                         std::unique_ptr<Preferences> preferencesStore,
                         std::unique_ptr<DocumentsFolder> documentsFolder,
                         std::unique_ptr<Clock> timeSource, Connections connections)
    : apiKeys(settings.keys()), settingsFailure(settings.failure()),
      preferences(required(std::move(preferencesStore), "preferences")),
      documents(required(std::move(documentsFolder), "documents")),
      clock(required(std::move(timeSource), "clock")), store(*preferences, apiKeys, *clock),
      media(*documents),
      makeDeviceApi(required(std::move(connections.makeDeviceApi), "makeDeviceApi")),
      discovery(requiredParts(std::move(connections.discovery))),
      scanner(requiredParts(std::move(connections.scanner))),
      makeCamera(required(std::move(connections.makeCamera), "makeCamera")),
      lookups(requiredParts(std::move(connections.lookups))),
      makerClients(requiredParts(std::move(connections.makerClients))),
      printers(requiredParts(std::move(connections.printers))),
      files(required(std::move(connections.files), "files")),
      secrets(required(std::move(connections.secrets), "secrets")),
      browser(required(std::move(connections.browser), "browser")),
      clipboard(required(std::move(connections.clipboard), "clipboard")),
      connectionStore(*preferences, *secrets)
{}

AppServices::~AppServices() = default;

std::unique_ptr<AppServices> AppServices::standard()
{
    // A local: the constructor copies the keys and the failure out of it, so it need not outlive
    // this function.
    const ApiKeysFile settings(ApiKeys::defaultPath());
    // A database that cannot be opened is reported by checkStore().
    auto preferences = std::make_unique<PreferencesFile>(SqlitePreferences::defaultPath());
    // Discovery asks on the same interfaces that the scan walks.
    auto interfaces = std::make_shared<QtNetworkInterfaces>();
    // Each maker builds a new object on every call, so each screen, scan or ticket gets its own
    // client, socket or camera.
    Connections connections{
        .makeDeviceApi = [] { return std::make_unique<DeviceApi>(); },
        .discovery = {.makeSocket =
                          [interfaces] {
                              // Every mDNS socket gets the same interfaces object, shared through
                              // the copied shared_ptr.
                              UdpMdnsSocket::Options options;
                              options.interfaces = interfaces;
                              return std::make_unique<UdpMdnsSocket>(options);
                          }},
        .scanner = {.interfaces = interfaces,
                    .route =
                        [](const QString &host, quint16 port) {
                            // The route maps a host and port to an endpoint with that same host
                            // and port.
                            return LocalNetworkScanner::Endpoint{host, port};
                        }},
        .makeCamera = [] { return std::make_unique<QtCameraFrames>(); },
        .lookups = LookupClients::withOptions(),
        .makerClients = MakerClients::at(settings.keys().makerServiceBaseUrl),
        .printers = {.makeSocket = [] { return std::make_unique<TcpPrinterSocket>(); }},
        .files = std::make_unique<QtFilePicker>(),
        .secrets = std::make_unique<KeychainSecretStore>(),
        .browser = std::make_unique<DesktopUrlOpener>(),
        .clipboard = std::make_unique<SystemClipboard>(),
    };
    // settings is still alive here, and the constructor reads the keys and failure from it.
    auto services = std::make_unique<AppServices>(
        settings, std::move(preferences), std::make_unique<QtDocumentsFolder>(),
        std::make_unique<SystemClock>(), std::move(connections));
    return services;
}

QCoro::Task<StoreCheck> AppServices::checkStore()
{
    // Runs against the owned preferences and store, so a database that failed to open in
    // standard() is reported here.
    return StoreCheck::run(*preferences, store);
}

QString AppServices::setAsideStore(const StoreCheck &check)
{
    return check.setAside(*preferences, store, *clock);
}

} // namespace vp
