// Scan of four private /24 networks (1,012 hosts) laid onto loopback addresses: 127.0.N.host
// stands for host `host` of the N-th network. A few fake players answer at once, a few only
// after 300 ms; every other address refuses the connection. Prints the total time against the
// least time the batches allow, and the peak memory. Nothing leaves 127.0.0.0/8.

#include "services/local_network_scanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

class FakeInfoServer : public QObject
{
  public:
    FakeInfoServer(const QString &address, quint16 port, QByteArray id, int delayMs)
        : m_id(std::move(id)), m_delayMs(delayMs)
    {
        m_ok = m_server.listen(QHostAddress(address), port);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    bool ok() const { return m_ok; }
    quint16 port() const { return m_server.serverPort(); }

  private:
    void answer(QTcpSocket *socket)
    {
        if (!socket->readAll().contains("\r\n")) return;
        const QByteArray body = R"({"id":")" + m_id + R"(","name":"Player )" + m_id +
                                R"(","width":1920,"height":1080})";
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                 "Content-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(m_delayMs, this, [guard, reply] {
            if (!guard) return;
            guard->write(reply);
            guard->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QByteArray m_id;
    int m_delayMs;
    bool m_ok = false;
};

class Interfaces final : public vp::NetworkInterfaces
{
  public:
    std::optional<QList<vp::NetworkInterfaceEntry>> list() const override
    {
        return QList<vp::NetworkInterfaceEntry>{
            {"eth0", {}, {"192.168.1.10"}},
            {"wlan0", {}, {"10.0.0.5"}},
            {"eth1", {}, {"172.16.4.2"}},
            {"eth2", {}, {"192.168.50.3"}},
        };
    }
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
    std::vector<std::unique_ptr<FakeInfoServer>> servers;
    quint16 port = 0;
    for (const auto &[host, delay] : players) {
        servers.push_back(
            std::make_unique<FakeInfoServer>(loopbackFor(host), port, host.toUtf8(), delay));
        if (!servers.back()->ok()) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(loopbackFor(host)));
            return 1;
        }
        port = servers.back()->port();
    }

    const vp::LocalNetworkScanner scanner({
        .interfaces = std::make_shared<Interfaces>(),
        .route =
            [&](const QString &host, quint16) {
                return vp::LocalNetworkScanner::Endpoint{loopbackFor(host), port};
            },
    });

    const long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    const int found = QCoro::waitFor(runScan(scanner));
    const double seconds = timer.nsecsElapsed() / 1e9;

    // Each batch lasts as long as its slowest probe: the batches holding a late player cost
    // at least 300 ms, the others next to nothing.
    const QStringList targets =
        vp::LocalNetworkScanner::targets(vp::LocalNetworkScanner::plan(*Interfaces().list()));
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
