// The test ticket's bytes, written out by hand from the printer's command set.
#include "models/queue/test_ticket.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(TestTicketTest, TheExactBytesInOrder)
{
    const QByteArray expected =
        QByteArray("\x1B\x40\x1C\x2E\x1B\x74\x10\x1B\x61\x01\x1B\x45\x01\x1D\x21\x11", 16) +
        "Vitrel Pannex" + QByteArray("\x0A\x1D\x21\x00\x1B\x45\x00", 7) +
        "Ticket d\x27"
        "essai : imprimante r\xE9seau OK\n"
        "Accents : \xE9 \xE8 \xE0 \xE7 \xF9 \xEA\n\n\n\n" +
        QByteArray("\x1D\x56\x42\x00", 4);
    EXPECT_EQ(expected.size(), 103);
    EXPECT_EQ(TestTicket::bytes().toHex(' '), expected.toHex(' '));
}

} // namespace
} // namespace vp
