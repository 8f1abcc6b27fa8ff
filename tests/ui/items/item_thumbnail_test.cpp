// Thumbnails of programme items: a few drawn and checked at chosen pixels, the picture cache and
// the clock's time text.
#include "models/clock_text.h"
#include "support/item_builders.h"
#include "support/qstring_printers.h"
#include "ui/items/item_thumbnail.h"
#include "ui/kit/thumbnail_cache.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cmath>
using namespace vp;
using namespace Qt::StringLiterals;
using vp::test::itemOfKind;
using vp::test::moduleWith;

namespace {

// fromRgba keeps the top byte as alpha, so 0x1F000000 is a faint translucent black and 0xFF… is
// opaque.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A fixed instant in UTC, so clock thumbnails and clock text do not depend on when or where the
// test runs.
const QDateTime kNow(QDate(2026, 5, 10), QTime(9, 5), QTimeZone::utc());

// Channels within `tolerance` (antialiasing and gradient rounding).
bool near(QRgb pixel, const QColor &expected, int tolerance = 3)
{
    // Every channel is compared, alpha included, so a pixel of the right colour but
    // semi-transparent still fails.
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance &&
           std::abs(qAlpha(pixel) - expected.alpha()) <= tolerance;
}

// Pictures go to a temporary directory that is removed with the fixture. Each test has its own
// cache, so decodeCount only counts that test's decodes.
class ThumbnailPictures : public ::testing::Test
{
  protected:
    // Writes a solid-colour picture. EXPECT rather than ASSERT lets the test go on and fail on the
    // pixels if the save fails.
    QString picture(const char *name, const QColor &color, QSize size = QSize(200, 120))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QImage draw(const PlaylistItem &item, bool round = false)
    {
        // Draws at 64 px with the fixed time and the fixture's cache. Converting to ARGB32 makes
        // pixel() return straight, not premultiplied, alpha.
        return ItemThumbnail::render(item, 64, round, kNow, m_cache)
            .convertToFormat(QImage::Format_ARGB32);
    }

    QTemporaryDir m_dir;
    ThumbnailCache m_cache;
};

} // namespace

TEST(ItemThumbnail, LuminanceFollowsTheWcagDefinition)
{
    EXPECT_DOUBLE_EQ(ItemThumbnail::relativeLuminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(ItemThumbnail::relativeLuminance(Qt::black), 0.0);
    // Relative luminance per WCAG: white is 1 and black 0. The light violet gives about 0.815 and
    // the dark blue about 0.101.
    EXPECT_NEAR(ItemThumbnail::relativeLuminance(rgb(0xFFEDE7F6)), 0.815, 0.005);
    EXPECT_NEAR(ItemThumbnail::relativeLuminance(rgb(0xFF2C5D8A)), 0.101, 0.005);
}

TEST_F(ThumbnailPictures, PictureIsCutToACircleOnlyInARoundProgramme)
{
    const PlaylistItem image = itemOfKind(PlaylistItemType::image, [this](auto &i) {
        i.localFilePath = picture("red.png", Qt::red);
    });
    // In a 64 px circle centred at (32, 32), (6, 6) lies about 36.8 px from the centre, outside
    // radius 32. (32, 1) sits just inside at the top.
    const QImage round = draw(image, true);
    EXPECT_EQ(qAlpha(round.pixel(6, 6)), 0); // outside the circle
    EXPECT_TRUE(near(round.pixel(32, 32), Qt::red));
    EXPECT_TRUE(near(round.pixel(32, 1), Qt::red));

    const QImage square = draw(image, false);
    // The square thumbnail only loses its very corner to the rounding; (6, 6) and the right edge
    // stay filled.
    EXPECT_EQ(qAlpha(square.pixel(0, 0)), 0); // the rounded corner
    EXPECT_TRUE(near(square.pixel(6, 6), Qt::red));
    EXPECT_TRUE(near(square.pixel(63, 32), Qt::red));
}

// On a screen of 150 or 200 %, a picture is drawn once over the thumbnail, in device pixels,
// not repeated over it at a smaller size.
TEST_F(ThumbnailPictures, PictureFillsTheThumbnailOnceAtEveryPixelRatio)
{
    // Four quarters of their own colour.
    QImage quarters(200, 200, QImage::Format_RGB32);
    // Each quadrant gets its own colour, so a picture repeated at a smaller size would put the
    // wrong colour at a quadrant's centre.
    quarters.fill(Qt::red);
    QPainter colouring(&quarters);
    colouring.fillRect(100, 0, 100, 100, Qt::green);
    colouring.fillRect(0, 100, 100, 100, Qt::blue);
    colouring.fillRect(100, 100, 100, 100, Qt::yellow);
    colouring.end();
    const QString path = m_dir.filePath(u"quarters.png"_s);
    ASSERT_TRUE(quarters.save(path));
    const PlaylistItem image =
        itemOfKind(PlaylistItemType::image, [&path](auto &i) { i.localFilePath = path; });

    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        for (const bool round : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << (round ? ", round" : ""));
            // side is 64, 96 or 128 device pixels. quarter is then 16, 24 or 32, and the samples
            // land at each quadrant's centre.
            const int side = qRound(64 * ratio);
            QImage device(side, side, QImage::Format_ARGB32_Premultiplied);
            device.setDevicePixelRatio(ratio);
            device.fill(Qt::transparent);
            QPainter painter(&device);
            ItemThumbnail::paint(painter, ThumbnailDrawing::of(image, round), 64, kNow, m_cache);
            painter.end();
            const QImage drawn = device.convertToFormat(QImage::Format_ARGB32);
            const int quarter = side / 4;
            EXPECT_TRUE(near(drawn.pixel(quarter, quarter), Qt::red, 6));
            EXPECT_TRUE(near(drawn.pixel(3 * quarter, quarter), Qt::green, 6));
            EXPECT_TRUE(near(drawn.pixel(quarter, 3 * quarter), Qt::blue, 6));
            EXPECT_TRUE(near(drawn.pixel(3 * quarter, 3 * quarter), Qt::yellow, 6));
        }
    }
}

TEST_F(ThumbnailPictures, MissingPictureGivesTheBarePlaceholder)
{
    const QImage image = draw(itemOfKind(PlaylistItemType::image, [this](auto &i) {
        i.localFilePath = m_dir.filePath(u"not-yet-copied.jpg"_s);
    }));
    // A missing file draws only the faint 0x1F black fill. Zero decodes shows the cache never
    // tried to read it.
    EXPECT_TRUE(near(image.pixel(32, 6), rgb(0x1F000000), 1));
    EXPECT_EQ(m_cache.decodeCount(), 0);
}

TEST_F(ThumbnailPictures, LightPlaceholderIsAGradientOfItsStrongColour)
{
    const QImage image = draw(itemOfKind(PlaylistItemType::video));
    // From the violet mixed 12 % towards white to the violet mixed 20 % towards black.
    const auto along = [](double t) {
        // The diagonal gradient's samples sit at (x + y + 1) / 128 along it. (14, 14) is 29/128
        // and (48, 48) is 97/128.
        const QColor from(113, 77, 186), to(75, 42, 142);
        return QColor(qRound(from.red() + (to.red() - from.red()) * t),
                      qRound(from.green() + (to.green() - from.green()) * t),
                      qRound(from.blue() + (to.blue() - from.blue()) * t));
    };
    EXPECT_TRUE(near(image.pixel(14, 14), along(29 / 128.0)));
    EXPECT_TRUE(near(image.pixel(48, 48), along(97 / 128.0)));

    // A dark pair keeps its plain fill.
    const QImage dark = draw(moduleWith("availability", "availability", R"({"kind": "funeral"})"));
    // The funeral availability thumbnail is dark 0xFF14243A, and it stays a flat fill with no
    // gradient.
    EXPECT_TRUE(near(dark.pixel(14, 14), rgb(0xFF14243A), 1));
}

TEST_F(ThumbnailPictures, BackgroundPictureLiesUnderA40PercentVeil)
{
    PlaylistItem text =
        itemOfKind(PlaylistItemType::text, [](auto &i) { i.bgColor = u"#112233"_s; });
    // With no picture the thumbnail shows the item's own background colour.
    EXPECT_TRUE(near(draw(text).pixel(8, 8), rgb(0xFF112233), 1));

    text.localFilePath = picture("white.jpg", Qt::white);
    // White under a 40 % black veil keeps 60 % of each channel: 255 × 0.6 = 153. The corner stays
    // transparent.
    EXPECT_TRUE(near(draw(text).pixel(8, 8), QColor(153, 153, 153), 2));
    EXPECT_EQ(qAlpha(draw(text).pixel(0, 0)), 0);
}

TEST_F(ThumbnailPictures, CacheDecodesEachFileOncePerSizeAndVersion)
{
    const QString path = picture("big.jpg", Qt::blue, QSize(4000, 3000));
    // A 4000 × 3000 picture comes back as a 64 px square.
    const QImage first = m_cache.square(path, 64);
    EXPECT_EQ(first.size(), QSize(64, 64));
    EXPECT_TRUE(near(first.pixel(10, 10), Qt::blue, 6));
    m_cache.square(path, 64);
    // A second request at the same size is served from the cache. A new size, 32, costs a second
    // decode.
    EXPECT_EQ(m_cache.decodeCount(), 1);
    EXPECT_EQ(m_cache.square(path, 32).size(), QSize(32, 32));
    EXPECT_EQ(m_cache.decodeCount(), 2);

    // The same name with new content.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The modification time moves 60 s ahead so it surely differs. The cache treats that as new
    // content and decodes a third time.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    m_cache.square(path, 64);
    EXPECT_EQ(m_cache.decodeCount(), 3);

    // A file that is not a picture is read once and drawn as the placeholder.
    QFile junk(m_dir.filePath(u"junk.jpg"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(m_cache.square(junk.fileName(), 64).isNull());
    EXPECT_TRUE(m_cache.square(junk.fileName(), 64).isNull());
    // The junk file's failed decode is remembered. Two requests cost one decode, 4 in all, and
    // give a null image each time.
    EXPECT_EQ(m_cache.decodeCount(), 4);
}

TEST(ClockText, WritesTheTimeWithTheItemsPatternInFrench)
{
    const QDateTime paris(QDate(2026, 5, 10), QTime(9, 5), QTimeZone("Europe/Paris"));
    struct Case
    {
        QString pattern;
        QDateTime now;
        std::optional<QString> text;
    };
    // Each time is written in its own zone or offset: Paris 09:05 stays 09:05, and UTC+1 gives
    // 10:05. A pattern that cannot be used, or an invalid time, gives nullopt. An empty pattern
    // gives an empty text.
    const Case cases[] = {
        {u"HH:mm"_s, kNow, u"09:05"_s},
        {u"H'h'mm"_s, kNow, u"9h05"_s},
        {u"EEEE d MMMM"_s, kNow, u"dimanche 10 mai"_s},
        {u"HH:mm"_s, paris, u"09:05"_s},
        {u"HH:mm"_s, kNow.toOffsetFromUtc(3600), u"10:05"_s},
        {u"jj:mm"_s, kNow, std::nullopt}, // "j" only exists in skeletons
        {u"T"_s, kNow, std::nullopt},
        {QString(), kNow, u""_s},
        {u"HH:mm"_s, QDateTime(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatClockTime(c.pattern, c.now), c.text) << c.pattern.toStdString();
}
