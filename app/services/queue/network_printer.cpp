#include "services/queue/network_printer.h"

#include "utils/player_address.h"

#include <stdexcept>

namespace vp {

NetworkPrinter::NetworkPrinter(Options options) : m_options(std::move(options))
{
    if (!m_options.makeSocket) throw std::invalid_argument("NetworkPrinter: no socket maker");
}

QCoro::Task<bool> NetworkPrinter::send(QString host, quint16 port, QByteArray bytes) const
{
    // Copied: the printer may go before the job ends.
    const Options options = m_options;
    const std::unique_ptr<PrinterSocket> socket = options.makeSocket();
    // The system's resolver would read "192.168.1.050" as octal and print elsewhere.
    if (!co_await socket->open(decimalIpv4(host).value_or(host), port)) co_return false;
    if (!socket->write(bytes)) co_return false;
    if (!co_await socket->flush(options.flushLimit)) co_return false;
    // The bytes may all be taken and the connection reset a moment later: only a close without
    // error says the printer kept them.
    co_return co_await socket->close(options.closeLimit);
}

} // namespace vp
