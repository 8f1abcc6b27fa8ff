#pragma once

#include "config/api_keys.h"
#include "platform/clock.h"
#include "platform/documents_folder.h"
#include "platform/preferences.h"
#include "services/discovery_service.h"
#include "services/local_network_scanner.h"
#include "services/local_store.h"
#include "services/media_store.h"
#include "services/store_check.h"

#include <QString>

#include <functional>
#include <memory>

namespace vp {

class CameraFrames;
class DeviceApi;

// The services the whole program shares, built once at start and handed down to every screen.
// Tests build one from fakes: preferences in memory, a fixed clock, discovery and scan laid onto
// loopback, a player client with short time-outs.
//
// The store and the media folder refer to the fields before them, so the object never moves.
struct AppServices
{
    AppServices(ApiKeys keys, std::unique_ptr<Preferences> preferencesStore,
                std::unique_ptr<DocumentsFolder> documentsFolder,
                std::unique_ptr<Clock> timeSource = std::make_unique<SystemClock>());
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The real machine: the key settings read by the caller, the preferences database in the
    // application data folder, the user's documents folder, the network and the camera. A
    // preferences database that cannot be opened leaves every store call failing with the
    // reason, which checkStore() reports.
    static std::unique_ptr<AppServices> standard(ApiKeys keys);

    // What is wrong with the stored data, for the one alert of the start (see StoreCheck), and
    // the way out it offers; setAsideStore fails with a UserError.
    StoreCheck checkStore();
    QString setAsideStore(const StoreCheck &check);

    ApiKeys apiKeys;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<DocumentsFolder> documents;
    std::unique_ptr<Clock> clock;
    LocalStore store;
    MediaStore media;

    // Each screen that talks to players owns a client of its own.
    std::function<std::unique_ptr<DeviceApi>()> makeDeviceApi;
    DiscoveryService discovery;
    LocalNetworkScanner scanner;
    // The camera of one QR scan; none means the computer's own.
    std::function<std::unique_ptr<CameraFrames>()> makeCamera;

    // A French sentence about a failure met while building the services; empty when none.
    QString startupError;
};

} // namespace vp
