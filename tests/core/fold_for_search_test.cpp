/*
 * Checks foldForSearch against tables of inputs and expected outputs covering case, a fixed set of
 * accented letters and ligatures, apostrophes, hyphens and a list of blank characters; each row is
 * folded, compared, and its input is printed on failure.
 */
#include "utils/fold_for_search.h"

#include <gtest/gtest.h>

using namespace vp;

TEST(FoldForSearch, FoldsCaseAccentsAndSeparators)
{
    struct Case
    {
        QString text;
        QString folded;
    };
    // Apostrophes of both forms and hyphens act as separators, runs of them shrink to one space
    // and the ends are trimmed, so a text of separators alone folds to an empty string; œ and æ
    // each fold to one letter, so Cœur gives cour, while dots and underscores stay.
    const Case cases[] = {
        {QStringLiteral("Côte d'Ivoire"), QStringLiteral("cote d ivoire")},
        {QStringLiteral("Côte d’Ivoire"), QStringLiteral("cote d ivoire")},
        {QStringLiteral("CÔTE-D'IVOIRE"), QStringLiteral("cote d ivoire")},
        {QStringLiteral("ÉTATS-UNIS"), QStringLiteral("etats unis")},
        {QStringLiteral("Montréal"), QStringLiteral("montreal")},
        {QStringLiteral("àâäáãåçéèêëíìîïñóòôöõúùûüýÿœæ"),
         QStringLiteral("aaaaaaceeeeiiiinooooouuuuyyoa")},
        {QStringLiteral("ÀÂÄÁÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸŒÆ"),
         QStringLiteral("aaaaaaceeeeiiiinooooouuuuyyoa")},
        {QStringLiteral("Œuvre Cœur"), QStringLiteral("ouvre cour")},
        // Letters outside the list stay as they are, once lower-cased.
        {QStringLiteral("Ø ß č Ł"), QStringLiteral("ø ß č ł")},
        {QStringLiteral("  Saint -- Pierre''’  "), QStringLiteral("saint pierre")},
        {QStringLiteral(" '-’ \t"), QString()},
        {QString(), QString()},
        {QStringLiteral("a.b_c"), QStringLiteral("a.b_c")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(foldForSearch(c.text), c.folded) << c.text.toStdString();
    }
}

TEST(FoldForSearch, EveryBlankOfTheListSeparatesWords)
{
    QList<char16_t> blanks = {0x20,   0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0xA0,
                              0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    // Appends the eleven values 0x2000 to 0x200A inclusive, giving 25 blanks in all.
    for (char16_t c = 0x2000; c <= 0x200A; ++c) {
        blanks.append(c);
    }
    for (const char16_t blank : blanks) {
        const QString b(QChar{blank});
        // Each blank is placed at both ends and doubled in the middle, so one call checks that it
        // splits words, that two in a row give a single space, and that it is trimmed at the ends.
        EXPECT_EQ(foldForSearch(b + QStringLiteral("Le") + b + b + QStringLiteral("Cap") + b),
                  QStringLiteral("le cap"))
            << std::hex << int(blank);
    }
    // Neither the next-line control nor the zero-width space counts as a blank here.
    EXPECT_EQ(foldForSearch(QStringLiteral("a\u0085b\u200Bc")), QStringLiteral("a\u0085b\u200Bc"));
}
