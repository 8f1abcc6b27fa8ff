// Scan of four private /24 networks (1,012 hosts) laid onto loopback addresses: 127.0.N.host
// stands for host `host` of the N-th network. A few fake players answer at once, a few only
// after 300 ms; every other address refuses the connection. Prints the total time against the
// least time the batches allow, and the peak memory. Nothing leaves 127.0.0.0/8.

#include "services/players/local_network_scanner.h"
#include "support/fake_network_interfaces.h"
#include "support/loopback_route.h"
#include "support/scan_responder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The four networks of the computer.
const QList<vp::NetworkInterfaceEntry> kNetworks = {
    {"eth0", {}, {"192.168.1.10"}},
    {"wlan0", {}, {"10.0.0.5"}},
    {"eth1", {}, {"172.16.4.2"}},
    {"eth2", {}, {"192.168.50.3"}},
};

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QCoro::Task<int> runScan(const vp::LocalNetworkScanner &scanner)
{
    int found = 0;
    auto stream = scanner.scan();
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it)
        ++found;
    co_return found;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList prefixes = {"192.168.1", "10.0.0", "172.16.4", "192.168.50"};
    auto loopbackFor = [&prefixes](const QString &host) {
        const int dot = host.lastIndexOf(QLatin1Char('.'));
        const int network = prefixes.indexOf(host.left(dot)) + 1;
        return QStringLiteral("127.0.%1.%2").arg(network).arg(host.mid(dot + 1));
    };

    // Players: (network host, delay). The first fixes the port every other address refuses on.
    const std::vector<std::pair<QString, int>> players = {
        {"192.168.1.7", 0}, {"192.168.1.150", 300}, {"10.0.0.20", 0},      {"10.0.0.240", 300},
        {"172.16.4.99", 0}, {"192.168.50.2", 300},  {"192.168.50.201", 0},
    };
    std::vector<std::unique_ptr<vp::test::ScanResponder>> servers;
    quint16 port = 0;
    for (const auto &[host, delay] : players) {
        servers.push_back(std::make_unique<vp::test::ScanResponder>(
            delay, QHostAddress(loopbackFor(host)), port));
        const QByteArray id = host.toUtf8();
        servers.back()->otherReply = vp::test::ScanResponder::okReply(
            R"({"id":")" + id + R"(","name":"Player )" + id + R"(","width":1920,"height":1080})");
        if (!servers.back()->isListening()) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(loopbackFor(host)));
            return 1;
        }
        port = servers.back()->port();
    }

    const vp::LocalNetworkScanner scanner({
        .interfaces = std::make_shared<vp::test::FakeNetworkInterfaces>(kNetworks),
        .route = vp::test::loopbackOnly([&](const QString &host, quint16) {
            return vp::LocalNetworkScanner::Endpoint{loopbackFor(host), port};
        }),
    });

    const long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    const int found = QCoro::waitFor(runScan(scanner));
    const double seconds = timer.nsecsElapsed() / 1e9;

    // Each batch lasts as long as its slowest probe: the batches holding a late player cost
    // at least 300 ms, the others next to nothing.
    const QStringList targets =
        vp::LocalNetworkScanner::targets(vp::LocalNetworkScanner::plan(kNetworks));
    int slowBatches = 0;
    for (qsizetype start = 0; start < targets.size(); start += vp::LocalNetworkScanner::batchSize) {
        const QStringList batch = targets.mid(start, vp::LocalNetworkScanner::batchSize);
        for (const auto &[host, delay] : players) {
            if (delay > 0 && batch.contains(host)) {
                ++slowBatches;
                break;
            }
        }
    }
    const double floor = slowBatches * 0.3;
    std::printf("scan of %lld hosts in %lld batches: %d of %zu players found\n",
                static_cast<long long>(targets.size()),
                static_cast<long long>((targets.size() + 63) / 64), found, players.size());
    std::printf("total time %.3f s; least time the batches allow %.3f s; ratio %.2f\n", seconds,
                floor, floor > 0 ? seconds / floor : 0.0);
    std::printf("peak memory %ld KiB (before the scan %ld KiB, growth %ld KiB)\n", peakKiB(),
                before, peakKiB() - before);
    return found == static_cast<int>(players.size()) ? 0 : 1;
}
