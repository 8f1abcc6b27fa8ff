/*
 * Finds players in two stages through a coroutine generator: the announced source is read to its
 * end first, and the scanned source runs only when the first stage produced nothing. Each device
 * is checked by isKnown against the list of devices already given, so a player heard twice is
 * given once. The listener is held as a QPointer and checked before each stage begins. The
 * constructor that takes the discovery service and the scanner wraps them as Source callables, so
 * tests can pass plain functions instead.
 */
#include "services/players/player_search.h"

#include "services/players/discovery_service.h"
#include "services/players/local_network_scanner.h"

#include <QPointer>

namespace vp {

namespace {

// The sources are taken by value, so the coroutine frame owns its copies and does not depend on
// the PlayerSearch that started it.
QCoro::AsyncGenerator<DiscoveredDevice> search(PlayerSearch::Source announced,
                                               PlayerSearch::Source scanned,
                                               QPointer<QObject> listener, bool watchListener,
                                               std::function<void()> onDeepScan)
{
    QList<DiscoveredDevice> found;
    for (const PlayerSearch::Source *source : {&announced, &scanned}) {
        // watchListener tells "no listener given" (null from the start, so the search runs to its
        // end) from "listener destroyed", since a QPointer reads as null in both cases.
        if (watchListener && !listener) co_return;
        if (source == &scanned) {
            // A player that announces itself is enough: the slow scan is kept for networks
            // where none does.
            if (!found.isEmpty()) co_return;
            if (onDeepScan) onDeepScan();
        }
        // The raw pointer may be null when no listener was given; the source receives it as it is.
        auto stream = (*source)(listener.data());
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            // Example: DNS-SD announces id "A" twice, and the second copy is dropped here.
            if (!PlayerSearch::isKnown(found, *it)) {
                found.append(*it);
                // Apart from the co_yield: temporaries inside a co_yield expression are not
                // reliably handled by every compiler.
                DiscoveredDevice device = *it;
                co_yield device;
            }
            co_await ++it;
        }
    }
}

} // namespace

PlayerSearch::PlayerSearch(Source announced, Source scanned)
    : m_announced(std::move(announced)), m_scanned(std::move(scanned))
{}

PlayerSearch::PlayerSearch(const DiscoveryService &discovery, const LocalNetworkScanner &scanner)
    : PlayerSearch([discovery](QObject *listener) { return discovery.discover(listener); },
                   [scanner](QObject *listener) { return scanner.scan(listener); })
{}

QCoro::AsyncGenerator<DiscoveredDevice> PlayerSearch::run(QObject *listener,
                                                          std::function<void()> onDeepScan) const
{
    // Whether a listener was given is recorded once, here, before the QPointer can turn null.
    return search(m_announced, m_scanned, QPointer<QObject>(listener), listener != nullptr,
                  std::move(onDeepScan));
}

bool PlayerSearch::isKnown(const QList<DiscoveredDevice> &found, const DiscoveredDevice &device)
{
    return std::any_of(found.begin(), found.end(), [&](const DiscoveredDevice &known) {
        return device.id.isEmpty()
                   ? known.id.isEmpty() && known.host == device.host && known.port == device.port
                   : known.id == device.id;
    });
}

} // namespace vp
