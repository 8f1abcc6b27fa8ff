#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace vp::test {

// A loopback port where nobody listens: a connection there is refused at once, as by a player
// that is switched off. (The port was free a moment ago; nothing in a test run takes it back.)
inline quint16 closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    return server.serverPort();
}

} // namespace vp::test
