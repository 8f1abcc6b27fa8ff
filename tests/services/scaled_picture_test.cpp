// Pictures read at the size they are shown: fit and cover bounds, never enlarged, the stored
// orientation applied before the bounds are met, and the files or bounds that give nothing.
#include "services/storage/scaled_picture.h"

#include "support/halves_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <utility>

using namespace vp;

namespace {

using Size = std::pair<int, int>;

// Turns an image's size into a pair, so EXPECT_EQ can compare it with a case's expected width and
// height and print both when they differ.
Size sizeOf(const QImage &image)
{
    return {image.width(), image.height()};
}

using test::halves;
using test::isRed;
using test::jpegTurnedClockwise;

// Gives each test its own temporary folder. Files written through write or save disappear with the
// fixture, so short names such as "a.jpg" never clash between tests.
class ScaledPictureTest : public ::testing::Test
{
  protected:
    // Writes the bytes exactly as given, for files that must be broken or must carry a stored
    // orientation. A failed open is recorded by EXPECT_TRUE, and the path is still returned.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Encodes the image in the format chosen by the file name's suffix, so the ".jpg" and ".png"
    // cases go through different decoders.
    QString save(const QString &name, const QImage &image)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ScaledPictureTest, MeetsTheBoundsWithoutEnlarging)
{
    struct Case
    {
        const char *name;
        const char *file;
        QSize stored;
        QSize bounds;
        PictureFit fit;
        Size expected;
    };
    // Each expected size is the stored size times one scale. For inside the scale is the smaller
    // bound-to-side ratio, for cover the larger, and it is never above one. 1600 × 1200 in 100 ×
    // 100: inside takes 1/16 and gives 100 × 75, while cover takes 1/12 and gives 133.3, expected
    // as 133 × 100. 600 × 1200 in 200 × 90: inside takes 0.075 and gives 45 × 90, while cover
    // takes 1/3 and gives 200 × 400. 400 × 50 covering 100 × 100 would need a scale of 2, so it
    // stays at one.
    const Case cases[] = {
        {"landscape JPEG inside a square",
         "a.jpg",
         {1600, 1200},
         {100, 100},
         PictureFit::inside,
         {100, 75}},
        {"landscape JPEG covering a square",
         "b.jpg",
         {1600, 1200},
         {100, 100},
         PictureFit::cover,
         {133, 100}},
        {"portrait PNG inside a wide box",
         "c.png",
         {600, 1200},
         {200, 90},
         PictureFit::inside,
         {45, 90}},
        {"portrait PNG covering a wide box",
         "d.png",
         {600, 1200},
         {200, 90},
         PictureFit::cover,
         {200, 400}},
        {"smaller than the bounds, inside",
         "e.png",
         {40, 30},
         {100, 100},
         PictureFit::inside,
         {40, 30}},
        {"smaller than the bounds, cover",
         "f.jpg",
         {40, 30},
         {100, 100},
         PictureFit::cover,
         {40, 30}},
        // Covering needs the whole height already: nothing is gained by reducing.
        {"one side already short of the cover",
         "g.png",
         {400, 50},
         {100, 100},
         PictureFit::cover,
         {400, 50}},
        {"portrait without EXIF stays portrait",
         "h.jpg",
         {300, 600},
         {100, 100},
         PictureFit::inside,
         {50, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves its own file, so no case reads another's picture.
        const QString path = save(QString::fromLatin1(c.file), halves(c.stored));
        const QImage image = scaledPicture(path, c.bounds, c.fit);
        EXPECT_EQ(sizeOf(image), c.expected);
        // The size is checked first with EXPECT, so a wrong size is still reported. The null check
        // then stops the case before any pixel is read from an empty image.
        ASSERT_FALSE(image.isNull());
        // A pixel an eighth in from the left must be red and one seven eighths in must not be,
        // which shows the picture was neither mirrored nor turned while scaled.
        EXPECT_TRUE(isRed(image.pixel(image.width() / 8, image.height() / 2)));
        EXPECT_FALSE(isRed(image.pixel(image.width() * 7 / 8, image.height() / 2)));
    }
}

// A coat of arms drawn with a palette: green on its left half, white on its right, one bit a
// pixel or one byte. However it is reduced, it comes back in colours, the green solid.
TEST_F(ScaledPictureTest, APaletteComesBackInItsColours)
{
    const QRgb green = qRgb(0, 128, 0);
    // Builds the picture with a two-entry colour table. Index 1 (white) fills it, then index 0
    // (green) is set over the left half, so each row is green up to width / 2 and white after.
    const auto coatOfArms = [green](QSize size, QImage::Format format) {
        QImage image(size, format);
        image.setColorTable({green, qRgb(255, 255, 255)});
        image.fill(1);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixel(x, y, 0);
        return image;
    };
    struct Case
    {
        const char *name;
        QImage::Format format;
        QSize stored;
        QSize bounds;
        Size expected;
    };
    // 1200 × 900 inside 40 × 40 scales by the smaller of 1/30 and 1/22.5, which is 1/30, giving 40
    // × 30. A 30 × 30 picture is already within its bounds and keeps its size.
    const Case cases[] = {
        {"1 bit, reduced by the decoder", QImage::Format_Mono, {64, 64}, {20, 20}, {20, 20}},
        {"1 bit, to half its size", QImage::Format_Mono, {64, 64}, {32, 32}, {32, 32}},
        {"1 bit, far larger than its place", QImage::Format_Mono, {1200, 900}, {40, 40}, {40, 30}},
        {"1 bit, within its place", QImage::Format_Mono, {30, 30}, {100, 100}, {30, 30}},
        {"8 bits, reduced", QImage::Format_Indexed8, {64, 64}, {20, 20}, {20, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one file name. save overwrites it, so each case reads only the picture
        // it just made.
        const QString path = save(QStringLiteral("arms.png"), coatOfArms(c.stored, c.format));
        const QImage image = scaledPicture(path, c.bounds, PictureFit::inside);
        ASSERT_EQ(sizeOf(image), c.expected);
        // A depth of 32 or more shows the result was scaled as full colour. The loops below then
        // require exact green on the left quarter and exact white on the right quarter, with no
        // blended colour.
        EXPECT_GE(image.depth(), 32) << "scaled again as colours, never as a palette";
        // Only the outer quarters are checked, since pixels near the middle edge may be blended by
        // the reduction.
        const int quarter = image.width() / 4;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < quarter; ++x) {
                ASSERT_EQ(image.pixel(x, y), green) << x << ", " << y;
                ASSERT_EQ(image.pixel(image.width() - 1 - x, y), qRgb(255, 255, 255))
                    << x << ", " << y;
            }
        }
    }
}

TEST_F(ScaledPictureTest, BoundsMeetThePictureAsShownNotAsStored)
{
    // Stored 400 × 200, shown 200 × 400 with its left half on top.
    const QString path =
        write(QStringLiteral("turned.jpg"), jpegTurnedClockwise(halves({400, 200})));
    struct Case
    {
        const char *name;
        QSize bounds;
        PictureFit fit;
        Size expected;
    };
    // The bounds meet the shown 200 × 400. Inside 100 × 100 scales by 1/4 to 50 × 100, and cover
    // 100 × 100 by 1/2 to 100 × 200. Inside 300 × 60 scales by 0.15 to 30 × 60, and cover 150 × 30
    // by 0.75 to 150 × 300. 1000 × 1000 would enlarge the picture, so the shown size is kept.
    const Case cases[] = {
        {"inside a square", {100, 100}, PictureFit::inside, {50, 100}},
        {"covering a square", {100, 100}, PictureFit::cover, {100, 200}},
        {"inside a wide box", {300, 60}, PictureFit::inside, {30, 60}},
        {"covering a wide box", {150, 30}, PictureFit::cover, {150, 300}},
        {"larger than the picture", {1000, 1000}, PictureFit::inside, {200, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = scaledPicture(path, c.bounds, c.fit);
        EXPECT_EQ(sizeOf(image), c.expected);
        ASSERT_FALSE(image.isNull());
        // Red near the top and not near the bottom shows the turn was applied, bringing the stored
        // left half to the top.
        EXPECT_TRUE(isRed(image.pixel(image.width() / 2, image.height() / 8)));
        EXPECT_FALSE(isRed(image.pixel(image.width() / 2, image.height() * 7 / 8)));
    }
}

TEST_F(ScaledPictureTest, ReadsAPhotoTooLargeToDecodeWhole)
{
    // The decoder refuses a whole picture above its memory limit (128 MiB, about 33 megapixels);
    // the limit is lowered here so that a small file stands for such a photo.
    const int limit = QImageReader::allocationLimit();
    // QImageReader counts this limit in megabytes. A limit of 1 refuses the whole 1200 × 900
    // picture, which needs about 4.3 MB at four bytes a pixel.
    QImageReader::setAllocationLimit(1);
    const QString path = save(QStringLiteral("large.jpg"), halves({1200, 900}));
    QImageReader whole(path);
    EXPECT_TRUE(whole.read().isNull());

    // Cover 56 × 56 scales by 56/900, so 1200 × 900 becomes 74.7 × 56, expected as 74 × 56.
    // Getting any image shows the reduced picture was read within the lowered limit.
    const QImage image = scaledPicture(path, {56, 56}, PictureFit::cover);
    // Restored right after the call and before any check, so later tests decode at the usual
    // limit.
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(sizeOf(image), Size(74, 56));
}

TEST_F(ScaledPictureTest, GivesANullImageForWhatCannotBeShown)
{
    const QString picture = save(QStringLiteral("ok.png"), halves({80, 60}));
    struct Case
    {
        const char *name;
        QString path;
        QSize bounds;
    };
    // Every case must give a null image for both fits. The cases cover unreadable sources, an
    // empty path, and bounds with a zero or negative side even on a readable picture.
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("absent.jpg")), {100, 100}},
        {"not a picture",
         write(QStringLiteral("text.jpg"), "ceci n'est pas une image"),
         {100, 100}},
        {"truncated JPEG",
         write(QStringLiteral("cut.jpg"), jpegTurnedClockwise(halves({400, 200})).left(40)),
         {100, 100}},
        {"empty path", QString(), {100, 100}},
        {"zero width", picture, {0, 100}},
        {"zero height", picture, {100, 0}},
        {"negative bounds", picture, {-1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const PictureFit fit : {PictureFit::inside, PictureFit::cover})
            EXPECT_TRUE(scaledPicture(c.path, c.bounds, fit).isNull());
    }
}

} // namespace
