/*
 * Checks sizeLabel's French size labels and baseName's splitting of file paths.
 */
#include "utils/file_labels.h"

#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

TEST(FileLabels, SizesReadInKibibytesUpThenMebibytesWithACommaFromATenth)
{
    // Up to 104857 bytes the size is rounded up to whole Ko of 1024 bytes, so 1025 bytes gives 2
    // Ko. From 104858 bytes, about a tenth of a Mo, it is written in Mo of 1048576 bytes to one
    // decimal with a comma: 9961472 bytes gives 9,5 Mo and 8388609 bytes stays 8,0 Mo.
    const std::pair<qint64, QString> cases[] = {
        {0, u"0 Ko"_s},           {1, u"1 Ko"_s},           {1024, u"1 Ko"_s},
        {1025, u"2 Ko"_s},        {50'000, u"49 Ko"_s},     {104'857, u"103 Ko"_s},
        {104'858, u"0,1 Mo"_s},   {2'097'152, u"2,0 Mo"_s}, {8'388'608, u"8,0 Mo"_s},
        {8'388'609, u"8,0 Mo"_s}, {9'961'472, u"9,5 Mo"_s}, {1'073'741'824, u"1024,0 Mo"_s},
    };
    for (const auto &[bytes, label] : cases)
        EXPECT_EQ(sizeLabel(bytes), label) << bytes;
}

TEST(FileLabels, BaseNameIsTheLastComponentWhicheverSeparator)
{
    const std::pair<QString, QString> cases[] = {
        {u"/home/jean/scan.pdf"_s, u"scan.pdf"_s},
        {uR"(C:\Users\jean\Mes documents\arrêté.PDF)"_s, u"arrêté.PDF"_s},
        {uR"(D:\mixte/dossier\photo.jpg)"_s, u"photo.jpg"_s},
        {u"seul.png"_s, u"seul.png"_s},
        {u"/dossier/"_s, u""_s},
        {u""_s, u""_s},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(baseName(path), name) << path.toStdString();
}

} // namespace
} // namespace vp
