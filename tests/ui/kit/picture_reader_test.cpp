// The one picture reader: large pictures decoded on its worker once per size, small ones at
// once, and pictures declaring more than a screen needs refused from their header alone.
#include "support/png_checksum.h"
#include "ui/kit/picture_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

QString saved(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A small PNG whose header declares `declared`, its checksum mended so decoders believe it.
QByteArray pngDeclaring(QSize declared)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Signature (8), length (4), "IHDR" (4), width, height, ..., checksum after 13 bytes.
    qToBigEndian<quint32>(quint32(declared.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(declared.height()), png.data() + 20);
    qToBigEndian<quint32>(test::crc32(QByteArrayView(png).sliced(12, 17)), png.data() + 29);
    return png;
}

} // namespace

TEST(PictureReader, DecodesLargePicturesOnItsWorkerOncePerSize)
{
    QTemporaryDir dir;
    const QString large = saved(dir, u"large.png"_s, {1200, 900});
    const QString small = saved(dir, u"small.png"_s, {40, 30});
    PictureReader reader(8 * 1024 * 1024, PictureReader::Decoding::worker);
    QSignalSpy ready(&reader, &PictureReader::ready);

    EXPECT_EQ(reader.picture(large, {100, 100}, PictureShape::square), std::nullopt);
    EXPECT_EQ(reader.picture(large, {100, 100}, PictureShape::square), std::nullopt);
    ASSERT_TRUE(ready.wait());
    EXPECT_EQ(ready.takeFirst().at(0).toString(), large);
    EXPECT_EQ(reader.picture(large, {100, 100}, PictureShape::square)->size(), QSize(100, 100));
    EXPECT_EQ(reader.decodeCount(), 1);

    // Another size is another decode; the fit decides the size read.
    EXPECT_EQ(reader.picture(large, {100, 100}, PictureShape::inside), std::nullopt);
    ASSERT_TRUE(ready.wait());
    ready.clear();
    EXPECT_EQ(reader.picture(large, {100, 100}, PictureShape::inside)->size(), QSize(100, 75));
    EXPECT_EQ(reader.decodeCount(), 2);

    // A picture that decodes within a frame comes at once; a missing one is simply nothing.
    const std::optional<QImage> quick = reader.picture(small, {20, 20}, PictureShape::cover);
    ASSERT_TRUE(quick.has_value());
    EXPECT_EQ(quick->size(), QSize(26, 20));
    const std::optional<QImage> missing =
        reader.picture(dir.filePath(u"gone.png"_s), {20, 20}, PictureShape::cover);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->isNull());
    EXPECT_EQ(ready.count(), 0);
}

TEST(PictureReader, APrefetchedPictureComesFromTheWorkerEvenWhenSmall)
{
    QTemporaryDir dir;
    const QString small = saved(dir, u"small.png"_s, {40, 30});
    const QString gone = dir.filePath(u"gone.png"_s);
    PictureReader reader(1024 * 1024, PictureReader::Decoding::worker);
    QSignalSpy ready(&reader, &PictureReader::ready);
    for (const QString &path : {small, gone})
        reader.prefetch(path, {20, 20}, PictureShape::square);
    // Nothing is read here meanwhile, not even whether the file is there.
    EXPECT_EQ(reader.picture(small, {20, 20}, PictureShape::square), std::nullopt);
    EXPECT_EQ(reader.picture(gone, {20, 20}, PictureShape::square), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 2; }, 5000));
    EXPECT_EQ(reader.picture(small, {20, 20}, PictureShape::square)->size(), QSize(20, 20));
    EXPECT_TRUE(reader.picture(gone, {20, 20}, PictureShape::square)->isNull());
    EXPECT_EQ(reader.decodeCount(), 1);
    // Asked again once there (a list scrolled back), it is not read again.
    reader.prefetch(small, {20, 20}, PictureShape::square);
    const std::optional<QImage> again = reader.picture(small, {20, 20}, PictureShape::square);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->size(), QSize(20, 20));
    reader.waitForWorker();
    QCoreApplication::sendPostedEvents(&reader, QEvent::MetaCall);
    EXPECT_EQ(reader.decodeCount(), 1);

    // What comes in after the cache was cleared is not kept.
    reader.prefetch(small, {10, 10}, PictureShape::square);
    reader.waitForWorker();
    reader.clear();
    QCoreApplication::sendPostedEvents(&reader, QEvent::MetaCall);
    EXPECT_EQ(reader.decodeCount(), 1);
}

TEST(PictureReader, AFileReplacedUnderItsNameIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = saved(dir, u"photo.png"_s, {40, 30});
    PictureReader reader(1024 * 1024, PictureReader::Decoding::worker);
    EXPECT_EQ(reader.picture(path, {20, 20}, PictureShape::cover)->size(), QSize(26, 20));
    saved(dir, u"photo.png"_s, {20, 40});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(reader.picture(path, {20, 20}, PictureShape::cover)->size(), QSize(20, 40));
    EXPECT_EQ(reader.decodeCount(), 2);
}

TEST(PictureReader, RefusesFromTheHeaderPicturesBeyondWhatAScreenNeeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hostile.png"_s);
    const auto write = [&](QSize declared) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pngDeclaring(declared));
    };
    const struct
    {
        QSize declared;
        bool refused;
    } cases[] = {
        {{60000, 60000}, true}, {{20001, 100}, true},   {{100, 20001}, true},
        {{11000, 11000}, true}, {{20000, 6000}, false}, {{4000, 3000}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.declared.width() << " x " << c.declared.height());
        write(c.declared);
        EXPECT_EQ(pictureSizeRefusal(path).has_value(), c.refused);
        if (c.refused) {
            // Nothing decoded, on any thread: the reader hands the placeholder's null image.
            PictureReader reader(1024 * 1024, PictureReader::Decoding::worker);
            const std::optional<QImage> shown =
                reader.picture(path, {64, 64}, PictureShape::square);
            EXPECT_TRUE(!shown || shown->isNull());
            EXPECT_TRUE(PictureReader::decode(path, {64, 64}, PictureShape::cover).isNull());
        }
    }
    write({60000, 60000});
    EXPECT_EQ(pictureSizeRefusal(path),
              u"Image trop grande (60000 × 60000 pixels) : un écran n'a besoin que d'une image "
              "de 20 000 pixels de côté et 120 mégapixels au plus. Choisissez une image plus "
              "petite."_s);
}
