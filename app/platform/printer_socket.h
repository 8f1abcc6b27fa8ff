#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <chrono>

namespace vp {

// One raw TCP connection to a network printer, for one job. Destroying it drops the connection
// at once, whatever is still pending.
class PrinterSocket
{
  public:
    virtual ~PrinterSocket() = default;

    // Completes with whether the connection is open. There is no limit of ours: the system's own
    // attempt decides how long an unreachable printer takes to fail.
    virtual QCoro::Task<bool> open(QString host, quint16 port) = 0;
    // Hands all the bytes over at once; false when the connection takes none.
    virtual bool write(const QByteArray &bytes) = 0;
    // Completes with true once the printer has taken every written byte, false when the
    // connection fails, the printer hangs up first or `limit` passes first.
    virtual QCoro::Task<bool> flush(std::chrono::milliseconds limit) = 0;
    // Ends the sending side and waits for the printer to close its own, up to `limit`: many
    // printers never do. Completes with false when the connection failed meanwhile (a reset, an
    // error), true otherwise; the connection is closed either way.
    virtual QCoro::Task<bool> close(std::chrono::milliseconds limit) = 0;
};

} // namespace vp
