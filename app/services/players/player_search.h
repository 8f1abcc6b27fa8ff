#pragma once

#include "models/players/discovered_device.h"

#include <QList>

#include <qcoro/qcoroasyncgenerator.h>

#include <functional>

class QObject;

namespace vp {

class DiscoveryService;
class LocalNetworkScanner;

// How players are looked for on the network: those that announce themselves (DNS-SD) first
// and, only when none did, every host of the local networks asked in turn, which is slow. Each
// player is given once.
class PlayerSearch
{
  public:
    // A stream of players heard one way; ends at once when `listener` is destroyed.
    using Source = std::function<QCoro::AsyncGenerator<DiscoveredDevice>(QObject *listener)>;

    PlayerSearch(Source announced, Source scanned);
    PlayerSearch(const DiscoveryService &discovery, const LocalNetworkScanner &scanner);

    // Each player found, once, as it comes. `onDeepScan` is called when the slow scan starts.
    // The search ends by itself; the destruction of `listener` ends it at once, and then
    // `onDeepScan` is not called any more.
    QCoro::AsyncGenerator<DiscoveredDevice> run(QObject *listener,
                                                std::function<void()> onDeepScan = {}) const;

    // Whether `device` is one of `found`: the same id; for a player without id, which may be
    // any of several such players, the same address and port as another one without id. The
    // first address heard for a player stays the one shown.
    static bool isKnown(const QList<DiscoveredDevice> &found, const DiscoveredDevice &device);

  private:
    Source m_announced;
    Source m_scanned;
};

} // namespace vp
