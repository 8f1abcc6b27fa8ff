// The file of the publish sheet checked on disk before anything is sent: there or not, a file or
// not, and its size against the limit the service gave.
#include "services/accounts/publish_file.h"
#include "support/qstring_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

constexpr qint64 kMebibyte = 1048576;

TEST(PublishFile, aFileIsSentWhenItIsThereAndWithinTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString video = dir.filePath(u"clip.mp4"_s);
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(3 * kMebibyte));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.mp4"_s));

    const QString missing =
        u"Fichier introuvable sur cet appareil : rechoisissez-le dans le programme."_s;
    struct Case
    {
        QString path;
        qint64 limit;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {video, 0, std::nullopt},
        {video, 3 * kMebibyte, std::nullopt},
        {video, 2 * kMebibyte,
         u"Fichier trop lourd pour le site (3.0 Mo ; 2.0 Mo au plus) : choisissez un fichier plus "
         "léger."_s},
        {dir.filePath(u"gone.mp4"_s), 0, missing},
        {dir.filePath(u"folder.mp4"_s), 0, missing},
        {QString(), 0, missing},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PublishFile::refusal(c.path, c.limit), c.refusal) << c.path.toStdString();
    }
}

} // namespace
} // namespace vp
