/*
 * Tests player discovery over mDNS against a fake responder on loopback. Each test scripts the
 * responder's PTR, SRV, TXT and A answers for some player instances, starts a search, and drains
 * its stream into a list of devices. It then compares those devices, and often the questions the
 * responder recorded, with what is expected. The fixture's service() builds a DiscoveryService
 * whose socket factory aims every socket at the responder's port and remembers the last socket
 * made, so a test can see when a search lets it go. Answer delays, browse and resolve idle times
 * and the requery interval decide which answers arrive in time, so several expectations rest on
 * these timings. The static helpers instanceName and parseTxt are checked on fixed tables at the
 * end.
 */
#include "platform/mdns_socket.h"
#include "services/players/discovery_service.h"
#include "support/eventually.h"
#include "support/fake_mdns_responder.h"
#include "support/fake_network_interfaces.h"
#include "support/run_queued_events.h"
#include "support/stream_drain.h"
#include "support/unusable_mdns_socket.h"

#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using vp::DiscoveredDevice;
using vp::DiscoveryService;
using vp::dnsName;
using vp::test::drain;
using vp::test::FakeMdnsResponder;
using vp::test::MdnsPacketBuilder;
namespace dnsType = vp::dnsType;

namespace {

// The browsed service type as DNS labels. Every instance name used below ends with these labels.
const QByteArrayList serviceName = dnsName(u"_vitrelpan._tcp.local");

QByteArrayList instance(const QByteArray &label)
{
    // The label is prepended whole, as one label, so a dot inside it stays part of the instance
    // name: instance("Hall.Est") gives {"Hall.Est", followed by the service labels}.
    return QByteArrayList{label} + serviceName;
}

class DiscoveryServiceTest : public ::testing::Test
{
  protected:
    // The responder's port is read once here, and every socket the search creates later sends to
    // it on 127.0.0.1. requery and interfaces are passed straight to each socket. resolveIdle is
    // fixed at 150 ms for all tests.
    DiscoveryService
    service(std::chrono::milliseconds browseIdle = 600ms, std::chrono::milliseconds requery = 10s,
            std::shared_ptr<const vp::NetworkInterfaces> interfaces = nullptr) const
    {
        const quint16 port = responder.port();
        return DiscoveryService({
            .makeSocket =
                [this, port, requery, interfaces] {
                    auto socket = std::make_unique<vp::UdpMdnsSocket>(vp::UdpMdnsSocket::Options{
                        .destination = QStringLiteral("127.0.0.1"),
                        .port = port,
                        .requery = requery,
                        .interfaces = interfaces,
                    });
                    // lastSocket is a QPointer, so it turns null when the search destroys the
                    // socket. The lambda captures this, so the fixture must outlive every service
                    // it builds.
                    lastSocket = socket.get();
                    return socket;
                },
            .browseIdle = browseIdle,
            .resolveIdle = 150ms,
        });
    }

    // A player instance: its PTR answer `delayMs` after the browse question, its SRV, its TXT
    // strings (none: no TXT answer) and its addresses.
    void announce(const QByteArray &label, const QByteArray &host, quint16 port,
                  const QStringList &addresses, const QList<QByteArrayList> &texts = {},
                  int delayMs = 0, const QHostAddress &onlyTo = {})
    {
        const QByteArrayList name = instance(label);
        const QByteArrayList hostName = dnsName(QString::fromUtf8(host));
        // Only the PTR answer is delayed, so delayMs sets the order in which instances are heard.
        // onlyTo restricts all of this instance's answers to questions asked from that address.
        responder.on(
            serviceName, dnsType::Ptr, [name](MdnsPacketBuilder &p) { p.ptr(serviceName, name); },
            delayMs, onlyTo);
        responder.on(
            name, dnsType::Srv, [=](MdnsPacketBuilder &p) { p.srv(name, port, hostName); }, 0,
            onlyTo);
        // Each further TXT answer comes 15 ms after the previous one, so TXT lists arrive in the
        // order given. MergesTxtAnswersLaterOnesWinning relies on that order.
        int delay = 0;
        for (const QByteArrayList &strings : texts) {
            responder.on(
                name, dnsType::Txt, [=](MdnsPacketBuilder &p) { p.txt(name, strings); }, delay,
                onlyTo);
            delay += 15;
        }
        // A single A answer carries every address; the service reports one device for each of
        // them.
        responder.on(
            hostName, dnsType::A,
            [=](MdnsPacketBuilder &p) {
                for (const QString &address : addresses)
                    p.a(hostName, address);
            },
            0, onlyTo);
    }

    FakeMdnsResponder responder;
    // The socket of the last search started.
    mutable QPointer<vp::MdnsSocket> lastSocket;
};

TEST_F(DiscoveryServiceTest, ResolvesInstancesInArrivalOrderOncePerAddress)
{
    // Hall answers at once and Bureau's PTR comes 30 ms later, so Hall's two addresses come first.
    // Bureau has no TXT answer, so it takes the defaults 0, 0, 1 and no screen type.
    announce("Hall.Est", "hall.local", 8090, {"192.168.1.20", "192.168.1.21"},
             {{"id=p1", "w=1920", "h=1080", "f=2", "t=totem"}});
    announce("Bureau", "bureau.local", 9000, {"192.168.1.30"}, {}, 30);

    const auto found = QCoro::waitFor(drain(service().discover()));

    const QList<DiscoveredDevice> expected = {
        {"p1", "Hall.Est", "192.168.1.20", 8090, 1920, 1080, 2, QStringLiteral("totem")},
        {"p1", "Hall.Est", "192.168.1.21", 8090, 1920, 1080, 2, QStringLiteral("totem")},
        // Without a TXT record the host name stands for the id.
        {"bureau.local", "Bureau", "192.168.1.30", 9000, 0, 0, 1, std::nullopt},
    };
    EXPECT_EQ(found, expected);

    // Our questions come from a port of our own and ask for unicast answers, so a system
    // responder holding port 5353 is no obstacle.
    ASSERT_FALSE(responder.questions().isEmpty());
    // Each recorded question must ask for a unicast answer and come from neither the responder's
    // port nor 5353.
    for (const auto &question : responder.questions()) {
        EXPECT_TRUE(question.unicastResponse);
        EXPECT_NE(question.fromPort, responder.port());
        EXPECT_NE(question.fromPort, 5353);
    }
}

TEST_F(DiscoveryServiceTest, MergesTxtAnswersLaterOnesWinning)
{
    // The TXT answers arrive at 0, 15 and 30 ms. id and w take the second answer's values, h comes
    // from the third, and t keeps "a" from the first because nothing later replaces it. f=x is not
    // a number, so faceCount keeps its default of 1.
    announce("Hall", "hall.local", 8090, {"10.0.0.5"},
             {{"id=old", "w=800", "t=a"}, {"id=new", "w=1920"}, {"h=1080", "f=x"}});

    const auto found = QCoro::waitFor(drain(service().discover()));

    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, "new");
    EXPECT_EQ(found[0].width, 1920);
    EXPECT_EQ(found[0].height, 1080);
    EXPECT_EQ(found[0].faceCount, 1); // not a number
    EXPECT_EQ(found[0].screenType, "a");
}

// An identifier made up here would differ at each search, and the same player would look new.
TEST_F(DiscoveryServiceTest, EmptyIdStaysEmptyAndTwoSuchPlayersStayApart)
{
    announce("Hall", "hall.local", 8090, {"10.0.0.5"}, {{"id=", "w=5"}});
    announce("Salle", "salle.local", 8090, {"10.0.0.6"}, {{"id="}});

    // Two separate searches with fresh services must give the same result: empty ids, with the
    // players told apart by their addresses, in announcement order.
    for (int search = 0; search < 2; ++search) {
        const auto found = QCoro::waitFor(drain(service().discover()));
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[0].id, "");
        EXPECT_EQ(found[0].host, "10.0.0.5");
        EXPECT_EQ(found[1].id, "");
        EXPECT_EQ(found[1].host, "10.0.0.6");
    }
}

TEST_F(DiscoveryServiceTest, SamePlayerAddressAndPortIsGivenOnce)
{
    // Two instance names for one player, and a garbled datagram among the answers.
    announce("Hall", "hall.local", 8090, {"10.0.0.5"}, {{"id=p1"}});
    // "Hall (2)" repeats Hall's id, address and port 10 ms later and must be dropped.
    announce("Hall (2)", "hall.local", 8090, {"10.0.0.5"}, {{"id=p1"}}, 10);
    // The raw answer is sent as given; chopped(3) cuts its last three bytes, so the search must
    // skip it and carry on.
    responder.onRaw(serviceName, dnsType::Ptr,
                    MdnsPacketBuilder().ptr(serviceName, instance("X")).build().chopped(3));
    announce("Off", "off.local", 0, {"10.0.0.7"}, {{"id=p9"}}, 20); // port 0: not offered

    const auto found = QCoro::waitFor(drain(service().discover()));

    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, "Hall");
}

TEST_F(DiscoveryServiceTest, RecordsAddedToThePtrAnswerAreUsed)
{
    const QByteArrayList name = instance("Hall");
    const QByteArrayList host = dnsName(u"hall.local");
    // Only the PTR question is answered, with SRV, TXT and A placed in the additional section, so
    // the device can only come from those extra records. name and host are captured by reference
    // and stay alive until the search has been drained.
    responder.on(serviceName, dnsType::Ptr, [&](MdnsPacketBuilder &p) {
        p.ptr(serviceName, name)
            .additional()
            .srv(name, 8090, host)
            .txt(name, {"id=p1"})
            .a(host, QStringLiteral("10.0.0.5"));
    });

    const auto found = QCoro::waitFor(drain(service().discover()));

    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, "p1");
    EXPECT_EQ(found[0].host, "10.0.0.5");
}

TEST_F(DiscoveryServiceTest, BrowseEndsAfterItsIdleTime)
{
    announce("Hall", "hall.local", 8090, {"10.0.0.5"}, {{"id=p1"}});
    // Heard while the browse still waits, after Hall was resolved.
    announce("Salle", "salle.local", 8090, {"10.0.0.6"}, {{"id=p2"}}, 700);
    // Heard long after the browse had its idle time without news.
    announce("Tard", "tard.local", 8090, {"10.0.0.7"}, {{"id=p3"}}, 4000);

    const auto found = QCoro::waitFor(drain(service().discover()));

    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].id, "p1");
    EXPECT_EQ(found[1].id, "p2");
}

TEST_F(DiscoveryServiceTest, StopsWhenTheConsumerStopsReading)
{
    announce("Hall", "hall.local", 8090, {"10.0.0.5", "10.0.0.6"}, {{"id=p1"}});
    // A 5 s browse with a 40 ms requery: if the search kept running, new questions would show up
    // quickly.
    const auto browse = service(5s, 40ms);

    // Reading stops after one device, although Hall has two addresses.
    const auto found = QCoro::waitFor(drain(browse.discover(), 1));
    ASSERT_EQ(found.size(), 1);
    const int asked = responder.questions().size();
    // The search closes its socket; what it had sent has arrived by then.
    EXPECT_TRUE(QTest::qWaitFor([this] { return lastSocket.isNull(); }, 5000));
    // Delivers any question still queued before the count is compared.
    vp::test::runQueuedEvents();
    EXPECT_EQ(responder.questions().size(), asked); // nobody asks again
}

TEST_F(DiscoveryServiceTest, ListenerGoneEndsTheStreamAtOnce)
{
    auto *listener = new QObject;
    // The listener is deleted after 100 ms, while the search is still waiting.
    QTimer::singleShot(100, [listener] { delete listener; });

    // Nothing answers, and the browse alone would wait an hour: only the listener's end can end
    // the stream within the wait below. The search and its result live as long as the reading.
    auto browse = std::make_shared<DiscoveryService>(service(3600s));
    auto found = std::make_shared<std::optional<QList<DiscoveredDevice>>>();
    // The shared pointers are passed as parameters, not captures, so the coroutine frame holds its
    // own copies of the service and the result slot while it runs after this statement. The task
    // is started and never awaited.
    [](std::shared_ptr<DiscoveryService> browse, QObject *listener,
       std::shared_ptr<std::optional<QList<DiscoveredDevice>>> found) -> QCoro::Task<> {
        *found = co_await drain(browse->discover(listener));
    }(browse, listener, found);

    // 30 s is far shorter than the hour-long browse, so a result here shows that the listener's
    // deletion ended the stream.
    ASSERT_EVENTUALLY(found->has_value(), 30000);
    EXPECT_TRUE((*found)->isEmpty());
}

// A computer on a wired and a wireless network: each network's players answer only the questions
// that reached that network, so both are found only when both are asked.
TEST_F(DiscoveryServiceTest, AsksThroughEveryUsableInterfaceAndMergesTheAnswers)
{
    const QHostAddress wired(QStringLiteral("127.0.0.2"));
    const QHostAddress wireless(QStringLiteral("127.0.0.3"));
    announce("Hall", "hall.local", 8090, {"192.168.1.20"}, {{"id=p1"}}, 0, wired);
    announce("Salle", "salle.local", 8090, {"10.0.0.6"}, {{"id=p2"}}, 0, wireless);
    const auto entry = [](const char *name, const char *address, bool up, bool multicast,
                          bool loopback) {
        return vp::NetworkInterfaceEntry{.name = QString::fromLatin1(name),
                                         .systemName = {},
                                         .ipv4Addresses = {QString::fromLatin1(address)},
                                         .up = up,
                                         .multicast = multicast,
                                         .loopback = loopback};
    };
    // Of these six entries, only eth0 and wlan0 are up, multicast-capable, not loopback and have
    // an IPv4 address. lo is loopback, eth1 is down, tun0 lacks multicast, and v6only has no IPv4
    // address.
    auto interfaces =
        std::make_shared<vp::test::FakeNetworkInterfaces>(QList<vp::NetworkInterfaceEntry>{
            entry("eth0", "127.0.0.2", true, true, false),
            entry("lo", "127.0.0.1", true, true, true),
            entry("eth1", "127.0.0.4", false, true, false), // down
            entry("tun0", "127.0.0.5", true, false, false), // no multicast
            {.name = QStringLiteral("v6only"),
             .systemName = {},
             .ipv4Addresses = {},
             .up = true,
             .multicast = true},
            entry("wlan0", "127.0.0.3", true, true, false),
        });

    const auto found = QCoro::waitFor(drain(service(600ms, 10s, interfaces).discover()));

    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].host, "192.168.1.20");
    EXPECT_EQ(found[1].host, "10.0.0.6");
    QSet<QString> askedFrom;
    for (const auto &question : responder.questions())
        askedFrom.insert(question.fromAddress.toString());
    // The source addresses of the questions must be exactly the two usable interfaces.
    EXPECT_EQ(askedFrom, (QSet<QString>{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));

    // No interface that can carry a question: nothing is asked, the search ends empty.
    const int asked = responder.questions().size();
    auto unusable = std::make_shared<vp::test::FakeNetworkInterfaces>(
        QList<vp::NetworkInterfaceEntry>{entry("lo", "127.0.0.1", true, true, true)});
    EXPECT_TRUE(QCoro::waitFor(drain(service(600ms, 10s, unusable).discover())).isEmpty());
    EXPECT_EQ(responder.questions().size(), asked);
}

TEST(DiscoveryService, SocketThatCannotStartGivesAnEmptyStream)
{
    const DiscoveryService browse(
        {.makeSocket = [] { return std::make_unique<vp::test::UnusableMdnsSocket>(); }});
    EXPECT_TRUE(QCoro::waitFor(drain(browse.discover())).isEmpty());
}

TEST(DiscoveryService, InstanceNames)
{
    // The service suffix is removed regardless of letter case. Another service type is kept. Every
    // "local" label is dropped wherever it stands, so "a.local.b.local" gives "a.b". A bare name
    // is returned unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"Hall._vitrelpan._tcp.local", "Hall"},
        {"Hall.Est._vitrelpan._tcp.local", "Hall.Est"},
        {"Hall._VITRELPAN._tcp.local", "Hall"},
        {"Hall._other._tcp.local", "Hall._other._tcp"},
        {"a.local.b.local", "a.b"},
        {"Hall", "Hall"},
    };
    for (const auto &[instance, name] : cases) {
        EXPECT_EQ(DiscoveryService::instanceName(instance), name) << instance;
    }
}

TEST(DiscoveryService, TxtFacts)
{
    using Facts = QMap<QString, QString>;
    // A string with no '=' or an empty key is dropped. The value is split at the first '=' only.
    // Spaces are kept on both sides. CR, LF and \x01 split one string into several pairs, while a
    // tab stays in the value. A later duplicate key wins, and the bytes are read as UTF-8.
    const std::pair<QByteArrayList, Facts> cases[] = {
        {{"id=p1", "w=1920"}, {{"id", "p1"}, {"w", "1920"}}},
        {{"=x", "novalue", "", "  "}, {}},
        {{"id="}, {{"id", ""}}},
        {{"a=1=2"}, {{"a", "1=2"}}},
        {{"  t = x  "}, {{"t ", " x"}}},
        {{"id=a\r\nw=5\x01h=6"}, {{"id", "a"}, {"w", "5"}, {"h", "6"}}},
        {{"t=a\tb"}, {{"t", "a\tb"}}},
        {{"w=1", "w=2"}, {{"w", "2"}}},
        {{"n=Caf\xc3\xa9"}, {{"n", QStringLiteral("Café")}}},
    };
    for (const auto &[strings, facts] : cases) {
        EXPECT_EQ(DiscoveryService::parseTxt(strings), facts) << strings.join('|').toStdString();
    }
}

} // namespace
