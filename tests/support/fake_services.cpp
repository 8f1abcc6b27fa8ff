#include "support/fake_services.h"

#include "platform/mdns_socket.h"
#include "services/device_api.h"
#include "support/closed_port.h"
#include "support/fake_camera.h"
#include "support/fake_clipboard.h"
#include "support/fake_file_picker.h"
#include "support/fake_network_interfaces.h"
#include "support/fake_secret_store.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/temp_documents_folder.h"
#include "support/unusable_mdns_socket.h"

#include <QHostAddress>

#include <stdexcept>

namespace vp::test {

using namespace std::chrono_literals;

namespace {

template <typename Fake> Fake &inside(auto *part, const char *what)
{
    auto *fake = dynamic_cast<Fake *>(part);
    if (!fake) throw std::logic_error(std::string("not made by fakeServices(): ") + what);
    return *fake;
}

} // namespace

DiscoveryService::Options loopbackDiscovery(std::optional<quint16> mdnsPort)
{
    if (!mdnsPort) {
        return {.makeSocket = [] { return std::make_unique<UnusableMdnsSocket>(); },
                .browseIdle = 50ms};
    }
    return {
        .makeSocket =
            [port = *mdnsPort] {
                return std::make_unique<UdpMdnsSocket>(UdpMdnsSocket::Options{
                    .destination = QHostAddress(QHostAddress::LocalHost),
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
        route = [refused = closedPort()](const QString &, quint16) {
            return LocalNetworkScanner::Endpoint{QStringLiteral("127.0.0.1"), refused};
        };
    }
    AppServices::Connections connections{
        .makeDeviceApi =
            [] { return std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(3s)); },
        .discovery = loopbackDiscovery(options.mdnsPort),
        .scanner = {.interfaces = std::make_shared<FakeNetworkInterfaces>(options.interfaces),
                    .route = std::move(route),
                    .probeTimeout = 400ms},
        .makeCamera = [] { return std::make_unique<FakeCameraFrames>(); },
        .files = std::make_unique<FakeFilePicker>(),
        .secrets = std::make_unique<FakeSecretStore>(),
        .browser = std::make_unique<FakeUrlOpener>(),
        .clipboard = std::make_unique<FakeClipboard>(),
    };
    auto services = std::make_unique<AppServices>(
        ApiKeys{}, std::make_unique<MemoryPreferences>(), std::make_unique<TempDocumentsFolder>(),
        std::make_unique<FixedClock>(options.now), std::move(connections));
    services->confirmRetryDelay = 20ms;
    services->qrDecoding = {.interval = 0ms, .maxSide = 800};
    return services;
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
