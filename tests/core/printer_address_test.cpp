// The printer address as typed: what connects where, and what is refused before any connection.
#include "models/queue/printer_address.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

namespace vp {

// Found by GoogleTest beside the type it prints.
void PrintTo(const PrinterAddress &address, std::ostream *out)
{
    *out << address.host.toStdString() << " port " << address.port;
}

namespace {

using namespace Qt::StringLiterals;

TEST(PrinterAddressTest, HostAndPortOrNothing)
{
    const std::pair<QString, std::optional<PrinterAddress>> cases[] = {
        {u"192.168.1.50"_s, PrinterAddress{u"192.168.1.50"_s, 9100}},
        {u"  192.168.1.50  "_s, PrinterAddress{u"192.168.1.50"_s, 9100}},
        {u"192.168.1.50:9101"_s, PrinterAddress{u"192.168.1.50"_s, 9101}},
        {u"imprimante.local:9101"_s, PrinterAddress{u"imprimante.local"_s, 9101}},
        {u"h:1"_s, PrinterAddress{u"h"_s, 1}},
        {u"h:65535"_s, PrinterAddress{u"h"_s, 65535}},
        {u":9100"_s, std::nullopt},
        {u"h:0"_s, std::nullopt},
        {u"h:65536"_s, std::nullopt},
        {u"h:abc"_s, std::nullopt},
        {u"h:"_s, std::nullopt},
        {u"a b"_s, std::nullopt},
        {u"http://h"_s, std::nullopt},
        {u"h/x"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        // IPv6: the colons of the address are no port.
        {u"fe80::1"_s, PrinterAddress{u"fe80::1"_s, 9100}},
        {u"::1"_s, PrinterAddress{u"::1"_s, 9100}},
        {u"[fe80::1]:9101"_s, PrinterAddress{u"fe80::1"_s, 9101}},
        {u"[fe80::1]"_s, PrinterAddress{u"fe80::1"_s, 9100}},
        {u"[fe80::1]:0"_s, std::nullopt},
        {u"[fe80::1]x"_s, std::nullopt},
        // Dotted addresses are decimal whatever their zeros; numbers that only a resolver would
        // make an address of are refused.
        {u"192.168.1.050"_s, PrinterAddress{u"192.168.1.50"_s, 9100}},
        {u"127.0.0.010:9101"_s, PrinterAddress{u"127.0.0.10"_s, 9101}},
        {u"192.168.1"_s, std::nullopt},
        {u"3232235826"_s, std::nullopt},
        {u"0x7f.0.0.1:9100"_s, std::nullopt},
        {u"192.168.1.256"_s, std::nullopt},
        {u"imprimante-2.local."_s, PrinterAddress{u"imprimante-2.local."_s, 9100}},
        // Not an IPv6 address: the last colon gives the port, which is not one.
        {u"fe80:::1:x"_s, std::nullopt},
    };
    for (const auto &[typed, expected] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(PrinterAddress::parse(typed), expected);
    }
}

} // namespace
} // namespace vp
