#pragma once

#include "platform/printer_socket.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace vp {

// Sends one print job to a network printer on a connection of its own.
class NetworkPrinter
{
  public:
    struct Options
    {
        // A new connection for each job; required.
        std::function<std::unique_ptr<PrinterSocket>()> makeSocket;
        // A printer that takes no bytes for this long is not printing.
        std::chrono::milliseconds flushLimit{std::chrono::seconds(10)};
        // Some printers never close their side: once this has passed with no error, the job is
        // done all the same.
        std::chrono::milliseconds closeLimit{std::chrono::seconds(2)};
    };

    explicit NetworkPrinter(Options options);

    // Connects, writes `bytes` in one write, waits for the printer to take them and closes;
    // completes with true only when it took them all and no error came while closing. The
    // connection is gone when it completes.
    QCoro::Task<bool> send(QString host, quint16 port, QByteArray bytes) const;

  private:
    Options m_options;
};

} // namespace vp
