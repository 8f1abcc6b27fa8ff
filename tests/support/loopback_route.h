#pragma once

#include "services/players/local_network_scanner.h"

#include <QHostAddress>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace vp::test {

using ScanRoute = std::function<LocalNetworkScanner::Endpoint(const QString &host, quint16 port)>;

// `route` with a guard: the networks that tests and benchmarks inject name private-range hosts,
// and every probe of one must land on this computer. An endpoint anywhere else stops the run
// before anything is sent to it.
inline ScanRoute loopbackOnly(ScanRoute route)
{
    return [route = std::move(route)](const QString &host, quint16 port) {
        LocalNetworkScanner::Endpoint to = route(host, port);
        if (to.host != QLatin1String("localhost") && !QHostAddress(to.host).isLoopback()) {
            std::fprintf(stderr, "the scan's probe of %s would leave this computer for %s\n",
                         qPrintable(host), qPrintable(to.host));
            std::abort();
        }
        return to;
    };
}

} // namespace vp::test
