#pragma once

#include <QByteArray>

namespace vp {

// The ticket sent to a network printer to check that it answers and prints French accents:
// ESC/POS commands around a heading and two lines in the printer's Windows-1252 table.
struct TestTicket
{
    // The whole ticket, to be sent in one write: centred from the start (never switched back),
    // cut partially at the end.
    static QByteArray bytes();
};

} // namespace vp
