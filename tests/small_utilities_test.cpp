/*
 * Checks four small helpers against fixed cases: writing and reading colour hex text, French short
 * and long dates, no-break spaces in French text, and deleting a widget after a delay.
 */
#include "ui/kit/dispose_later.h"
#include "utils/color_hex.h"
#include "utils/french_dates.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vp;

// Alpha is dropped on write, so the half-transparent white gives #FFFFFF. A colour built in HSV is
// written as its RGB value: hue 0 at full saturation and value gives #FF0000.
TEST(ColorHex, WritesRgbInUpperCaseAndDropsAlpha)
{
    EXPECT_EQ(colorToHex(QColor(255, 0, 0)), QStringLiteral("#FF0000"));
    EXPECT_EQ(colorToHex(QColor(10, 11, 12)), QStringLiteral("#0A0B0C"));
    EXPECT_EQ(colorToHex(QColor(255, 255, 255, 128)), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(colorToHex(QColor::fromHsvF(0.0, 1.0, 1.0)), QStringLiteral("#FF0000"));
}

// Each case is read with the fallback (1, 2, 3), so a refused text shows up as that colour. A
// missing text and an empty text are both refused.
TEST(ColorHex, ReadsOnlyTheTextsItShould)
{
    const QColor fallback(1, 2, 3);
    struct Case
    {
        std::optional<QString> text;
        QColor expected;
    };
    // Eight digits put alpha first, so #801A2B3C gives alpha 0x80 over 1A2B3C. Surrounding spaces
    // and a missing hash are accepted. Three-digit forms, words, seven digits, characters that are
    // not hex digits, 0x or sign prefixes, inner spaces and a doubled hash all fall back.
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
        // Comparing rgba() makes a difference in alpha fail the case too, not only a difference in
        // red, green or blue.
        EXPECT_EQ(colorFromHex(c.text, fallback).rgba(), c.expected.rgba());
    }
    // With no fallback given, a refused text gives opaque black.
    EXPECT_EQ(colorFromHex(QStringLiteral("bad")), QColor(0, 0, 0));
}

TEST(FrenchDates, ShortDayMonth)
{
    EXPECT_EQ(frenchShortDayMonth(14, 7), QStringLiteral("14 juil."));
    EXPECT_EQ(frenchShortDayMonth(1, 2), QStringLiteral("1 févr."));
    EXPECT_EQ(frenchShortDayMonth(31, 12), QStringLiteral("31 déc."));
    // A month outside 1 to 12 is written as plain day/month numbers, as 3/13 and 1/0 show, instead
    // of failing.
    EXPECT_EQ(frenchShortDayMonth(3, 13), QStringLiteral("3/13"));
    EXPECT_EQ(frenchShortDayMonth(1, 0), QStringLiteral("1/0"));
}

TEST(FrenchDates, LongDate)
{
    // The weekday is capitalised and the first of a month is written 1er; other days stay plain
    // numbers, as 15 mai and 17 août show.
    EXPECT_EQ(frenchLongDate(QDate(2024, 1, 1)), QStringLiteral("Lundi 1er janvier"));
    EXPECT_EQ(frenchLongDate(QDate(2024, 5, 15)), QStringLiteral("Mercredi 15 mai"));
    EXPECT_EQ(frenchLongDate(QDate(2024, 9, 1)), QStringLiteral("Dimanche 1er septembre"));
    EXPECT_EQ(frenchLongDate(QDate(2024, 8, 17)), QStringLiteral("Samedi 17 août"));
}

// No-break spaces go between a number and the unit or word after it, on both sides of ×, and
// inside guillemets; an empty text stays empty.
TEST(FrenchSpaces, KeepsTogetherWhatMustNotBreakAndNothingElse)
{
    // "~" stands for the no-break space in the expected texts.
    const struct
    {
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
        // The no-break space is replaced with ~ so that a failing trace can be read. A lone
        // guillemet between spaces is left as it is, and with a doubled space only the space
        // touching the guillemet changes.
        EXPECT_EQ(withNonBreakingSpaces(c.text).replace(QChar(kNoBreakSpace), u'~'), c.shown);
    }
}

// The object must outlive the events already queued and a timer due 50 ms before its delay, and
// then be destroyed within five seconds.
TEST(DisposeLater, ReleasesAfterItsDelayNotBefore)
{
    using namespace std::chrono_literals;
    QPointer<QLineEdit> edit = new QLineEdit;
    QSignalSpy released(edit.data(), &QObject::destroyed);
    // Timers fire in the order of their deadlines: one due before the delay still sees the
    // object, however late the machine runs them.
    QTimer before;
    before.setSingleShot(true);
    bool aliveBefore = false;
    QObject::connect(&before, &QTimer::timeout, [&] { aliveBefore = !edit.isNull(); });
    before.start(100ms);
    // disposeLater is called after the 100 ms timer has started, so that timer's deadline is the
    // earlier of the two.
    disposeLater(edit, 150ms);
    // Everything already queued runs, deferred deletions included: the object stays.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit.isNull());
    // wait() runs the event loop until destroyed is emitted, for at most 5000 ms.
    ASSERT_TRUE(released.wait(5000));
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(aliveBefore);
}
