// A print job on a network printer: the bytes a listener on this computer receives, and how a
// refused, reset or closed connection, a name that is not found and a printer that never takes the
// bytes end.
#include "models/queue/printer_address.h"
#include "models/queue/test_ticket.h"
#include "platform/tcp_printer_socket.h"
#include "services/queue/network_printer.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/eventually.h"
#include "support/fake_printer_socket.h"
#include "support/recording_printer.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <memory>

namespace vp {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

NetworkPrinter::Options tcp()
{
    return {.makeSocket = [] { return std::make_unique<TcpPrinterSocket>(); }};
}

TEST(NetworkPrinterTest, TheTicketArrivesWholeOnOneConnection)
{
    for (const QString &host : {u"127.0.0.1"_s, u"localhost"_s}) {
        SCOPED_TRACE(host.toStdString());
        test::RecordingPrinter printer;
        // The listener never closes: the job ends all the same once the close limit passes.
        EXPECT_TRUE(
            test::awaitTask(NetworkPrinter(tcp()).send(host, printer.port(), TestTicket::bytes())));
        ASSERT_EVENTUALLY_EQ(printer.received.size(), TestTicket::bytes().size(), 5000);
        EXPECT_EQ(printer.received, TestTicket::bytes());
        EXPECT_EQ(printer.connections, 1);
    }
}

// Leading zeros are decimal: the system's resolver would take "010" for octal 8 and reach
// 127.0.0.8 instead.
TEST(NetworkPrinterTest, ADottedAddressReachesTheHostItReadsAsDecimal)
{
    test::RecordingPrinter printer(QHostAddress(u"127.0.0.10"_s));
    const QString typed = u"127.0.0.010:"_s + QString::number(printer.port());
    const std::optional<PrinterAddress> address = PrinterAddress::parse(typed);
    ASSERT_TRUE(address.has_value());
    for (const QString &host : {address->host, u"127.0.0.010"_s}) {
        SCOPED_TRACE(host.toStdString());
        const qsizetype before = printer.received.size();
        EXPECT_TRUE(test::awaitTask(
            NetworkPrinter(tcp()).send(host, quint16(address->port), TestTicket::bytes())));
        ASSERT_EVENTUALLY_EQ(printer.received.size() - before, TestTicket::bytes().size(), 5000);
    }
    EXPECT_EQ(printer.connections, 2);
}

// A printer that hangs up at once may leave the whole ticket handed over on this side, and even
// acknowledged, before its reset comes: whichever comes first, no press passes for a success. One
// that reads everything gets each ticket whole, each a success.
TEST(NetworkPrinterTest, OnlyATicketTakenWholeAndClosedWithoutErrorIsSent)
{
    constexpr int kPresses = 50;
    for (const auto how :
         {test::HangingUpPrinter::HangsUp::reset, test::HangingUpPrinter::HangsUp::close}) {
        SCOPED_TRACE(how == test::HangingUpPrinter::HangsUp::reset ? "reset" : "close");
        test::HangingUpPrinter printer(how);
        int sent = 0;
        for (int press = 0; press < kPresses; ++press) {
            if (test::awaitTask(NetworkPrinter(tcp()).send(u"127.0.0.1"_s, printer.port(),
                                                           TestTicket::bytes())))
                ++sent;
        }
        EXPECT_EQ(sent, 0);
        EXPECT_EQ(printer.connections, kPresses);
    }

    test::RecordingPrinter printer;
    for (int press = 0; press < kPresses; ++press) {
        EXPECT_TRUE(test::awaitTask(
            NetworkPrinter(tcp()).send(u"127.0.0.1"_s, printer.port(), TestTicket::bytes())));
    }
    EXPECT_EQ(printer.received, TestTicket::bytes().repeated(kPresses));
    EXPECT_EQ(printer.connections, kPresses);
}

// Many printers never close their side: once the close limit has passed with no error, the ticket
// is sent. This one never even takes the connection; its system takes the bytes.
TEST(NetworkPrinterTest, APrinterThatNeverClosesItsSideGetsTheTicket)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    silent.pauseAccepting();
    NetworkPrinter::Options options = tcp();
    options.closeLimit = 100ms;
    EXPECT_TRUE(test::awaitTask(
        NetworkPrinter(options).send(u"127.0.0.1"_s, silent.serverPort(), TestTicket::bytes())));
}

TEST(NetworkPrinterTest, FailuresEndTheJobAndDropTheConnection)
{
    EXPECT_FALSE(test::awaitTask(
        NetworkPrinter(tcp()).send(u"127.0.0.1"_s, test::closedPort(), TestTicket::bytes())));
    // Taken and reset at once: an answer like a refusal, never a reason to connect again.
    test::HangingUpPrinter resetting(test::HangingUpPrinter::HangsUp::reset);
    EXPECT_FALSE(test::awaitTask(
        NetworkPrinter(tcp()).send(u"127.0.0.1"_s, resetting.port(), TestTicket::bytes())));
    EXPECT_EQ(resetting.connections, 1);

    for (const auto plays : {test::FakePrinterSocket::Plays::unknownHost,
                             test::FakePrinterSocket::Plays::neverTakes}) {
        auto log = std::make_shared<test::PrinterSocketLog>();
        const NetworkPrinter printer({
            .makeSocket = [log,
                           plays] { return std::make_unique<test::FakePrinterSocket>(plays, log); },
            .flushLimit = 50ms,
        });
        EXPECT_FALSE(test::awaitTask(printer.send(u"imprimante.local"_s, 9101, u"x"_s.toLatin1())));
        ASSERT_EQ(log->opened.size(), 1);
        EXPECT_EQ(log->opened.first(), std::make_pair(u"imprimante.local"_s, quint16(9101)));
        EXPECT_EQ(log->writes.size(), plays == test::FakePrinterSocket::Plays::neverTakes ? 1 : 0);
        EXPECT_EQ(log->closed, 0);
        EXPECT_EQ(log->destroyed, 1);
    }
}

} // namespace
} // namespace vp
