/*
 * Unit tests for small helpers: hex colour writing and reading, strict IP literal parsing and
 * reading an address from a socket address, French dates and grouped integers, no-break spaces in
 * French text, and deleting a widget after a delay. Most tests are table-driven, and SCOPED_TRACE
 * names the input of any failing row. The French checks swap the special space characters for "_"
 * or "~" so the expected texts stay readable.
 */
#include "ui/kit/dispose_later.h"
#include "utils/color_hex.h"
#include "utils/french_dates.h"
#include "utils/french_number.h"
#include "utils/french_spaces.h"
#include "utils/ip_address.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <limits>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

using namespace vp;
using namespace Qt::StringLiterals;

TEST(ColorHex, WritesRgbInUpperCaseAndDropsAlpha)
{
    EXPECT_EQ(colorToHex(QColor(255, 0, 0)), QStringLiteral("#FF0000"));
    EXPECT_EQ(colorToHex(QColor(10, 11, 12)), QStringLiteral("#0A0B0C"));
    // Alpha is dropped on writing: 128 alpha still gives #FFFFFF.
    EXPECT_EQ(colorToHex(QColor(255, 255, 255, 128)), QStringLiteral("#FFFFFF"));
    // A colour built from HSV is written by its RGB value, so pure red gives #FF0000.
    EXPECT_EQ(colorToHex(QColor::fromHsvF(0.0, 1.0, 1.0)), QStringLiteral("#FF0000"));
}

TEST(ColorHex, ReadsOnlyTheTextsItShould)
{
    // Not black, so a row that wrongly falls back differs from colorFromHex's own default.
    const QColor fallback(1, 2, 3);
    struct Case
    {
        std::optional<QString> text;
        QColor expected;
    };
    // Accepted: six digits with or without "#", surrounding spaces, and eight digits read alpha
    // first (#801A2B3C gives alpha 0x80); "1A#2B3C" is also read. Refused: three or seven digits,
    // names, a non-hex digit, "0x" or "+" prefixes, an inner space, a doubled "#" and a non-ASCII
    // digit.
    const Case cases[] = {
        {QStringLiteral("#1A2B3C"), QColor(0x1a, 0x2b, 0x3c)},
        {QStringLiteral("1a2b3c"), QColor(0x1a, 0x2b, 0x3c)},
        {QStringLiteral("  #00ff00 "), QColor(0, 255, 0)},
        {QStringLiteral("#801A2B3C"), QColor(0x1a, 0x2b, 0x3c, 0x80)},
        {QStringLiteral("1A#2B3C"), QColor(0x1a, 0x2b, 0x3c)},
        {std::nullopt, fallback},
        {QString(), fallback},
        {QStringLiteral("#FFF"), fallback},
        {QStringLiteral("blue"), fallback},
        {QStringLiteral("#1A2B3C4"), fallback},
        {QStringLiteral("#1A2B3G4D"), fallback},
        {QStringLiteral("0x1A2B3C"), fallback},
        {QStringLiteral("+1A2B3C"), fallback},
        {QStringLiteral("#1A 2B3C"), fallback},
        {QStringLiteral("##1A2B3C"), fallback},
        {QStringLiteral("#1A2B3\u0663"), fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        // Compares rgba(), so a row that differs only in alpha still fails.
        EXPECT_EQ(colorFromHex(c.text, fallback).rgba(), c.expected.rgba());
    }
    // Without a fallback argument, unreadable text gives opaque black.
    EXPECT_EQ(colorFromHex(QStringLiteral("bad")), QColor(0, 0, 0));
}

// An IPv6 address that maps an IPv4 one is judged by that address, and only a strict literal is
// read: what a looser reader takes for 127.0.0.1 is no address at all.
TEST(IpAddress, ReadsStrictLiteralsAndJudgesMappedOnesByTheirIpv4Part)
{
    // `written` is the form toString() gives back; `value` is what toIpv4() returns, set for plain
    // IPv4 and for IPv4-mapped IPv6.
    struct Case
    {
        const char16_t *text;
        const char16_t *written;
        bool loopback;
        bool multicast;
        bool ipv4;
        std::optional<quint32> value;
    };
    const Case cases[] = {
        {u"127.0.0.1", u"127.0.0.1", true, false, true, 0x7F000001},
        {u"127.254.3.9", u"127.254.3.9", true, false, true, 0x7FFE0309},
        {u"224.0.0.251", u"224.0.0.251", false, true, true, 0xE00000FB},
        {u"192.168.1.10", u"192.168.1.10", false, false, true, 0xC0A8010A},
        {u"::1", u"::1", true, false, false, std::nullopt},
        {u"0:0:0:0:0:0:0:1", u"::1", true, false, false, std::nullopt},
        {u"ff02::FB", u"ff02::fb", false, true, false, std::nullopt},
        {u"2001:db8::1", u"2001:db8::1", false, false, false, std::nullopt},
        {u"::ffff:127.0.0.1", u"::ffff:127.0.0.1", true, false, false, 0x7F000001},
        {u"::FFFF:E000:FB", u"::ffff:224.0.0.251", false, true, false, 0xE00000FB},
        // Compatible, not mapped: an IPv6 address of its own.
        {u"::127.0.0.1", u"::127.0.0.1", false, false, false, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const std::optional<IpAddress> address = IpAddress::parse(text);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->toString(), QString::fromUtf16(c.written));
        EXPECT_EQ(address->isLoopback(), c.loopback);
        EXPECT_EQ(address->isMulticast(), c.multicast);
        EXPECT_EQ(address->isIpv4(), c.ipv4);
        EXPECT_EQ(address->toIpv4(), c.value);
    }
    // Parsing and the ipv4() factory build equal values from the same number.
    EXPECT_EQ(IpAddress::parse(u"127.0.0.1"), IpAddress::ipv4(0x7F000001));

    // Refused: an empty string, a host name, short forms, a bare integer, hex or octal parts, an
    // octet over 255, five parts, surrounding spaces, a zone id, brackets, two "::", non-ASCII
    // digits and text after an embedded NUL.
    const QString refused[] = {
        u""_s,           u"localhost"_s,    u"127.1"_s,
        u"2130706433"_s, u"0x7f.0.0.1"_s,   u"0177.0.0.1"_s,
        u"256.0.0.1"_s,  u"1.2.3.4.5"_s,    u" 127.0.0.1"_s,
        u"127.0.0.1 "_s, u"fe80::1%eth0"_s, u"[::1]"_s,
        u"::1::2"_s,     u"١٢٧.0.0.1"_s,    u"127.0.0.1"_s + QChar(u'\0') + u"x"_s,
    };
    for (const QString &text : refused) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(IpAddress::parse(text));
    }
}

TEST(IpAddress, ReadsTheAddressOfASocketAddress)
{
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(80);
    // Fields are in network byte order, and the port plays no part in the result.
    v4.sin_addr.s_addr = htonl(0x7F000002);
    EXPECT_EQ(IpAddress::fromSocketAddress(reinterpret_cast<const sockaddr *>(&v4)),
              IpAddress::ipv4(0x7F000002));

    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_addr.s6_addr[10] = 0xFF;
    v6.sin6_addr.s6_addr[11] = 0xFF;
    v6.sin6_addr.s6_addr[12] = 127;
    v6.sin6_addr.s6_addr[15] = 1;
    const std::optional<IpAddress> mapped =
        IpAddress::fromSocketAddress(reinterpret_cast<const sockaddr *>(&v6));
    EXPECT_EQ(mapped, IpAddress::parse(u"::ffff:127.0.0.1"));
    EXPECT_TRUE(mapped && mapped->isLoopback());

    sockaddr_un local{};
    // A family that is neither IPv4 nor IPv6 yields no address.
    local.sun_family = AF_UNIX;
    EXPECT_FALSE(IpAddress::fromSocketAddress(reinterpret_cast<const sockaddr *>(&local)));
}

TEST(FrenchDates, ShortDayMonth)
{
    EXPECT_EQ(frenchShortDayMonth(14, 7), QStringLiteral("14 juil."));
    EXPECT_EQ(frenchShortDayMonth(1, 2), QStringLiteral("1 févr."));
    EXPECT_EQ(frenchShortDayMonth(31, 12), QStringLiteral("31 déc."));
    // A month outside 1–12 is written as plain "day/month" numbers rather than a name.
    EXPECT_EQ(frenchShortDayMonth(3, 13), QStringLiteral("3/13"));
    EXPECT_EQ(frenchShortDayMonth(1, 0), QStringLiteral("1/0"));
}

TEST(FrenchDates, LongDate)
{
    // The first of a month is written "1er" and the weekday is capitalised; in 2024, 1 January was
    // a Monday.
    EXPECT_EQ(frenchLongDate(QDate(2024, 1, 1)), QStringLiteral("Lundi 1er janvier"));
    EXPECT_EQ(frenchLongDate(QDate(2024, 5, 15)), QStringLiteral("Mercredi 15 mai"));
    EXPECT_EQ(frenchLongDate(QDate(2024, 9, 1)), QStringLiteral("Dimanche 1er septembre"));
    EXPECT_EQ(frenchLongDate(QDate(2024, 8, 17)), QStringLiteral("Samedi 17 août"));
}

TEST(FrenchNumber, GroupsTheDigitsByThreeWithANarrowNoBreakSpace)
{
    // "_" stands for the narrow no-break space in the expected texts.
    const struct
    {
        qint64 value;
        QString shown;
    } cases[] = {
        {0, u"0"_s},
        {7, u"7"_s},
        {999, u"999"_s},
        {1000, u"1_000"_s},
        {10000, u"10_000"_s},
        {123456, u"123_456"_s},
        {1234567, u"1_234_567"_s},
        {-2500, u"-2_500"_s},
        {-999, u"-999"_s},
        {std::numeric_limits<qint64>::max(), u"9_223_372_036_854_775_807"_s},
        {std::numeric_limits<qint64>::min(), u"-9_223_372_036_854_775_808"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(frenchInteger(c.value).replace(QChar(kThousandsSeparator), u'_'), c.shown);
    }
    // The separator Qt's own French texts use, so that no two numbers of a screen differ.
    EXPECT_EQ(frenchInteger(1234567), QLocale(QLocale::French, QLocale::France).toString(1234567));
}

TEST(FrenchSpaces, KeepsTogetherWhatMustNotBreakAndNothingElse)
{
    // "~" stands for the no-break space in the expected texts.
    const struct
    {
        // Cases show the rule: a no-break space goes after a number that is followed by a word,
        // unit or % sign, on both sides of "×", and on the inner side of guillemets; only the
        // space touching a guillemet changes when spaces are doubled.
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("1920 × 1080"), QStringLiteral("1920~×~1080")},
        {QStringLiteral("(ex. 1080 × 3840)"), QStringLiteral("(ex. 1080~×~3840)")},
        {QStringLiteral("Il passera « Hors ligne » et ne recevra rien."),
         QStringLiteral("Il passera «~Hors ligne~» et ne recevra rien.")},
        {QStringLiteral("« X » est un écran rond."), QStringLiteral("«~X~» est un écran rond.")},
        {QStringLiteral("Toutes les 30 s"), QStringLiteral("Toutes les 30~s")},
        {QStringLiteral("4 Mo sur 12 Mo"), QStringLiteral("4~Mo sur 12~Mo")},
        {QStringLiteral("Ces 3 éléments, 50 %, 20 €, 21 °C"),
         QStringLiteral("Ces 3~éléments, 50~%, 20~€, 21~°C")},
        // Numbers followed by another number, a sign or nothing are left alone.
        {QStringLiteral("1 2, 2 + 2, 12 (douze), 7 "),
         QStringLiteral("1 2, 2 + 2, 12 (douze), 7 ")},
        {QStringLiteral("Sans chiffre ni signe : rien ne change ?"),
         QStringLiteral("Sans chiffre ni signe : rien ne change ?")},
        {QStringLiteral(" « "), QStringLiteral(" « ")},
        {QStringLiteral("«  double  »"), QStringLiteral("«~ double ~»")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(withNonBreakingSpaces(c.text).replace(QChar(kNoBreakSpace), u'~'), c.shown);
    }
}

TEST(DisposeLater, ReleasesAfterItsDelayNotBefore)
{
    using namespace std::chrono_literals;
    // QPointer turns null when the widget is deleted, so the test can check it was freed without
    // reading freed memory.
    QPointer<QLineEdit> edit = new QLineEdit;
    QSignalSpy released(edit.data(), &QObject::destroyed);
    // Timers fire in the order of their deadlines: one due before the delay still sees the
    // object, however late the machine runs them.
    QTimer before;
    before.setSingleShot(true);
    bool aliveBefore = false;
    QObject::connect(&before, &QTimer::timeout, [&] { aliveBefore = !edit.isNull(); });
    before.start(100ms);
    // Due at 150 ms, after the 100 ms check timer.
    disposeLater(edit, 150ms);
    // Everything already queued runs, deferred deletions included: the object stays.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit.isNull());
    // Waits up to 5 s for `destroyed`, well past the 150 ms delay.
    ASSERT_TRUE(released.wait(5000));
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(aliveBefore);
}
