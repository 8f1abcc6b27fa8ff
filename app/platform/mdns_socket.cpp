#include "platform/mdns_socket.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QVariant>

#include <algorithm>

namespace vp {
namespace {

constexpr std::size_t maxCachedRecords = 512;
constexpr int maxHeardPerLookup = 256;

bool matches(const MdnsRecord &record, const QByteArrayList &name, quint16 type)
{
    return record.type == type && sameDnsName(record.name, name);
}

} // namespace

UdpMdnsSocket::UdpMdnsSocket(Options options, QObject *parent)
    : MdnsSocket(parent), m_options(std::move(options))
{
    m_lastQueryId = static_cast<quint16>(QRandomGenerator::global()->generate());
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpMdnsSocket::readPending);
    connect(&m_socket, &QUdpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Each sending error is reported too; only a socket that closed is broken.
        if (m_started && m_socket.state() != QAbstractSocket::BoundState) {
            stop();
            emit failed();
        }
    });
}

UdpMdnsSocket::~UdpMdnsSocket()
{
    stop();
}

bool UdpMdnsSocket::start()
{
    if (m_started) return true;
    const QHostAddress local = m_options.destination.isLoopback()
                                   ? QHostAddress(QHostAddress::LocalHost)
                                   : QHostAddress(QHostAddress::AnyIPv4);
    if (!m_socket.bind(local, 0)) return false;
    // Multicast answers are only accepted from the local link, which is what a hop limit of
    // 255 on our questions asks for.
    m_socket.setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(255));
    m_socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
    m_started = true;
    return true;
}

void UdpMdnsSocket::stop()
{
    m_started = false;
    for (auto &[id, lookup] : m_lookups)
        delete lookup.timer;
    m_lookups.clear();
    m_cache.clear();
    m_socket.close();
}

int UdpMdnsSocket::lookup(const QByteArrayList &name, quint16 type)
{
    const int id = ++m_lastLookupId;
    if (!m_started) return id;
    Lookup &lookup = m_lookups[id];
    lookup.name = name;
    lookup.type = type;
    lookup.pause = m_options.requery;
    lookup.timer = new QTimer(this);
    lookup.timer->setSingleShot(true);
    connect(lookup.timer, &QTimer::timeout, this, [this, id] { ask(id); });
    ask(id);
    QMetaObject::invokeMethod(
        this,
        [this, id] {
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
    if (!query.isEmpty()) m_socket.writeDatagram(query, m_options.destination, m_options.port);
    lookup.timer->start(lookup.pause);
    lookup.pause = std::min(lookup.pause * 2, m_options.requery * 8);
}

void UdpMdnsSocket::readPending()
{
    while (m_started && m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(maxMdnsPacketSize + 1);
        if (datagram.senderPort() != m_options.port) continue;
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
                if (m_cache.size() > maxCachedRecords) m_cache.pop_front();
            }
            std::vector<int> listeners;
            for (const auto &[id, lookup] : m_lookups) {
                if (matches(record, lookup.name, lookup.type)) listeners.push_back(id);
            }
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
    if (lookup.heard.contains(record) || lookup.heard.size() >= maxHeardPerLookup) return;
    lookup.heard.append(record);
    emit answered(lookupId, record);
}

} // namespace vp
