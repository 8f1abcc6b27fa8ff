#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace vp::fuzz {

// Listens on 127.0.0.1 on the same port for every input of a run. A fresh port for each input
// runs out within a minute: each closed exchange keeps its port in TIME_WAIT, and tens of
// thousands of inputs use up the ephemeral range, after which neither listening nor connecting
// works. Qt's server reuses an address whose old connections are in TIME_WAIT.
inline bool listenOnRunPort(QTcpServer &server)
{
    static quint16 port = 0;
    if (port != 0 && server.listen(QHostAddress::LocalHost, port)) return true;
    if (!server.listen(QHostAddress::LocalHost, 0)) return false;
    port = server.serverPort();
    return true;
}

} // namespace vp::fuzz
