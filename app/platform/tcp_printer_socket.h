#pragma once

#include "platform/printer_socket.h"

#include <memory>

class QIODevice;

namespace vp {

// The printer connection on a TCP socket of the network module.
class TcpPrinterSocket final : public PrinterSocket
{
  public:
    TcpPrinterSocket();
    ~TcpPrinterSocket() override;

    QCoro::Task<bool> open(QString host, quint16 port) override;
    bool write(const QByteArray &bytes) override;
    QCoro::Task<bool> flush(std::chrono::milliseconds limit) override;
    QCoro::Task<> close(std::chrono::milliseconds limit) override;

  private:
    // Null when the network module cannot be loaded, and until the first open.
    std::unique_ptr<QIODevice> m_socket;
};

} // namespace vp
