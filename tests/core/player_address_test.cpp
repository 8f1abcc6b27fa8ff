// Addresses and ports of players: what may be typed or read from a pairing code, and how a
// stored address is read when a request is made.
#include "support/qstring_printers.h"
#include "utils/player_address.h"

#include <gtest/gtest.h>

#include <optional>

namespace vp {
namespace {

struct AddressCase
{
    const char *text;
    bool acceptedAtEntry;
    // The host a request to it goes to, when it may be contacted.
    std::optional<const char *> requestedHost;
};

TEST(PlayerAddress, EntryRefusesWhatRequestsStillReadAsDecimal)
{
    const AddressCase cases[] = {
        {"192.168.1.42", true, "192.168.1.42"},
        {"0.0.0.0", true, "0.0.0.0"},
        {"255.255.255.255", true, "255.255.255.255"},
        {"salle-1.local", true, "salle-1.local"},
        {"salle-1.local.", true, "salle-1.local."},
        {"Salle", true, "Salle"},
        // Zero-padded parts: many readers take them for octal ("010" is 8) and reach another
        // host. Refused when typed or read from a code; a stored one is read as decimal.
        {"127.0.0.010", false, "127.0.0.10"},
        {"192.168.001.042", false, "192.168.1.42"},
        {"00.0.0.1", false, "0.0.0.1"},
        {"010.0.0.1", false, "10.0.0.1"},
        {"256.1.1.1", false, std::nullopt},
        {"1.2.3.0256", false, std::nullopt},
        {"192.168.1", false, std::nullopt},
        {"1.2.3.4.5", false, std::nullopt},
        {"1.2.3.4\n", false, std::nullopt},
        {" 1.2.3.4", false, std::nullopt},
        {"+1.2.3.4", false, std::nullopt},
        {"1.2.3.4:80", false, std::nullopt},
        {"http://x", false, std::nullopt},
        {"a b", false, std::nullopt},
        {"-host", false, std::nullopt},
        {"écran", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isPlayerAddress(text), c.acceptedAtEntry);
        EXPECT_EQ(requestHost(text), c.requestedHost
                                         ? std::optional(QString::fromUtf8(*c.requestedHost))
                                         : std::nullopt);
    }
    // The typed address must be an IPv4 one, checked the same way.
    EXPECT_TRUE(isIpv4Address(QStringLiteral("127.0.0.10")));
    EXPECT_FALSE(isIpv4Address(QStringLiteral("127.0.0.010")));
    EXPECT_FALSE(isIpv4Address(QStringLiteral("salle.local")));
}

TEST(PlayerAddress, SameHostComparesPartsAsNumbersAndNamesWithoutCase)
{
    EXPECT_TRUE(isSameHost(QStringLiteral("127.0.0.010"), QStringLiteral("127.0.0.10")));
    EXPECT_TRUE(isSameHost(QStringLiteral("Salle.local."), QStringLiteral("salle.local")));
    EXPECT_FALSE(isSameHost(QStringLiteral("127.0.0.010"), QStringLiteral("127.0.0.8")));
    EXPECT_FALSE(isSameHost(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.10")));
}

// The one reader of a port written as text, for typed ports and pairing codes alike (they once
// had readers of their own that disagreed on length and signs).
TEST(PlayerAddress, PortsWrittenAsText)
{
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"8090", 8090},
        {" 8090 ", 8090},
        {"+8090", 8090},
        {"08090", 8090},
        {"000000000000000000008090", 8090},
        {"1", 1},
        {"65535", 65535},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"-8090", std::nullopt},
        {"-0", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"80a", std::nullopt},
        {"80 90", std::nullopt},
        {"8090.0", std::nullopt},
        {"0x1f90", std::nullopt},
        {"+", std::nullopt},
        {"++8090", std::nullopt},
        {"٨٠٩٠", std::nullopt}, // digits, but not ASCII ones
        {"", std::nullopt},
    };
    for (const auto &[text, port] : cases) {
        EXPECT_EQ(readPlayerPort(QString::fromUtf8(text)), port) << text;
    }
}

} // namespace
} // namespace vp
