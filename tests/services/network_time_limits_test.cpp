// The time limits the program really uses with players. Other tests shorten them to run fast, so
// only this table would notice a wrong constant.
#include "platform/mdns_socket.h"
#include "services/players/device_api.h"
#include "services/players/discovery_service.h"
#include "services/players/local_network_scanner.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vp {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

TEST(NetworkTimeLimits, ProductionValues)
{
    const DeviceApiTimeouts player;
    const DiscoveryService::Options discovery;
    const UdpMdnsSocket::Options mdns;
    const LocalNetworkScanner::Options scan;
    const struct
    {
        const char *limit;
        milliseconds actual;
        milliseconds expected;
    } cases[] = {
        {"player: connecting", player.info.connect, 5s},
        {"player: information reply", player.info.receive, 4s},
        {"player: information request", player.info.send, 4s},
        {"player: command reply", player.command.receive, 5s},
        {"player: command request", player.command.send, 5s},
        {"player: upload reply", player.upload.receive, 30s},
        {"player: upload silence", player.upload.send, 600s},
        {"player: door and queue reply", player.doorAndQueue.receive, 6s},
        {"player: door and queue request", player.doorAndQueue.send, 5s},
        {"player: kiosk settings reply", player.legalSettings.receive, 15s},
        {"player: kiosk settings request", player.legalSettings.send, 8s},
        {"player: mail test reply", player.mailTest.receive, 60s},
        {"player: mail test request", player.mailTest.send, 8s},
        {"discovery: browse idle", discovery.browseIdle, 6s},
        {"discovery: resolve idle", discovery.resolveIdle, 2s},
        {"discovery: first pause before asking again", mdns.requery, 1s},
        {"scan: each step of a probe", scan.probeTimeout, 400ms},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.actual.count(), c.expected.count()) << c.limit;
    }
    // However a player trickles its reply, the whole of it comes within the receive limit.
    for (const HttpTimeLimits &limits :
         {player.info, player.command, player.upload, player.doorAndQueue, player.legalSettings,
          player.mailTest}) {
        EXPECT_TRUE(limits.wholeAnswer);
    }
}

} // namespace
} // namespace vp
