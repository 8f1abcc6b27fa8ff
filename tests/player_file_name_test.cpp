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

} // namespace
} // namespace vp
