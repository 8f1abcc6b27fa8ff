#pragma once

#include "models/players/discovered_device.h"
#include "platform/network_interfaces.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vp {

// Finds players by asking every host of the computer's private /24 networks for its
// information, for when they do not announce themselves.
class LocalNetworkScanner
{
  public:
    static constexpr int batchSize = 64;
    static constexpr int maxPrefixes = 4;
    static constexpr quint16 playerPort = 8090;

    struct Endpoint
    {
        QString host;
        quint16 port = 0;
    };

    struct Options
    {
        // The machine's interfaces (required).
        std::shared_ptr<const NetworkInterfaces> interfaces{};
        // Where the probe of a host and port really connects (required): the program connects
        // there; tests lay the scanned networks onto loopback addresses.
        std::function<Endpoint(const QString &host, quint16 port)> route{};
        // Each step of a probe (connect, reply head, body) must end within this time.
        std::chrono::milliseconds probeTimeout{400};
    };

    // The networks to scan and the addresses that are the computer's own.
    struct Plan
    {
        QStringList prefixes; // "192.168.1", in the order met
        QStringList ownAddresses;
    };

    // Throws std::invalid_argument when `interfaces` or `route` is missing.
    explicit LocalNetworkScanner(Options options);

    // Every player that answers, once per address. The scan starts when the stream is first
    // read, goes through the networks in batches of `batchSize` probes at a time and ends by
    // itself after the last batch; it never fails. A consumer that stops reading stops it
    // before the next batch. When `listener` is given, its destruction ends the scan at once:
    // the probes in flight are aborted and a consumer that is waiting sees the end of the stream.
    QCoro::AsyncGenerator<DiscoveredDevice> scan(QObject *listener = nullptr) const;

    static bool looksVirtual(const QString &interfaceName);
    // Four decimal parts of 0 to 255, in 10/8, 172.16/12 or 192.168/16.
    static bool isPrivateIPv4(const QString &address);
    static Plan plan(const QList<NetworkInterfaceEntry> &interfaces);
    // The hosts of the first `maxPrefixes` networks, without the computer's own addresses.
    static QStringList targets(const Plan &plan);

    // Asks one host for its information: the player it describes, or nothing.
    static QCoro::Task<std::optional<DiscoveredDevice>>
    probe(QString host, quint16 port, Endpoint connectTo, std::chrono::milliseconds timeout);
    // The player that an information reply body describes, or nothing.
    static std::optional<DiscoveredDevice> readInfo(QByteArrayView body, const QString &host,
                                                    int port);

  private:
    Options m_options;
};

} // namespace vp
