/*
 * Tests for PlayerSearch: isKnown decides whether a device repeats one already found, and run asks
 * the announced source first, asking the scan source and calling the deep-scan callback only when
 * none were announced. Each source is a canned generator that counts how often it was asked, and
 * drain collects what run yields into a list.
 */
#include "services/players/player_search.h"
#include "support/qstring_printers.h"
#include "support/stream_drain.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace vp {
namespace {

using test::drain;

// The name copies the id and the port defaults to 8090, so two devices differ only by id, host or
// an explicit port.
DiscoveredDevice player(const char *id, const char *host, int port = 8090)
{
    return {.id = QString::fromLatin1(id),
            .name = QString::fromLatin1(id),
            .host = QString::fromLatin1(host),
            .port = port};
}

QCoro::AsyncGenerator<DiscoveredDevice> yieldAll(QList<DiscoveredDevice> devices)
{
    for (const DiscoveredDevice &each : devices) {
        // Each device is yielded as a copy, in list order; an empty list ends the generator at
        // once.
        DiscoveredDevice device = each;
        co_yield device;
    }
}

// A way of finding players that gives `devices` and counts how often it was asked.
PlayerSearch::Source canned(QList<DiscoveredDevice> devices, int &asked)
{
    // The counter is captured by reference, so it must outlive the search; the listener argument
    // is ignored.
    return [devices, &asked](QObject *) {
        ++asked;
        return yieldAll(devices);
    };
}

TEST(PlayerSearch, WhenIsAPlayerOneAlreadyFound)
{
    const QList<DiscoveredDevice> found = {player("p1", "10.0.0.5"), player("", "10.0.0.9")};
    // A device with an id is matched by id alone; one without an id is matched by host and port,
    // and only against other id-less devices.
    const std::pair<DiscoveredDevice, bool> cases[] = {
        {player("p1", "10.0.0.6"), true}, // the same player at another address: first stays
        {player("p2", "10.0.0.5"), false},
        {player("", "10.0.0.9"), true}, // no id: the address and port tell it apart
        {player("", "10.0.0.9", 9000), false},
        {player("", "10.0.0.5"), false}, // an id-less player never hides behind one with id
        {player("p3", "10.0.0.9"), false},
    };
    for (const auto &[device, known] : cases) {
        EXPECT_EQ(PlayerSearch::isKnown(found, device), known)
            << device.id.toStdString() << "@" << device.host.toStdString() << ":" << device.port;
    }
}

TEST(PlayerSearch, AnnouncedPlayersAreEnoughAndEachIsGivenOnce)
{
    int announcedAsked = 0;
    int scanAsked = 0;
    int deepScans = 0;
    // Five announced devices hold two repeats, one by id and one by address; only the first of
    // each is expected back.
    const PlayerSearch search(
        canned({player("p1", "10.0.0.5"), player("p1", "10.0.0.6"), player("", "10.0.0.7"),
                player("", "10.0.0.7"), player("", "10.0.0.8")},
               announcedAsked),
        canned({player("p9", "10.0.0.99")}, scanAsked));
    QObject listener;

    const auto found = QCoro::waitFor(drain(search.run(&listener, [&deepScans] { ++deepScans; })));

    const QList<DiscoveredDevice> expected = {player("p1", "10.0.0.5"), player("", "10.0.0.7"),
                                              player("", "10.0.0.8")};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(announcedAsked, 1);
    EXPECT_EQ(scanAsked, 0);
    EXPECT_EQ(deepScans, 0);
}

TEST(PlayerSearch, WithoutAnnouncedPlayersTheNetworksAreScanned)
{
    int announcedAsked = 0;
    int scanAsked = 0;
    int deepScans = 0;
    const PlayerSearch search(
        canned({}, announcedAsked),
        canned({player("p1", "10.0.0.5"), player("p1", "10.0.0.5")}, scanAsked));

    // A null listener does not stop the scan: it still runs once, with one deep scan.
    const auto found = QCoro::waitFor(drain(search.run(nullptr, [&deepScans] { ++deepScans; })));

    EXPECT_EQ(found, QList<DiscoveredDevice>{player("p1", "10.0.0.5")});
    EXPECT_EQ(scanAsked, 1);
    EXPECT_EQ(deepScans, 1);
}

TEST(PlayerSearch, NoScanOnceTheListenerIsGone)
{
    int scanAsked = 0;
    int deepScans = 0;
    auto *listener = new QObject;
    // The page that searched closes while the announced players are being heard.
    const PlayerSearch search(
        [](QObject *whoListens) {
            // Deleting the listener while announced players are heard must stop run before it asks
            // the scan source or calls the deep-scan callback.
            delete whoListens;
            return yieldAll({});
        },
        canned({player("p1", "10.0.0.5")}, scanAsked));

    const auto found = QCoro::waitFor(drain(search.run(listener, [&deepScans] { ++deepScans; })));

    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(scanAsked, 0);
    EXPECT_EQ(deepScans, 0);
}

} // namespace
} // namespace vp
