#include "ui/items/item_thumbnail.h"

#include "models/clock_text.h"
#include "platform/clock.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <memory>

namespace vp {

namespace {

using Style = ThumbnailDrawing::Style;
using Clip = ThumbnailDrawing::Clip;

constexpr qreal kSmallRadius = 6;

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Colours mixed channel by channel, alpha kept from `from`.
QColor mix(const QColor &from, const QColor &to, double amount)
{
    const auto channel = [amount](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * amount));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), from.alpha());
}

qreal clamped(qreal value, qreal low, qreal high)
{
    return qBound(low, value, high);
}

void drawIcon(QPainter &painter, const QRectF &square, const QString &icon, qreal pixelSize,
              const QColor &color)
{
    painter.setFont(materialIconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(square, Qt::AlignCenter, icon);
}

void paintPlaceholder(QPainter &painter, const ThumbnailDrawing &drawing, qreal size)
{
    const QRectF square(0, 0, size, size);
    QPainterPath shape;
    shape.addRoundedRect(square, 0.2 * size, 0.2 * size);
    QColor ink = argb(0x73000000);
    if (drawing.background && drawing.foreground &&
        ItemThumbnail::relativeLuminance(*drawing.background) > 0.6) {
        // A pale pair would vanish on a light list: the kind's strong colour carries it instead.
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        gradient.setColorAt(0, mix(*drawing.foreground, Qt::white, 0.12));
        gradient.setColorAt(1, mix(*drawing.foreground, Qt::black, 0.20));
        painter.fillPath(shape, gradient);
        ink = Qt::white;
    } else {
        painter.fillPath(shape, drawing.background.value_or(argb(0x1F000000)));
        if (drawing.foreground) ink = *drawing.foreground;
    }
    drawIcon(painter, square, drawing.icon, clamped(0.5 * size, 14, 28), ink);
}

// The square's content before clipping, `picture` being the drawing's picture when it can be
// shown.
void paintContent(QPainter &painter, const ThumbnailDrawing &drawing, qreal size,
                  const QDateTime &now, const QImage &picture)
{
    const QRectF square(0, 0, size, size);
    switch (drawing.style) {
    case Style::placeholder:
        paintPlaceholder(painter, drawing, size);
        return;
    case Style::picture:
        if (picture.isNull())
            paintPlaceholder(painter, drawing, size);
        else
            painter.drawImage(square, picture);
        return;
    case Style::textSample:
    case Style::iconSquare:
        if (picture.isNull()) {
            painter.fillRect(square, drawing.background.value_or(Qt::black));
        } else {
            painter.drawImage(square, picture);
            painter.fillRect(square, QColor(0, 0, 0, 102)); // 40 % veil keeps the sample legible
        }
        if (drawing.style == Style::iconSquare) {
            drawIcon(painter, square, drawing.icon, clamped(0.4 * size, 14, 24),
                     drawing.foreground.value_or(Qt::white));
        } else {
            QFont font = painter.font();
            font.setBold(true);
            font.setPixelSize(qRound(clamped(0.25 * size, 9, 20)));
            painter.setFont(font);
            painter.setPen(drawing.foreground.value_or(Qt::white));
            painter.drawText(square, Qt::AlignCenter, QStringLiteral("Aa"));
        }
        return;
    case Style::clockTime: {
        painter.fillRect(square, drawing.background.value_or(Qt::black));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(qRound(clamped(0.19 * size, 7, 12)));
        painter.setFont(font);
        painter.setPen(drawing.foreground.value_or(Qt::white));
        const QString time = formatClockTime(drawing.pattern, now).value_or(QString());
        painter.drawText(square, Qt::AlignCenter, time.isEmpty() ? QStringLiteral("--:--") : time);
        return;
    }
    }
}

} // namespace

ItemThumbnail::ItemThumbnail(const PlaylistItem &item, qreal size, bool round, const Clock &clock,
                             QWidget *parent)
    : ItemThumbnail(ThumbnailDrawing::of(item, round), size, clock, parent)
{}

ItemThumbnail::ItemThumbnail(const ThumbnailDrawing &drawing, qreal size, const Clock &clock,
                             QWidget *parent)
    : QWidget(parent), m_drawing(drawing), m_size(size), m_clock(clock)
{
    setObjectName(QStringLiteral("itemThumbnail"));
    const int side = qCeil(size);
    setFixedSize(side, side);
    // The picture is decoded off the UI thread: the placeholder stands until it is there.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        if (m_drawing.picturePath != path) return;
        m_composed = QImage();
        update();
    });
}

void ItemThumbnail::setItem(const PlaylistItem &item, bool round)
{
    setDrawing(ThumbnailDrawing::of(item, round));
}

void ItemThumbnail::setDrawing(const ThumbnailDrawing &drawing)
{
    if (drawing == m_drawing && drawing.style != Style::clockTime) return;
    m_drawing = drawing;
    m_composed = QImage();
    update();
}

QSize ItemThumbnail::sizeHint() const
{
    return size();
}

void ItemThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_drawing.style == Style::clockTime) {
        paint(painter, m_drawing, m_size, m_clock.now(), PictureReader::shared());
        return;
    }
    // Composed once and kept: a long list scrolls by laying these down, not by drawing them.
    const qreal ratio = devicePixelRatioF();
    if (m_composed.isNull() || m_composed.devicePixelRatio() != ratio)
        m_composed = composedImage(m_drawing, m_size, size(), ratio, m_clock.now());
    painter.drawImage(0, 0, m_composed);
}

void ItemThumbnail::paint(QPainter &painter, const ThumbnailDrawing &drawing, qreal size,
                          const QDateTime &now, PictureReader &cache)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int side = qMax(1, qCeil(size * ratio));
    paintWith(painter, drawing, size, now,
              drawing.picturePath ? cache.square(*drawing.picturePath, side) : QImage());
}

void ItemThumbnail::paintWith(QPainter &painter, const ThumbnailDrawing &drawing, qreal size,
                              const QDateTime &now, const QImage &picture)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int side = qMax(1, qCeil(size * ratio));

    // The content is drawn on its own layer, then laid through the clip shape as a brush, so the
    // rounded and circular edges come out antialiased.
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter content(&layer);
        content.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        paintContent(content, drawing, size, now, picture);
    }

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, size, size);
    if (drawing.clip == Clip::none) {
        painter.drawImage(square, layer);
    } else {
        QPainterPath shape;
        if (drawing.clip == Clip::circle)
            shape.addEllipse(square);
        else
            shape.addRoundedRect(square, kSmallRadius, kSmallRadius);
        // The brush lays the layer at the layer's own pixel ratio: scaled down once more, it
        // would be repeated over the shape.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(layer));
        painter.drawPath(shape);
    }
    painter.restore();
}

QImage ItemThumbnail::composedImage(const ThumbnailDrawing &drawing, qreal size, QSize widgetSize,
                                    qreal ratio, const QDateTime &now)
{
    const auto compose = [&](const QImage &picture) {
        QImage image(widgetSize * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter composing(&image);
        paintWith(composing, drawing, size, now, picture);
        return image;
    };
    const int side = qMax(1, qCeil(size * ratio));
    const QImage picture =
        drawing.picturePath ? PictureReader::shared().square(*drawing.picturePath, side) : QImage();

    // A drawing looks the same in every thumbnail that shows it: composed once for all of them,
    // so that a list scrolled back, or showing a picture in several rows, only lays them down.
    // Without its picture (none, not decoded yet, or unreadable), it looks the same in every
    // thumbnail of its kind; with it, the picture as decoded is part of the key, so a picture
    // read again is composed again.
    constexpr int kComposedKiB = 8 * 1024;
    static QCache<QString, QImage> drawn(kComposedKiB);
    const auto colour = [](const std::optional<QColor> &c) {
        return c ? QString::number(c->rgba(), 16) : QString();
    };
    QString key = QStringLiteral("%1|%2|%3|%4|%5|%6x%7|%8")
                      .arg(int(drawing.style))
                      .arg(drawing.icon, colour(drawing.background), colour(drawing.foreground))
                      .arg(int(drawing.clip))
                      .arg(widgetSize.width())
                      .arg(widgetSize.height())
                      .arg(size * ratio);
    if (!picture.isNull())
        key += QLatin1Char('|') + QString::number(picture.cacheKey()) + QLatin1Char('|') +
               *drawing.picturePath;
    if (const QImage *image = drawn.object(key)) return *image;
    const QImage image = compose(picture);
    drawn.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QImage ItemThumbnail::render(const PlaylistItem &item, int size, bool round, const QDateTime &now,
                             PictureReader &cache)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, ThumbnailDrawing::of(item, round), size, now, cache);
    return image;
}

double ItemThumbnail::relativeLuminance(const QColor &color)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

} // namespace vp
