#include "utils/player_file_name.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// The one check of a file name sent to a player, for uploaded media and module files alike
// (each once had its own, and the upload's let "." and C1 control characters through).
TEST(PlayerFileName, OnlyPlainFileNamesGoToAPlayer)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("media_1.png"), true},
        {QStringLiteral("Affiche été 2025.jpg"), true},
        {QStringLiteral(".hidden"), true},
        {QStringLiteral("a.b.c"), true},
        {QStringLiteral("😀.png"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../x.png"), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral("a/b.png"), false},
        {QStringLiteral("a\\b.png"), false},
        {QStringLiteral("a\"b.png"), false},
        {QStringLiteral("a'b.png"), false},
        {QStringLiteral("a\r\nX: y.png"), false},
        {QStringLiteral("tab\t.png"), false},
        {QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral(".png"), false},
        {QStringLiteral("del\x7f.png"), false},
        {QStringLiteral("c1\u0085.png"), false}, // next line
        {QStringLiteral("c1\u009b.png"), false}, // control sequence introducer
    };
    for (const auto &[name, safe] : cases) {
        EXPECT_EQ(isSafePlayerFileName(name), safe) << name.toStdString();
    }
}

// A picked picture's name on a player keeps only a plain extension of its own file name: anything
// else would give a name refused at the next send, and every send of the programme would fail.
TEST(PlayerFileName, PickedPicturesKeepOnlyAPlainExtensionOfTheirFileName)
{
    struct Case
    {
        QString path;
        QString fallback;
        bool lowerCase;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("/media/brand_1.png"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("/media/brand_1.JPG"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.jpg")},
        {QStringLiteral("/media/person_1.JPG"), QStringLiteral(".jpg"), false,
         QStringLiteral("person_1.JPG")},
        {QStringLiteral("/media/brand_1.webp"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.webp")},
        {QStringLiteral("/media/brand_1.jp2"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.jp2")},
        {QStringLiteral("/media/brand_1"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("/media/x.y/brand_1"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("brand_1.gif"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.gif")},
        {QStringLiteral("/media/brand_1.jpeg2000"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("/media/person_1.heics"), QStringLiteral(".jpg"), false,
         QStringLiteral("person_1.jpg")},
        {QStringLiteral("/media/brand_1.a b"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("/media/brand_1.p\"g"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("/media/brand_1.\u00e9"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
        {QStringLiteral("/media/brand_1.p\u0085g"), QStringLiteral(".png"), true,
         QStringLiteral("brand_1.png")},
    };
    for (const Case &c : cases) {
        const QString name = playerFileNameOf(c.path, c.fallback, c.lowerCase);
        EXPECT_EQ(name, c.name) << c.path.toStdString();
        EXPECT_TRUE(isSafePlayerFileName(name)) << c.path.toStdString();
    }

    // From a base name and an extension read elsewhere.
    EXPECT_EQ(playerFileName(QStringLiteral("occupant_7"), QStringLiteral(".PNG"),
                             QStringLiteral(".png"), true),
              QStringLiteral("occupant_7.png"));
    EXPECT_EQ(playerFileName(QStringLiteral("occupant_7"), QStringLiteral(".tiff5"),
                             QStringLiteral(".png"), true),
              QStringLiteral("occupant_7.png"));
    EXPECT_EQ(playerFileName(QStringLiteral("occupant_7"), QString(), QStringLiteral(".png"), true),
              QStringLiteral("occupant_7.png"));
}

} // namespace
} // namespace vp
