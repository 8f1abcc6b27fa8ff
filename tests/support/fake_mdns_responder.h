#pragma once

// A multicast DNS responder on 127.0.0.1 for tests, answering our querier by unicast from its
// own port, with scripted records and delays; and the packet builder it writes its answers with.
//
//     FakeMdnsResponder responder;
//     responder.on(dnsName(u"_vitrelpan._tcp.local"), dnsType::Ptr, [](MdnsPacketBuilder &p) {
//         p.ptr(dnsName(u"_vitrelpan._tcp.local"), {"Hall", "_vitrelpan", "_tcp", "local"});
//     });

#include "utils/mdns_packet.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

#include <functional>

namespace vp::test {

// Writes a DNS message. Names are compressed against the names written before when
// `compress` is set, as responders do.
class MdnsPacketBuilder
{
  public:
    explicit MdnsPacketBuilder(quint16 id = 0, bool response = true, bool compress = true);

    MdnsPacketBuilder &question(const QByteArrayList &name, quint16 type);
    MdnsPacketBuilder &ptr(const QByteArrayList &name, const QByteArrayList &target,
                           quint32 ttl = 120);
    MdnsPacketBuilder &srv(const QByteArrayList &name, quint16 port, const QByteArrayList &target,
                           quint32 ttl = 120);
    MdnsPacketBuilder &txt(const QByteArrayList &name, const QByteArrayList &strings,
                           quint32 ttl = 120);
    MdnsPacketBuilder &a(const QByteArrayList &name, const QString &address, quint32 ttl = 120);
    // Any record; rdata is written as given.
    MdnsPacketBuilder &record(const QByteArrayList &name, quint16 type, quint16 rrClass,
                              quint32 ttl, const QByteArray &rdata);
    // Records written from now on go to the additional section.
    MdnsPacketBuilder &additional();

    QByteArray build() const;

  private:
    void writeName(QByteArray &out, qsizetype base, const QByteArrayList &name);
    MdnsPacketBuilder &recordWith(const QByteArrayList &name, quint16 type, quint32 ttl,
                                  const std::function<void(QByteArray &, qsizetype)> &data);

    quint16 m_id;
    bool m_response;
    bool m_compress;
    bool m_additional = false;
    int m_questions = 0;
    int m_answers = 0;
    int m_additionals = 0;
    QByteArray m_body;                    // everything after the 12-byte header
    QHash<QByteArray, qsizetype> m_names; // lower-case suffix -> offset in the packet
};

class FakeMdnsResponder : public QObject
{
    Q_OBJECT

  public:
    struct Question
    {
        QByteArrayList name;
        quint16 type = 0;
        bool unicastResponse = false;
        quint16 fromPort = 0;
        QHostAddress fromAddress;
    };

    explicit FakeMdnsResponder(QObject *parent = nullptr);

    quint16 port() const { return m_socket.localPort(); }

    // Each time (name, type) is asked, answers `delayMs` later with one packet holding what
    // `write` adds. Several scripts for one question each send their own packet. With `onlyTo`,
    // only questions from that address are answered (a player on one of the computer's networks).
    void on(const QByteArrayList &name, quint16 type,
            std::function<void(MdnsPacketBuilder &)> write, int delayMs = 0,
            QHostAddress onlyTo = {});
    // Sends raw bytes as the answer to (name, type).
    void onRaw(const QByteArrayList &name, quint16 type, QByteArray packet, int delayMs = 0);

    QList<Question> questions() const { return m_questions; }
    int questionCount(const QByteArrayList &name, quint16 type) const;

  private:
    struct Script
    {
        QByteArrayList name;
        quint16 type;
        std::function<QByteArray(quint16 id)> packet;
        int delayMs;
        QHostAddress onlyTo = {};
    };

    void readPending();

    QUdpSocket m_socket;
    QList<Script> m_scripts;
    QList<Question> m_questions;
};

} // namespace vp::test
