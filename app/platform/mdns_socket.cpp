/*
 * Runs multicast DNS lookups over one UDP socket per usable IPv4 source address, and all of those
 * sockets are started and stopped together. start() binds the sockets. lookup() registers a Lookup
 * with its own single-shot timer, asks at once and then asks again after growing pauses.
 * readPending() parses responses from any socket, keeps each new record in a bounded cache and
 * passes matching ones through hear(), which emits each distinct record once per lookup. stop()
 * tears down lookups, cache and sockets together, and a search left with no open socket stops
 * itself and emits failed().
 */
#include "platform/mdns_socket.h"

#include "utils/ip_address.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>

namespace vp {
namespace {

// Caps on what a busy network can make us keep: the oldest cached record goes past 512, and a
// lookup ignores answers past 256 distinct ones.
constexpr std::size_t maxCachedRecords = 512;
constexpr int maxHeardPerLookup = 256;

bool matches(const MdnsRecord &record, const QByteArrayList &name, quint16 type)
{
    return record.type == type && sameDnsName(record.name, name);
}

bool isLoopback(const QString &address)
{
    const std::optional<IpAddress> ip = IpAddress::parse(address);
    return ip && ip->isLoopback();
}

} // namespace

UdpMdnsSocket::UdpMdnsSocket(Options options, QObject *parent)
    : MdnsSocket(parent), m_options(std::move(options))
{
    // The first query id is random; each question then takes the next one, wrapping within 16
    // bits.
    m_lastQueryId = static_cast<quint16>(QRandomGenerator::global()->generate());
}

UdpMdnsSocket::~UdpMdnsSocket()
{
    stop();
}

std::vector<UdpMdnsSocket::Source> UdpMdnsSocket::sources() const
{
    std::shared_ptr<const NetworkInterfaces> interfaces = m_options.interfaces;
    if (!interfaces) {
        // A single source with interface index 0, so open() leaves the multicast interface to the
        // system.
        if (isLoopback(m_options.destination)) return {{QStringLiteral("127.0.0.1")}};
        interfaces = std::make_shared<QtNetworkInterfaces>();
    }
    const std::optional<QList<NetworkInterfaceEntry>> entries = interfaces->list();
    // The system cannot tell: its default multicast interface is better than nothing.
    if (!entries) return {{QStringLiteral("0.0.0.0")}};
    std::vector<Source> sources;
    for (const NetworkInterfaceEntry &entry : *entries) {
        if (!entry.up || !entry.multicast || entry.loopback) continue;
        // Questions go over IPv4 only; an interface without an IPv4 address cannot carry them.
        for (const QString &text : entry.ipv4Addresses) {
            const std::optional<IpAddress> address = IpAddress::parse(text);
            if (!address || !address->isIpv4()) continue;
            sources.push_back({address->toString(), entry.index});
            // Only the first IPv4 address of each interface is used, so a computer on two networks
            // gets two sources, not one per address.
            break;
        }
    }
    return sources;
}

bool UdpMdnsSocket::open(const Source &source)
{
    auto *socket = new QUdpSocket(this);
    // Port 0 binds an ephemeral port, so responders answer to that port by unicast; a source that
    // cannot be bound is skipped, and start() goes on with the others.
    if (!socket->bind(QHostAddress(source.address), 0)) {
        delete socket;
        return false;
    }
    const std::optional<IpAddress> destination = IpAddress::parse(m_options.destination);
    if (destination && destination->isMulticast() && source.interfaceIndex > 0) {
        const QNetworkInterface interface =
            QNetworkInterface::interfaceFromIndex(source.interfaceIndex);
        if (interface.isValid()) socket->setMulticastInterface(interface);
    }
    // Multicast answers are only accepted from the local link, which is what a hop limit of 255
    // on our questions asks for.
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(255));
    // Loopback keeps our own multicast questions delivered to this computer too, so a responder
    // running locally hears them.
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readPending(socket); });
    const auto changed = [this, socket] {
        // Each sending error is reported too (an interface that went down); only a socket that
        // closed is lost, and the search is broken once none is left.
        if (!m_started || socket->state() == QAbstractSocket::BoundState) return;
        drop(socket);
        if (m_sockets.empty()) {
            stop();
            emit failed();
        }
    };
    connect(socket, &QAbstractSocket::stateChanged, this, changed);
    connect(socket, &QAbstractSocket::errorOccurred, this, changed);
    m_sockets.push_back(socket);
    return true;
}

void UdpMdnsSocket::drop(QUdpSocket *socket)
{
    std::erase(m_sockets, socket);
    // Disconnecting before close() keeps its stateChanged from reaching the handler in open().
    socket->disconnect(this);
    socket->close();
    // It may be in the middle of emitting a signal.
    socket->deleteLater();
}

bool UdpMdnsSocket::start()
{
    // A second start() keeps the sockets already open.
    if (m_started) return true;
    for (const Source &source : sources())
        open(source);
    // One socket is enough to count as started; sources that failed to open are not retried.
    m_started = !m_sockets.empty();
    return m_started;
}

void UdpMdnsSocket::stop()
{
    // Cleared first so that a readPending() loop whose slot called stop() ends instead of reading
    // on.
    m_started = false;
    for (auto &[id, lookup] : m_lookups)
        delete lookup.timer;
    m_lookups.clear();
    m_cache.clear();
    while (!m_sockets.empty())
        drop(m_sockets.back());
}

int UdpMdnsSocket::lookup(const QByteArrayList &name, quint16 type)
{
    // Ids keep counting even when not started; such an id has no Lookup, so it is never answered
    // and endLookup() ignores it.
    const int id = ++m_lastLookupId;
    if (!m_started) return id;
    Lookup &lookup = m_lookups[id];
    lookup.name = name;
    lookup.type = type;
    lookup.pause = m_options.requery;
    lookup.timer = new QTimer(this);
    lookup.timer->setSingleShot(true);
    lookup.timer->setTimerType(Qt::PreciseTimer);
    connect(lookup.timer, &QTimer::timeout, this, [this, id] { ask(id); });
    ask(id);
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // A copy, because a slot reached through hear() may call stop() and clear the cache
            // while it is walked; the lookup is found again for each record because that slot may
            // also end it.
            const auto cached = m_cache;
            for (const MdnsRecord &record : cached) {
                const auto found = m_lookups.find(id);
                if (found == m_lookups.end()) return;
                if (matches(record, found->second.name, found->second.type)) hear(id, record);
            }
        },
        Qt::QueuedConnection);
    return id;
}

void UdpMdnsSocket::endLookup(int lookupId)
{
    const auto found = m_lookups.find(lookupId);
    if (found == m_lookups.end()) return;
    delete found->second.timer;
    m_lookups.erase(found);
}

void UdpMdnsSocket::ask(int lookupId)
{
    const auto found = m_lookups.find(lookupId);
    if (found == m_lookups.end() || !m_started) return;
    Lookup &lookup = found->second;
    const QByteArray query = writeMdnsQuery(++m_lastQueryId, lookup.name, lookup.type, true);
    // When no query could be written nothing is sent, but the timer still runs, so the lookup
    // stays open.
    if (!query.isEmpty()) {
        const QHostAddress destination(m_options.destination);
        for (QUdpSocket *socket : m_sockets)
            socket->writeDatagram(query, destination, m_options.port);
    }
    lookup.timer->start(lookup.pause);
    // With requery at 1000 ms the pauses run 1000, 2000, 4000 and 8000 ms, then stay at 8000, the
    // cap of eight times requery.
    lookup.pause = std::min(lookup.pause * 2, m_options.requery * 8);
}

void UdpMdnsSocket::readPending(QUdpSocket *socket)
{
    while (m_started && socket->hasPendingDatagrams()) {
        // Asking for one byte more than the largest packet size lets a datagram that is too long
        // arrive longer than the limit rather than cut down to it.
        const QNetworkDatagram datagram = socket->receiveDatagram(maxMdnsPacketSize + 1);
        // Only datagrams sent from the mDNS port are taken; anything else reaching the ephemeral
        // port is dropped.
        if (datagram.senderPort() != int(m_options.port)) continue;
        const auto message = readMdnsMessage(datagram.data());
        if (!message || !message->response) continue;
        for (const MdnsRecord &record : message->records) {
            // A time to live of zero says goodbye: that record no longer holds.
            if (record.ttl == 0) continue;
            // Answers come again with every question; only the first of each is news. The
            // record's time to live is not part of what it says.
            MdnsRecord plain = record;
            plain.ttl = 0;
            if (std::find(m_cache.begin(), m_cache.end(), plain) == m_cache.end()) {
                m_cache.push_back(plain);
                // The deque drops its oldest record once it is over the cap, so the cache holds
                // the 512 most recent distinct records.
                if (m_cache.size() > maxCachedRecords) m_cache.pop_front();
            }
            // Ids are gathered first because hear() emits answered(), and a slot may end or open
            // lookups, which would invalidate iteration over m_lookups.
            std::vector<int> listeners;
            for (const auto &[id, lookup] : m_lookups) {
                if (matches(record, lookup.name, lookup.type)) listeners.push_back(id);
            }
            // Listeners get the record with its time to live zeroed, the same form as the cache,
            // so a replayed answer and a live one compare equal in heard.
            for (int id : listeners)
                hear(id, plain);
        }
    }
}

void UdpMdnsSocket::hear(int lookupId, const MdnsRecord &record)
{
    const auto found = m_lookups.find(lookupId);
    if (found == m_lookups.end()) return;
    Lookup &lookup = found->second;
    // A record already heard, or any record past the cap, is dropped without notice.
    if (lookup.heard.contains(record) || lookup.heard.size() >= maxHeardPerLookup) return;
    lookup.heard.append(record);
    emit answered(lookupId, record);
}

} // namespace vp
