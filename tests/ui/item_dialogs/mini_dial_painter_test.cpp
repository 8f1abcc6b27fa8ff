// The dial preview of the clock dialogs, drawn at 120 pixels and read back pixel by pixel.
#include "ui/item_dialogs/mini_dial_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace vp {
namespace {

constexpr int kSide = 120;
constexpr qreal kRadius = kSide / 2.0;
const QColor kInk(0, 0, 0);
const QColor kAccent(255, 0, 0);
const QColor kFace(0, 0, 255);

QImage render(const MiniDialPainter &dial, QSizeF canvas = QSizeF(kSide, kSide))
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    dial.paint(painter, canvas);
    painter.end();
    return image;
}

MiniDialPainter plainDial()
{
    return {.ink = kInk, .accent = kAccent, .numerals = QStringLiteral("none")};
}

// The pixel at `distance` × r from the centre, `degrees` clockwise from twelve o'clock.
QColor at(const QImage &image, qreal degrees, qreal distance)
{
    const qreal angle = degrees * std::numbers::pi / 180;
    const int x = static_cast<int>(std::floor(kRadius + std::sin(angle) * distance * kRadius));
    const int y = static_cast<int>(std::floor(kRadius - std::cos(angle) * distance * kRadius));
    return image.pixelColor(x, y);
}

// How much of the seconds hand's colour lies along its direction (192°), clear of the hub.
int accentAlong(const QImage &image, qreal degrees)
{
    int seen = 0;
    for (qreal distance = 0.2; distance <= 0.75; distance += 0.05) {
        const QColor pixel = at(image, degrees, distance);
        if (pixel.alpha() > 0 && pixel.red() > pixel.blue()) ++seen;
    }
    return seen;
}

TEST(MiniDialPainterTest, HubHandsTicksAndFace)
{
    const QImage withSeconds = render(plainDial());
    EXPECT_EQ(withSeconds.pixelColor(60, 60), kAccent); // the hub covers the hands' ends
    EXPECT_GT(accentAlong(withSeconds, 192), 8);
    // The hour and minute hands at 304° and 48°, in ink.
    for (const qreal degrees : {304.0, 48.0}) {
        const QColor pixel = at(withSeconds, degrees, 0.3);
        EXPECT_GT(pixel.alpha(), 200) << degrees;
        EXPECT_EQ(pixel.rgb() & 0xFFFFFF, 0u) << degrees;
    }
    // The major tick at twelve o'clock, between 0.8 r and 0.94 r.
    EXPECT_GT(at(withSeconds, 0, 0.87).alpha(), 200);
    EXPECT_EQ(at(withSeconds, 0, 0.75).alpha(), 0);
    // No face: the space between the hands stays empty.
    EXPECT_EQ(at(withSeconds, 150, 0.5).alpha(), 0);

    MiniDialPainter noSeconds = plainDial();
    noSeconds.showSeconds = false;
    const QImage without = render(noSeconds);
    EXPECT_EQ(accentAlong(without, 192), 0);
    EXPECT_EQ(without.pixelColor(60, 60), kAccent);

    MiniDialPainter faced = plainDial();
    faced.face = kFace;
    const QImage withFace = render(faced);
    EXPECT_EQ(at(withFace, 150, 0.5), kFace);
    EXPECT_EQ(withFace.pixelColor(1, 1).alpha(), 0); // outside the circle
    EXPECT_GT(at(withFace, 0, 0.87).alpha(), 200);   // ticks drawn over the face
}

TEST(MiniDialPainterTest, NothingOnACanvasWithoutArea)
{
    for (const QSizeF canvas : {QSizeF(0, kSide), QSizeF(kSide, 0), QSizeF(-4, kSide)}) {
        const QImage image = render(plainDial(), canvas);
        bool blank = true;
        for (int y = 0; y < kSide && blank; ++y) {
            for (int x = 0; x < kSide && blank; ++x)
                blank = image.pixelColor(x, y).alpha() == 0;
        }
        EXPECT_TRUE(blank) << canvas.width() << "x" << canvas.height();
    }
}

TEST(MiniDialPainterTest, NumeralsFollowTheNormalisedCode)
{
    const auto withNumerals = [](const char *code) {
        MiniDialPainter dial = plainDial();
        dial.numerals = QString::fromLatin1(code);
        return render(dial);
    };
    const QImage all = withNumerals("all");
    // An unknown code draws the twelve decimal numerals.
    EXPECT_EQ(withNumerals("Roman"), all);
    EXPECT_EQ(withNumerals(""), all);
    EXPECT_NE(withNumerals("roman"), all);
    EXPECT_NE(withNumerals("quarters"), all);
    EXPECT_NE(withNumerals("none"), all);
    EXPECT_NE(withNumerals("quarters"), withNumerals("none"));
}

TEST(MiniDialPainterTest, RepaintsOnlyForWhatItShows)
{
    const MiniDialPainter base = plainDial();
    MiniDialPainter laterTime = base;
    laterTime.hour = 3;
    EXPECT_FALSE(laterTime.shouldRepaint(base));
    for (const auto &change : std::initializer_list<void (*)(MiniDialPainter &)>{
             [](MiniDialPainter &d) { d.face = QColor(Qt::white); },
             [](MiniDialPainter &d) { d.ink = QColor(Qt::gray); },
             [](MiniDialPainter &d) { d.accent = QColor(Qt::green); },
             [](MiniDialPainter &d) { d.numerals = QStringLiteral("roman"); },
             [](MiniDialPainter &d) { d.showSeconds = false; }}) {
        MiniDialPainter changed = base;
        change(changed);
        EXPECT_TRUE(changed.shouldRepaint(base));
    }
}

} // namespace
} // namespace vp
