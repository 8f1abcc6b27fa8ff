// A person's photo on its way into the media folder: scaled down and written as a JPEG when it
// is larger than the portrait needs, left to be copied as it is otherwise.
#include "services/storage/portrait_picture.h"

#include "support/await_task.h"
#include "support/file_contents.h"
#include "support/halves_picture.h"
#include "support/temp_documents_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <optional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::awaitTask;
using test::halves;
using test::isRed;

class PortraitPictureTest : public ::testing::Test
{
  protected:
    test::TempDocumentsFolder documents;
    MediaStore media{documents};
    QTemporaryDir sources;

    // A picture file of the sources: `image` in the format its name says, or raw `bytes`.
    QString saved(const QString &name, const QImage &image) const
    {
        EXPECT_TRUE(image.save(sources.filePath(name)));
        return sources.filePath(name);
    }
    QString saved(const QString &name, const QByteArray &bytes) const
    {
        test::writeFile(sources.filePath(name), bytes);
        return sources.filePath(name);
    }
};

TEST_F(PortraitPictureTest, OnlyAPictureLargerThanThePortraitIsWrittenScaledDown)
{
    struct Case
    {
        const char *name;
        QString source;
        // None when the picture is left to be copied as it is.
        std::optional<QSize> written;
        // Where the red half of `halves()` shows: left, or on top once the picture is turned.
        bool redOnTop = false;
    };
    const Case cases[] = {
        {"a picture that fits", saved(QStringLiteral("fits.png"), halves({800, 600})),
         std::nullopt},
        {"a broken file", saved(QStringLiteral("broken.jpg"), "pas une image"), std::nullopt},
        {"a missing file", sources.filePath(QStringLiteral("absente.png")), std::nullopt},
        {"a huge picture", saved(QStringLiteral("huge.png"), halves({4000, 3000})),
         QSize(800, 600)},
        {"a tall JPEG", saved(QStringLiteral("tall.jpg"), halves({1000, 3000})), QSize(266, 800)},
        {"one pixel too wide", saved(QStringLiteral("wide.png"), halves({801, 10})), QSize(800, 9)},
        {"a JPEG its EXIF turns upright",
         saved(QStringLiteral("turned.jpg"), test::jpegTurnedClockwise(halves({1600, 800}))),
         QSize(400, 800), true},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString baseName = QStringLiteral("person_%1").arg(++round);
        const QString target = media.folderPath() + QLatin1Char('/') + baseName + u".jpg"_s;
        const std::optional<QString> path =
            awaitTask(PortraitPicture::storeShrunk(media, c.source, baseName));
        if (!c.written) {
            EXPECT_EQ(path, std::nullopt);
            EXPECT_FALSE(QFileInfo::exists(target));
            continue;
        }
        ASSERT_EQ(path, target);
        QImageReader reader(*path);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), *c.written);
        const QPoint red = c.redOnTop ? QPoint(image.width() / 2, image.height() / 8)
                                      : QPoint(image.width() / 8, image.height() / 2);
        const QPoint blue = c.redOnTop ? QPoint(image.width() / 2, image.height() * 7 / 8)
                                       : QPoint(image.width() * 7 / 8, image.height() / 2);
        EXPECT_TRUE(isRed(image.pixel(red)));
        EXPECT_FALSE(isRed(image.pixel(blue)));
    }
}

// A media folder that cannot be made is said in French, and only once there is a JPEG to write.
TEST_F(PortraitPictureTest, AFolderThatCannotBeMadeFailsInFrench)
{
    test::writeFile(media.folderPath(), "pas un dossier");
    const QString fits = saved(QStringLiteral("fits.png"), halves({40, 30}));
    EXPECT_EQ(awaitTask(PortraitPicture::storeShrunk(media, fits, QStringLiteral("p"))),
              std::nullopt);
    const QString huge = saved(QStringLiteral("huge.png"), halves({1600, 1200}));
    try {
        awaitTask(PortraitPicture::storeShrunk(media, huge, QStringLiteral("p")));
        FAIL() << "wrote into a file";
    } catch (const MediaStoreError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Impossible de créer le dossier des médias « %1 ».")
                      .arg(QDir::toNativeSeparators(media.folderPath())));
    }
}

} // namespace
} // namespace vp
