/*
 * Tests the local network scan in four layers, each a static step or an instance method: interface
 * filtering, address checks, the plan of networks and its list of targets, the single HTTP probe,
 * and the whole scan stream. Probes never leave the machine: each connects to a ScanResponder on
 * loopback, which picks its canned reply by the target host sent in the request. ScanTest builds
 * scanners from fake interfaces and a route that sends every target to that one responder, so a
 * scan's order, batching and cancellation can be checked from the hosts the responder was asked
 * for.
 */
#include "services/players/local_network_scanner.h"
#include "support/closed_port.h"
#include "support/fake_network_interfaces.h"
#include "support/scan_responder.h"
#include "support/stream_drain.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using vp::DiscoveredDevice;
using vp::LocalNetworkScanner;
using vp::NetworkInterfaceEntry;
using vp::test::drain;

namespace {

using vp::test::ScanResponder;

// The adapter name alone decides; "tap0" must count as real even though "TAP-Windows Adapter" is
// virtual, and lowercase "wsl" is virtual too.
TEST(LocalNetworkScanner, LooksVirtual)
{
    for (const char *name : {"vEthernet (WSL)", "Tailscale", "VirtualBox Host-Only Network",
                             "VMware Network Adapter VMnet8", "docker0", "TAP-Windows Adapter",
                             "ZeroTier One", "OpenVPN Wintun", "Radmin VPN", "Hyper-V Virtual",
                             "Loopback Pseudo-Interface 1", "wsl"}) {
        EXPECT_TRUE(LocalNetworkScanner::looksVirtual(name)) << name;
    }
    for (const char *name : {"Ethernet", "Wi-Fi", "eth0", "wlp2s0", "enp3s0", "tap0"}) {
        EXPECT_FALSE(LocalNetworkScanner::looksVirtual(name)) << name;
    }
}

TEST(LocalNetworkScanner, PrivateAddresses)
{
    for (const char *address : {"10.0.0.1", "10.255.255.254", "172.16.0.5", "172.31.255.1",
                                "192.168.0.1", "192.168.255.255"}) {
        EXPECT_TRUE(LocalNetworkScanner::isPrivateIPv4(address)) << address;
    }
    // Besides public, loopback and link-local addresses, every malformed form is refused: three or
    // five parts, a letter, a sign, a part above 255, an empty part or string, and leading
    // whitespace.
    for (const char *address :
         {"172.32.0.5", "172.15.0.1", "192.169.1.1", "8.8.8.8", "127.0.0.1", "169.254.1.1",
          "10.0.0", "10.0.0.1.2", "10.a.0.1", "10.0.0.-1", "10.0.0.256", "192.168.300.1", "",
          "10..0.1", " 10.0.0.1", "+10.0.0.1"}) {
        EXPECT_FALSE(LocalNetworkScanner::isPrivateIPv4(address)) << address;
    }
}

// The second field of an entry is checked as well: "Carte" is dropped because it is also called
// "docker0".
TEST(LocalNetworkScanner, PlanKeepsPrivateNetworksOfRealInterfacesInOrder)
{
    const auto plan = LocalNetworkScanner::plan({
        {"Ethernet", {}, {"192.168.1.10", "192.168.1.11", "8.8.8.8"}},
        {"vEthernet (WSL)", {}, {"172.20.0.1"}},
        {"Tailscale", {}, {"10.1.1.1"}},
        {"Carte", "docker0", {"172.17.0.1"}},
        {"lo", {}, {"127.0.0.1"}},
        {"Wi-Fi", {}, {"169.254.3.3", "10.0.0.5", "192.168.1.12"}},
        {"eth2", {}, {"172.16.4.2"}},
    });
    // One prefix per /24, in order of first appearance, so the three 192.168.1 addresses give a
    // single "192.168.1".
    EXPECT_EQ(plan.prefixes, (QStringList{"192.168.1", "10.0.0", "172.16.4"}));
    // Every private address of a kept interface is listed, duplicates of a network included, in
    // interface order.
    EXPECT_EQ(plan.ownAddresses, (QStringList{"192.168.1.10", "192.168.1.11", "10.0.0.5",
                                              "192.168.1.12", "172.16.4.2"}));
}

TEST(LocalNetworkScanner, TargetsAreTheFirstFourNetworksWithoutOurOwnAddresses)
{
    const LocalNetworkScanner::Plan plan{
        {"10.0.1", "10.0.2", "10.0.3", "10.0.4", "10.0.5"},
        {"10.0.1.1", "10.0.4.254", "10.0.5.7"},
    };
    const QStringList targets = LocalNetworkScanner::targets(plan);
    EXPECT_EQ(targets.size(), 4 * 254 - 2);
    EXPECT_EQ(targets.first(), "10.0.1.2");
    // The first network holds 253 targets (.2 to .254) at indexes 0 to 252, so index 253 is the
    // second network's .1.
    EXPECT_EQ(targets[253], "10.0.2.1");
    // The last target is .253 because .254 of that network is one of our own addresses.
    EXPECT_EQ(targets.last(), "10.0.4.253");
    EXPECT_FALSE(targets.contains("10.0.1.1"));
    EXPECT_FALSE(targets.contains("10.0.1.0"));
    EXPECT_FALSE(targets.contains("10.0.1.255"));
    for (const QString &target : targets)
        EXPECT_FALSE(target.startsWith("10.0.5.")) << target.toStdString();
}

// Builds a raw response with any status, a placeholder reason phrase and a Content-Length that
// matches the body.
QByteArray reply(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

TEST(LocalNetworkScanner, ProbeReadsOnlyAPlayersInformation)
{
    struct Case
    {
        const char *what;
        QByteArray reply;
        std::optional<DiscoveredDevice> expected;
    };
    const QString host = QStringLiteral("192.168.1.7");
    // Expected devices always carry the probed host and port 8090; a missing or empty name falls
    // back to the host, size defaults to zero and faceCount to one.
    const auto device = [&](QString id, QString name, int width = 0, int height = 0, int faces = 1,
                            std::optional<QString> type = std::nullopt) {
        return DiscoveredDevice{id, name, host, 8090, width, height, faces, type};
    };
    const Case cases[] = {
        {"a player",
         ScanResponder::okReply(
             R"({"id":"p1","name":"Hall","width":1920,"height":1080,"faceCount":2,"screenType":"totem"})"),
         device("p1", "Hall", 1920, 1080, 2, "totem")},
        {"reals are truncated",
         ScanResponder::okReply(R"({"id":"p1","width":1920.0,"height":1080.7})"),
         device("p1", host, 1920, 1080)},
        {"sizes as text are no sizes",
         ScanResponder::okReply(R"({"id":"p1","width":"1920","faceCount":"2","screenType":4})"),
         device("p1", host)},
        {"no name", ScanResponder::okReply(R"({"id":"p1"})"), device("p1", host)},
        {"empty name", ScanResponder::okReply(R"({"id":"p1","name":""})"), device("p1", host)},
        {"name not a text", ScanResponder::okReply(R"({"id":"p1","name":5})"), std::nullopt},
        {"another status", reply(404, R"({"id":"p1"})"), std::nullopt},
        {"a redirect", reply(301, R"({"id":"p1"})"), std::nullopt},
        {"not an object", ScanResponder::okReply(R"([{"id":"p1"}])"), std::nullopt},
        {"not JSON", ScanResponder::okReply("<html>"), std::nullopt},
        {"numeric id", ScanResponder::okReply(R"({"id":12})"), std::nullopt},
        {"empty id", ScanResponder::okReply(R"({"id":""})"), std::nullopt},
        {"no id", ScanResponder::okReply(R"({"name":"Hall"})"), std::nullopt},
        {"bad UTF-8", ScanResponder::okReply("{\"id\":\"p1\",\"name\":\"Caf\xe9\"}"), std::nullopt},
        {"head never ends", "HTTP/1.1 200 OK\r\nContent-Length: 2", std::nullopt},
        {"stall", "", std::nullopt},
    };
    ScanResponder server(0);
    // One responder serves every case in turn, with the reply for the host swapped before each
    // probe.
    for (const Case &c : cases) {
        server.replies[host] = c.reply;
        // The probe sends the host it is given but connects to the endpoint, here the loopback
        // responder; a stall or an unfinished head must end in nothing within the 300 ms limit.
        const auto found = QCoro::waitFor(
            LocalNetworkScanner::probe(host, 8090, {"127.0.0.1", server.port()}, 300ms));
        EXPECT_EQ(found, c.expected) << c.what;
    }
    // Only the last request is inspected: a GET of /info asking for JSON, with the header name in
    // lowercase.
    ASSERT_FALSE(server.heads.isEmpty());
    EXPECT_TRUE(server.heads.last().startsWith("GET /info HTTP/1.1\r\n"));
    EXPECT_TRUE(server.heads.last().contains("\r\naccept: application/json"));
}

// A refused connection yields no device rather than an error.
TEST(LocalNetworkScanner, ProbeOfAClosedPortGivesNothing)
{
    const quint16 port = vp::test::closedPort();
    EXPECT_FALSE(
        QCoro::waitFor(LocalNetworkScanner::probe("10.0.0.2", 8090, {"127.0.0.1", port}, 300ms)));
}

TEST(LocalNetworkScanner, ProbeReadsChunkedAndCloseDelimitedBodies)
{
    ScanResponder server(0);
    // Two chunks, one with an extension to ignore, join into {"id":"p2"}: 6 bytes then 5.
    server.replies["10.0.0.2"] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                 "6\r\n{\"id\":\r\n5;x=y\r\n\"p2\"}\r\n0\r\n\r\n";
    // HTTP/1.0 without a length: the body runs to the close.
    server.replies["10.0.0.3"] = "HTTP/1.0 200 OK\r\n\r\n{\"id\":\"p3\"}";
    // A chunk size that is not hexadecimal spoils the whole reply.
    server.replies["10.0.0.4"] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n";
    server.replies["10.0.0.5"] = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"id\":\"p5\"}";
    const auto probe = [&](const char *host) {
        const auto found = QCoro::waitFor(
            LocalNetworkScanner::probe(host, 8090, {"127.0.0.1", server.port()}, 1s));
        return found ? found->id : QStringLiteral("-");
    };
    EXPECT_EQ(probe("10.0.0.2"), "p2");
    EXPECT_EQ(probe("10.0.0.3"), "p3");
    EXPECT_EQ(probe("10.0.0.4"), "-");
    EXPECT_EQ(probe("10.0.0.5"), "-"); // closed before the announced length
}

// The scanner's only network access goes through the fake interfaces and the route, so the scan
// reaches no real host.
class ScanTest : public ::testing::Test
{
  protected:
    LocalNetworkScanner scanner(std::optional<QList<NetworkInterfaceEntry>> interfaces,
                                std::chrono::milliseconds timeout = 2s)
    {
        const quint16 port = server.port();
        return LocalNetworkScanner({
            .interfaces = std::make_shared<vp::test::FakeNetworkInterfaces>(std::move(interfaces)),
            // Every target lands on the one server on loopback, which tells them apart by the
            // Host header.
            .route =
                [port](const QString &, quint16) {
                    return LocalNetworkScanner::Endpoint{QStringLiteral("127.0.0.1"), port};
                },
            .probeTimeout = timeout,
        });
    }

    ScanResponder server{300};
};

// Ethernet and Wi-Fi each give one /24 while the WSL adapter is dropped, so 2 × 254 targets less
// the two own addresses are probed.
TEST_F(ScanTest, ScansEachNetworkInBatchesAndGivesPlayersInTargetOrder)
{
    server.replies["192.168.1.200"] = ScanResponder::okReply(R"({"id":"p7","name":"Hall"})");
    server.replies["192.168.1.8"] =
        ScanResponder::okReply(R"({"id":"p7","name":"Hall"})"); // a second address
    server.replies["10.0.0.9"] = ScanResponder::okReply(R"({"id":"p9"})");
    // Every address gets an answer: the probe limit only has to outlast a loaded machine.
    const auto found = QCoro::waitFor(drain(scanner({{
                                                        {"Ethernet", {}, {"192.168.1.10"}},
                                                        {"vEthernet (WSL)", {}, {"172.20.0.1"}},
                                                        {"Wi-Fi", {}, {"10.0.0.5"}},
                                                    }},
                                                    20s)
                                                .scan()));

    // The same id at two addresses is reported twice, and results follow target order, not order
    // of reply.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].host, "192.168.1.8");
    EXPECT_EQ(found[1].host, "192.168.1.200");
    EXPECT_EQ(found[1].id, "p7");
    EXPECT_EQ(found[1].port, 8090);
    EXPECT_EQ(found[2].host, "10.0.0.9");
    // The player gave no name, so its host stands in.
    EXPECT_EQ(found[2].name, "10.0.0.9");

    EXPECT_EQ(server.hostsAsked.size(), 2 * 254 - 2);
    EXPECT_FALSE(server.hostsAsked.contains("192.168.1.10"));
    EXPECT_FALSE(server.hostsAsked.contains("10.0.0.5"));
    EXPECT_FALSE(server.hostsAsked.contains("172.20.0.2"));
    // A batch runs at once, and the next one waits for all its probes.
    EXPECT_LE(server.maxInFlight, LocalNetworkScanner::batchSize);
    // More than eight at once shows a batch's probes run concurrently, never more than a batch.
    EXPECT_GT(server.maxInFlight, 8);
}

// Both no interface list and interfaces with only non-private addresses give an empty plan, so no
// probe is sent.
TEST_F(ScanTest, NothingToScanGivesAnEmptyStream)
{
    EXPECT_TRUE(QCoro::waitFor(drain(scanner(std::nullopt).scan())).isEmpty());
    EXPECT_TRUE(
        QCoro::waitFor(drain(scanner({{{"Wi-Fi", {}, {"169.254.3.3", "81.2.3.4"}}}}).scan()))
            .isEmpty());
    EXPECT_TRUE(server.hostsAsked.isEmpty());
}

TEST_F(ScanTest, ListenerGoneAbortsTheProbesInFlight)
{
    // This responder is slow to answer and each probe may wait 30 s, so only cancellation can end
    // the scan quickly.
    ScanResponder slow(60000);
    const quint16 port = slow.port();
    const LocalNetworkScanner scan({
        .interfaces = std::make_shared<vp::test::FakeNetworkInterfaces>(
            QList<NetworkInterfaceEntry>{{"eth0", {}, {"10.0.0.5"}}}),
        .route =
            [port](const QString &, quint16) {
                return LocalNetworkScanner::Endpoint{"127.0.0.1", port};
            },
        .probeTimeout = 30s,
    });
    // The listener goes once the first probe has reached the player: the batch is in flight.
    QPointer<QObject> listener = new QObject;
    // Deleted through a queued call, so the listener goes on the event loop after the responder's
    // callback returns, while the first batch is still waiting.
    slow.onRequest = [&listener](const QString &) {
        QMetaObject::invokeMethod(
            qApp, [&listener] { delete listener.data(); }, Qt::QueuedConnection);
    };

    const auto found = QCoro::waitFor(drain(scan.scan(listener)));

    // Nothing is found, the next batch never starts, and every connection of the aborted batch is
    // closed soon after.
    EXPECT_TRUE(found.isEmpty());
    EXPECT_GT(slow.hostsAsked.size(), 0);
    EXPECT_LE(slow.hostsAsked.size(), LocalNetworkScanner::batchSize);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.open == 0; }, 5000));
}

} // namespace
