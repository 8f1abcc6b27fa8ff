#pragma once

#include "platform/network_interfaces.h"
#include "utils/mdns_packet.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class QUdpSocket;

namespace vp {

// Multicast DNS lookups on the local network. A lookup asks for the records of one name and
// type and hears each distinct answer once, until it is ended.
class MdnsSocket : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // False when the network cannot be used.
    virtual bool start() = 0;
    // Ends every lookup; nothing is heard afterwards.
    virtual void stop() = 0;
    // Opens a lookup and returns its number. Answers already known may be heard soon after,
    // never from inside this call.
    virtual int lookup(const QByteArrayList &name, quint16 type) = 0;
    virtual void endLookup(int lookupId) = 0;

  signals:
    void answered(int lookupId, const vp::MdnsRecord &record);
    // The socket broke; no answer will come any more.
    void failed();
};

// Our own querier on UDP sockets, so it needs no system service and lives beside one that
// already holds port 5353: it asks from an ephemeral port, and responders then answer it by
// unicast to that port (RFC 6762, section 6.7), with the QU bit set as well. A computer may sit
// on several networks (wired and wireless): each question leaves through every interface that
// is up, can multicast and is not loopback, from a socket bound to that interface's address,
// and the answers of all of them are heard together.
class UdpMdnsSocket final : public MdnsSocket
{
    Q_OBJECT

  public:
    struct Options
    {
        // Where questions go (an IPv4 address), and the port that answers must come from. Tests
        // point this at a responder on 127.0.0.1.
        QString destination = QStringLiteral("224.0.0.251");
        quint16 port = 5353;
        // Pause before a lookup's question is asked again; it doubles each time up to 8 times.
        std::chrono::milliseconds requery{1000};
        // The interfaces to ask through; by default the computer's own. Without it, a loopback
        // destination is asked from 127.0.0.1 alone.
        std::shared_ptr<const NetworkInterfaces> interfaces{};
    };

    explicit UdpMdnsSocket(Options options, QObject *parent = nullptr);
    explicit UdpMdnsSocket(QObject *parent = nullptr) : UdpMdnsSocket(Options{}, parent) {}
    ~UdpMdnsSocket() override;

    bool start() override;
    void stop() override;
    int lookup(const QByteArrayList &name, quint16 type) override;
    void endLookup(int lookupId) override;

  private:
    struct Lookup
    {
        QByteArrayList name;
        quint16 type = 0;
        QList<MdnsRecord> heard;
        std::chrono::milliseconds pause{};
        QTimer *timer = nullptr;
    };

    // Where questions leave from: an address to bind and the interface it belongs to (0: the
    // system's choice).
    struct Source
    {
        QString address;
        int interfaceIndex = 0;
    };

    std::vector<Source> sources() const;
    bool open(const Source &source);
    void drop(QUdpSocket *socket);
    void ask(int lookupId);
    void readPending(QUdpSocket *socket);
    void hear(int lookupId, const MdnsRecord &record);

    Options m_options;
    // One per source; owned by this object.
    std::vector<QUdpSocket *> m_sockets;
    bool m_started = false;
    int m_lastLookupId = 0;
    quint16 m_lastQueryId = 0;
    std::map<int, Lookup> m_lookups;
    // Recent answers, also those that came before anyone asked for them (responders add the
    // records of the instance to a PTR answer).
    std::deque<MdnsRecord> m_cache;
};

} // namespace vp
