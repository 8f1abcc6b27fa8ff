#pragma once

#include "platform/printer_socket.h"

#include <memory>

class QTcpSocket;

namespace vp {

// The printer connection on a TCP socket.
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
    // Null until the first open.
    std::unique_ptr<QTcpSocket> m_socket;
};

} // namespace vp
