#pragma once

#include "config/api_keys.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/documents_folder.h"
#include "platform/file_picker.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "platform/settings_file.h"
#include "platform/url_opener.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/maker_clients.h"
#include "services/http/lookup_clients.h"
#include "services/players/discovery_service.h"
#include "services/players/local_network_scanner.h"
#include "services/players/qr_frame_decoder.h"
#include "services/queue/network_printer.h"
#include "services/storage/local_store.h"
#include "services/storage/media_store.h"
#include "services/storage/store_check.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace vp {

class CameraFrames;
class DeviceApi;

// The services the whole program shares, built once at start and handed down to every screen.
// standard() is the one place that builds the real machine: every other caller (the tests'
// fakeServices()) hands in each part, and a part left out is refused rather than silently made
// real, so a test can never reach the user's files, network or camera by forgetting one.
//
// The store and the media folder refer to the fields before them, so the object never moves.
struct AppServices
{
    // How the program reaches players and the camera.
    struct Connections
    {
        // Each screen that talks to players owns a client of its own.
        std::function<std::unique_ptr<DeviceApi>()> makeDeviceApi;
        // The socket maker is required.
        DiscoveryService::Options discovery;
        // The interfaces and the route are required.
        LocalNetworkScanner::Options scanner;
        // The camera of one QR scan.
        std::function<std::unique_ptr<CameraFrames>()> makeCamera;
        // Each dialog that searches a lookup service owns clients of its own; every maker is
        // required.
        LookupClients lookups;
        // Each screen that talks to the maker's web service owns a client of its own; every
        // maker is required.
        MakerClients makerClients;
        // The connections of the test tickets sent to network printers; the socket maker is
        // required.
        NetworkPrinter::Options printers;
        // The computer's file chooser.
        std::unique_ptr<FilePicker> files;
        // The protected store of the linked accounts' secrets.
        std::unique_ptr<SecretStore> secrets;
        // The browser where the user grants access to an account.
        std::unique_ptr<UrlOpener> browser;
        // Where the "Copier" buttons put their text.
        std::unique_ptr<Clipboard> clipboard;
    };

    // The keys are read from `settings` (not kept). Throws std::invalid_argument when a part is
    // missing.
    AppServices(const SettingsFile &settings, std::unique_ptr<Preferences> preferencesStore,
                std::unique_ptr<DocumentsFolder> documentsFolder, std::unique_ptr<Clock> timeSource,
                Connections connections);
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The real machine: the settings file in the configuration folder, the preferences database
    // in the application data folder, the user's documents folder, the network and the camera. A
    // settings file that cannot be read leaves the default keys, and settingsFailure says why; a
    // preferences database that cannot be opened leaves every store call failing with the
    // reason, which checkStore() reports.
    static std::unique_ptr<AppServices> standard();

    // What is wrong with the stored data, for the one alert of the start (see StoreCheck), and
    // the way out it offers; setAsideStore fails with a UserError.
    QCoro::Task<StoreCheck> checkStore();
    QString setAsideStore(const StoreCheck &check);

    ApiKeys apiKeys;
    // Why the settings file could not be read (SettingsFile::failure), for the start to say.
    QString settingsFailure;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<DocumentsFolder> documents;
    std::unique_ptr<Clock> clock;
    LocalStore store;
    MediaStore media;

    // Each screen that talks to players owns a client of its own.
    std::function<std::unique_ptr<DeviceApi>()> makeDeviceApi;
    DiscoveryService discovery;
    LocalNetworkScanner scanner;
    // The camera of one QR scan.
    std::function<std::unique_ptr<CameraFrames>()> makeCamera;
    // The clients of the lookup services and of the maker's web service, one per dialog or
    // screen.
    LookupClients lookups;
    MakerClients makerClients;
    // How a test ticket reaches a network printer, one connection per ticket.
    NetworkPrinter::Options printers;
    // Every choice of a file on this computer goes through it.
    std::unique_ptr<FilePicker> files;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<UrlOpener> browser;
    std::unique_ptr<Clipboard> clipboard;
    // The links to outside accounts; their secrets go to `secrets`.
    ConnectionStore connectionStore;

    // Pacing of adding a player: the pause between two information requests that got no
    // answer, and how often camera frames are decoded. Tests shorten both.
    std::chrono::milliseconds confirmRetryDelay{1000};
    QrFrameDecoder::Options qrDecoding{};
};

} // namespace vp
