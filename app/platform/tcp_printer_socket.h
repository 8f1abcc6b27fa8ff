#pragma once

#include "platform/printer_socket.h"

namespace vp {

// The printer connection on a TCP socket of its own, driven by the Qt event loop.
class TcpPrinterSocket final : public PrinterSocket
{
  public:
    TcpPrinterSocket();
    ~TcpPrinterSocket() override;
    TcpPrinterSocket(const TcpPrinterSocket &) = delete;
    TcpPrinterSocket &operator=(const TcpPrinterSocket &) = delete;

    QCoro::Task<bool> open(QString host, quint16 port) override;
    bool write(const QByteArray &bytes) override;
    QCoro::Task<bool> flush(std::chrono::milliseconds limit) override;
    QCoro::Task<bool> close(std::chrono::milliseconds limit) override;

  private:
    // Hands the system what it takes of m_pending now; false when the connection failed.
    bool sendPending();
    // Resets the connection, whatever it still holds.
    void drop();

    // The connected socket; -1 until the first open and once it is closed.
    int m_descriptor = -1;
    // Written bytes the system has not taken yet.
    QByteArray m_pending;
};

} // namespace vp
