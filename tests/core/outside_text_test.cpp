/*
 * Checks the helpers for text received from outside. withoutInvisibleControls drops characters
 * that draw nothing while keeping joiners and line feeds, and turns a tab into a space.
 * cutWithEllipsis shortens text to a length counted in UTF-16 units with the ellipsis included,
 * and never splits a surrogate pair. shownFromOutside uses both on huge input, judging only the
 * part it looks at from the beginning.
 */
#include "utils/outside_text.h"

#include <gtest/gtest.h>

using namespace vp;

TEST(OutsideText, DropsTheCharactersThatDrawNothing)
{
    struct Case
    {
        QString received;
        QString shown;
    };
    // A line feed stays, while the carriage return, the bell and the line separator U+2028 are
    // dropped, and a tab becomes one space.
    const Case cases[] = {
        {QStringLiteral("Facture\u202Egpj.exe"), QStringLiteral("Facturegpj.exe")},
        {QStringLiteral("\u2066Marie\u2069 \u200BMartin\uFEFF"), QStringLiteral("Marie Martin")},
        {QStringLiteral("a\u200Eb\u200Fc\u061Cd"), QStringLiteral("abcd")},
        {QStringLiteral("Ligne 1\nLigne 2\r\x07"), QStringLiteral("Ligne 1\nLigne 2")},
        {QStringLiteral("a\tb"), QStringLiteral("a b")},
        {QStringLiteral("a\u2028b"), QStringLiteral("ab")},
        // Joiners stay: an emoji family and a Persian word need them.
        {QStringLiteral("👩\u200D👧 می\u200Cخواهم"), QStringLiteral("👩\u200D👧 می\u200Cخواهم")},
        // Tag characters (outside the basic plane) are format characters too.
        {QString::fromUcs4(U"drapeau\U000E0067\U000E0062"), QStringLiteral("drapeau")},
        {QStringLiteral("Étoile ✓ 🌟"), QStringLiteral("Étoile ✓ 🌟")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(withoutInvisibleControls(c.received), c.shown) << c.received.toStdString();
    }
}

TEST(OutsideText, CutsAtABlankWithAnEllipsis)
{
    struct Case
    {
        QString text;
        qsizetype maxLength;
        QString shown;
    };
    // The ellipsis counts toward maxLength: at 11, "Marie Martin" keeps ten characters plus "…". A
    // blank right at the cut is dropped instead of being shown before the ellipsis, and a hyphen
    // does not count as a blank.
    const Case cases[] = {
        {QStringLiteral("Marie Martin"), 12, QStringLiteral("Marie Martin")},
        {QStringLiteral("Marie Martin"), 11, QStringLiteral("Marie Mart…")},
        {QStringLiteral("Le bureau des passeports ouvre"), 26,
         QStringLiteral("Le bureau des passeports…")},
        {QStringLiteral("Marie Martin-Dupont"), 18, QStringLiteral("Marie Martin-Dupo…")},
        {QStringLiteral("abcdefghij"), 5, QStringLiteral("abcd…")},
        {QStringLiteral("abc"), 1, QStringLiteral("…")},
        {QStringLiteral("abc"), 0, QString()},
        // A pair of surrogates is kept whole or left out whole.
        {QStringLiteral("ab🌟cd"), 4, QStringLiteral("ab…")},
    };
    for (const Case &c : cases) {
        const QString shown = cutWithEllipsis(c.text, c.maxLength);
        EXPECT_EQ(shown, c.shown) << c.text.toStdString() << " " << c.maxLength;
        // Whatever the case, the result is never longer than maxLength, and a negative maxLength
        // counts as zero.
        EXPECT_LE(shown.size(), std::max<qsizetype>(c.maxLength, 0));
    }
}

TEST(OutsideText, AHugeTextIsShownFromItsBeginning)
{
    // Forty zero-width spaces followed by "abc", more than the ten characters asked of
    // shownFromOutside below.
    const QString controls = QString(40, QChar(0x200B)) + QStringLiteral("abc");
    struct Case
    {
        QString received;
        QString shown;
    };
    // With a maximum of 10, a million "x" gives nine "x" and an ellipsis, while five zero-width
    // spaces before "abc" are short enough to be looked at whole and leave "abc".
    const Case cases[] = {
        {QString(1'000'000, u'x'), QString(9, u'x') + u'…'},
        // The part looked at is all controls: what follows is said to go on.
        {controls + QString(1'000'000, u'y'), QStringLiteral("…")},
        {QString(5, QChar(0x200B)) + QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownFromOutside(c.received, 10).toStdString(), c.shown.toStdString());
}
