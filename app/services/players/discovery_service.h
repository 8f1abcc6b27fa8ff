#pragma once

#include "models/players/discovered_device.h"

#include <QByteArrayList>
#include <QMap>
#include <QObject>
#include <QString>

#include <qcoro/qcoroasyncgenerator.h>

#include <chrono>
#include <functional>
#include <memory>

namespace vp {

class MdnsSocket;

// Finds the players that announce themselves by DNS-SD on the local network.
class DiscoveryService
{
  public:
    struct Options
    {
        // Makes the multicast DNS socket of one search (required).
        std::function<std::unique_ptr<MdnsSocket>()> makeSocket;
        // The search ends when no new player instance was heard for this long.
        std::chrono::milliseconds browseIdle{6000};
        // Each step of resolving one instance ends this long after its last answer.
        std::chrono::milliseconds resolveIdle{2000};
    };

    // Throws std::invalid_argument when `makeSocket` is missing.
    explicit DiscoveryService(Options options);

    // Each player reached at each of its addresses, once. The search starts when the stream is
    // first read and ends by itself; it never fails (a socket that cannot be used gives an empty
    // stream). A consumer that stops reading stops the search at the next player. When
    // `listener` is given, its destruction also ends the search at once, so a consumer that is
    // waiting for the next player sees the end of the stream.
    QCoro::AsyncGenerator<DiscoveredDevice> discover(QObject *listener = nullptr) const;

    // The name to propose for a player from the name of its DNS-SD instance.
    static QString instanceName(const QString &instance);
    // Key=value facts of a TXT record, read string by string.
    static QMap<QString, QString> parseTxt(const QByteArrayList &strings);

  private:
    Options m_options;
};

} // namespace vp
