#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace vp::test {

// Left half red, right half blue: where red lands tells how a picture was turned.
inline QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

inline bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

// A JPEG whose EXIF block says "turn a quarter clockwise to show" (orientation 6).
inline QByteArray jpegTurnedClockwise(const QImage &stored)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "JPEG", 95)) return {};
    const char exif[] = {
        '\xFF', '\xE1', 0,   34,                          // APP1 and its length
        'E',    'x',    'i', 'f', 0, 0,                   // EXIF header
        'M',    'M',    0,   42,  0, 0, 0, 8,             // big-endian TIFF, first IFD at 8
        0,      1,                                        // one entry
        1,      0x12,   0,   3,   0, 0, 0, 1, 0, 6, 0, 0, // Orientation, SHORT, 1, value 6
        0,      0,      0,   0,                           // no next IFD
    };
    jpeg.insert(2, exif, sizeof exif);
    return jpeg;
}

} // namespace vp::test
