/*
 * Turns a playlist item into a ThumbnailDrawing and paints that drawing into a small square.
 * drawingFor picks the style, icon, colours, picture path and clip from the item's type; items of
 * unknown type are sorted out by their raw type and module checks. paint draws the content on an
 * offscreen layer at device-pixel size, with pictures taken from a ThumbnailCache, then lays that
 * layer through the clip shape. The widget keeps only the drawing and repaints when it changes, or
 * always for a clock, whose text depends on the time at paint. render makes the same picture as a
 * standalone image.
 */
#include "ui/editor/item_thumbnail.h"

#include "models/clock_text.h"
#include "models/info_item.h"
#include "models/legal_board_item.h"
#include "models/round_item.h"
#include "models/service_item.h"
#include "platform/clock.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/thumbnail_cache.h"
#include "utils/color_hex.h"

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

// Corner radius of the smallCorners clip, in logical pixels, whatever the square's size.
constexpr qreal kSmallRadius = 6;

// QRgb literals here carry alpha in the top byte; fromRgba keeps it, where the QColor(QRgb)
// constructor would make the colour opaque.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A drawing with only an icon and optional colours; when background or foreground is left empty,
// paintPlaceholder falls back to its own translucent fill and dark ink.
ThumbnailDrawing placeholder(const char *icon, std::optional<QColor> background = std::nullopt,
                             std::optional<QColor> foreground = std::nullopt,
                             Clip clip = Clip::none)
{
    ThumbnailDrawing drawing;
    drawing.icon = QString::fromLatin1(icon);
    drawing.background = background;
    drawing.foreground = foreground;
    drawing.clip = clip;
    return drawing;
}

// Both colours are always set, so paintPlaceholder may choose its gradient when the background is
// pale.
ThumbnailDrawing pair(const char *icon, QRgb background, QRgb foreground, Clip clip = Clip::none)
{
    return placeholder(icon, argb(background), argb(foreground), clip);
}

// Text, countdown, QR code and meeting room: their colour, or their background picture.
ThumbnailDrawing layered(Style style, const char *icon, const PlaylistItem &item, QColor fill,
                         QColor ink)
{
    // picturePath may be empty; paintContent then fills the square with `fill` instead of a
    // picture.
    ThumbnailDrawing drawing;
    drawing.style = style;
    drawing.icon = QString::fromLatin1(icon);
    drawing.background = fill;
    drawing.foreground = ink;
    drawing.picturePath = item.localFilePath;
    drawing.clip = Clip::smallCorners;
    return drawing;
}

// A "bg" colour of the module's settings; a value that is not a text keeps the fallback.
QColor settingsBackground(const Json &settings, QRgb fallback)
{
    // A missing key and a non-string value both give the fallback. The fallback is also handed to
    // colorFromHex for text it cannot read.
    const auto it = settings.find("bg");
    if (it == settings.end() || !it->is_string()) return argb(fallback);
    return colorFromHex(json::toQString(it->get<std::string>()), argb(fallback));
}

ThumbnailDrawing serviceDrawing(const PlaylistItem &item)
{
    // A missing raw type becomes an empty string, which matches no branch and gets the last look.
    const QString rawType = item.rawType.value_or(QString());
    if (rawType == QLatin1String("availability")) {
        // Only the "funeral" availability kind gets the dark pair; any other or missing kind gets
        // the light one.
        const Json settings = ServiceItem::serviceConfig(item);
        const auto kind = settings.find("kind");
        if (kind != settings.end() && kind->is_string() && kind->get<std::string>() == "funeral")
            return pair("fact_check", 0xFF14243A, 0xFFE0B04A);
        return pair("fact_check", 0xFFE3EAF0, 0xFF2C5D8A);
    }
    if (rawType == QLatin1String("door_sign")) return pair("badge", 0xFF1F9D55, 0xFFFFFFFF);
    if (rawType == QLatin1String("queue_kiosk")) return pair("touch_app", 0xFF2B5C8A, 0xFFFFFFFF);
    if (rawType == QLatin1String("canva")) return pair("palette", 0xFF7D2AE8, 0xFFFFFFFF);
    if (rawType == QLatin1String("social_feed"))
        return pair("dynamic_feed", 0xFF1877F2, 0xFFFFFFFF);
    return pair("confirmation_number", 0xFF2B5C8A, 0xFFF4C14E);
}

ThumbnailDrawing infoDrawing(const PlaylistItem &item)
{
    // Round modules are clipped to a circle; every look below passes this clip along.
    const Clip clip = RoundItem::isRoundModule(item) ? Clip::circle : Clip::none;
    const Json settings = InfoItem::moduleConfig(item);
    // A raw type whose base is none of the three below, or that has no base, gets the wallet look.
    const QString base = infoBaseType(item.rawType.value_or(QString())).value_or(QString());
    const QColor white = Qt::white;
    if (base == QLatin1String("world_clock"))
        return placeholder("public", settingsBackground(settings, 0xFF13324A), white, clip);
    if (base == QLatin1String("day_info")) return pair("today", 0xFFF6E7CF, 0xFFB0472A, clip);
    if (base == QLatin1String("birthdays"))
        return placeholder("cake", settingsBackground(settings, 0xFFEFE7FF), argb(0xFFC2457A),
                           clip);
    return placeholder("account_balance_wallet", settingsBackground(settings, 0xFF0A1A2E),
                       argb(0xFF2FD08A), clip);
}

ThumbnailDrawing roundDrawing(const PlaylistItem &item)
{
    struct RoundLook
    {
        const char *rawType;
        const char *icon;
        QRgb background;
    };
    // Each raw type appears once, so at most one entry matches. A type missing from the table,
    // including "round_stock" itself, keeps the default look set below.
    static constexpr RoundLook looks[] = {
        {"round_countdown", "hourglass_bottom", 0xFF5A1A2B},
        {"round_kpi", "speed", 0xFF0C261C},
        {"round_reviews", "star_outline", 0xFF13324A},
        {"round_qr", "qr_code_2", 0xFFF0A71F},
        {"round_message", "campaign", 0xFF050505},
        {"round_brand", "storefront", 0xFF143252},
        {"round_finance", "currency_exchange", 0xFF0A1A2E},
        {"round_horoscope", "auto_awesome", 0xFF000C1A},
    };
    RoundLook look{"round_stock", "show_chart", 0xFF0A1A2E};
    for (const RoundLook &candidate : looks) {
        // rawType is optional; an absent value never compares equal, so such an item keeps the
        // stock look.
        if (item.rawType == QLatin1String(candidate.rawType)) look = candidate;
    }
    return placeholder(look.icon, settingsBackground(RoundItem::roundConfig(item), look.background),
                       QColor(Qt::white), Clip::circle);
}

// The checks run in order and the first true one wins; an item that is both a round clock and a
// round module gets the clock look.
ThumbnailDrawing unknownDrawing(const PlaylistItem &item)
{
    if (LegalBoardItem::isLegalBoard(item)) return pair("account_balance", 0xFFE3EAF0, 0xFF2C5D8A);
    if (ServiceItem::isServiceModule(item)) return serviceDrawing(item);
    if (InfoItem::isInfoFamilyModule(item)) return infoDrawing(item);
    if (RoundItem::isRoundClock(item)) {
        return placeholder("watch_later",
                           settingsBackground(RoundItem::roundConfig(item), 0xFF0E2740),
                           QColor(Qt::white), Clip::circle);
    }
    if (RoundItem::isRoundWeather(item)) return pair("sunny", 0xFF1B4F86, 0xFFFFC93C, Clip::circle);
    if (RoundItem::isRoundModule(item)) return roundDrawing(item);
    // Only an icon, so the neutral fill and ink of paintPlaceholder apply.
    return placeholder("help");
}

// Colours mixed channel by channel, alpha kept from `from`.
QColor mix(const QColor &from, const QColor &to, double amount)
{
    // Example: mixing black toward white by 0.12 gives 0 + 255 × 0.12 = 30.6, rounded to 31 per
    // channel.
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
    // Corners are 20 % of the side: a 40 px square gets 8 px corners.
    shape.addRoundedRect(square, 0.2 * size, 0.2 * size);
    QColor ink = argb(0x73000000);
    // A background with relative luminance above 0.6, for instance white at 1.0, triggers the
    // gradient branch. Both colours must be present for it.
    if (drawing.background && drawing.foreground &&
        ItemThumbnail::relativeLuminance(*drawing.background) > 0.6) {
        // A pale pair would vanish on a light list: the kind's strong colour carries it instead.
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        gradient.setColorAt(0, mix(*drawing.foreground, Qt::white, 0.12));
        gradient.setColorAt(1, mix(*drawing.foreground, Qt::black, 0.20));
        painter.fillPath(shape, gradient);
        ink = Qt::white;
    } else {
        // With no background, a translucent dark fill is used.
        painter.fillPath(shape, drawing.background.value_or(argb(0x1F000000)));
        if (drawing.foreground) ink = *drawing.foreground;
    }
    // The icon takes half the side, kept within 14 to 28 px: 40 gives 20, 80 gives 28, and 20
    // gives 14.
    drawIcon(painter, square, drawing.icon, clamped(0.5 * size, 14, 28), ink);
}

// The square's content before clipping; `side` is the size in device pixels.
void paintContent(QPainter &painter, const ThumbnailDrawing &drawing, qreal size, int side,
                  const QDateTime &now, ThumbnailCache &cache)
{
    const QRectF square(0, 0, size, size);
    // Fetched once, before the style is known, at device-pixel size so the cached image matches
    // the screen; no path gives a null image.
    const QImage picture =
        drawing.picturePath ? cache.square(*drawing.picturePath, side) : QImage();
    switch (drawing.style) {
    case Style::placeholder:
        paintPlaceholder(painter, drawing, size);
        return;
    // A missing or unreadable picture falls back to the placeholder with the drawing's icon, for
    // example image_not_supported for photos.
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
            // The sample takes a quarter of the side, within 9 to 20 px: a 40 px square gives 10
            // px.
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
        // The time takes 0.19 of the side, within 7 to 12 px: 40 gives 7.6, rounded to 8.
        font.setPixelSize(qRound(clamped(0.19 * size, 7, 12)));
        painter.setFont(font);
        painter.setPen(drawing.foreground.value_or(Qt::white));
        // Both a pattern that yields nothing and an empty result are shown as "--:--".
        const QString time = formatClockTime(drawing.pattern, now).value_or(QString());
        painter.drawText(square, Qt::AlignCenter, time.isEmpty() ? QStringLiteral("--:--") : time);
        return;
    }
    }
}

} // namespace

ItemThumbnail::ItemThumbnail(const PlaylistItem &item, qreal size, bool round, const Clock &clock,
                             QWidget *parent)
    : QWidget(parent), m_drawing(drawingFor(item, round)), m_size(size), m_clock(clock)
{
    setObjectName(QStringLiteral("itemThumbnail"));
    // The widget's fixed size is the logical size rounded up (40.5 gives 41), while painting still
    // uses m_size.
    const int side = qCeil(size);
    setFixedSize(side, side);
}

void ItemThumbnail::setItem(const PlaylistItem &item, bool round)
{
    const ThumbnailDrawing drawing = drawingFor(item, round);
    // An equal drawing is skipped, except a clock, whose text changes with the time and not with
    // the drawing.
    if (drawing == m_drawing && drawing.style != Style::clockTime) return;
    m_drawing = drawing;
    update();
}

QSize ItemThumbnail::sizeHint() const
{
    return size();
}

void ItemThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The time is read at each paint, so a clock tile shows the time of its last repaint.
    paint(painter, m_drawing, m_size, m_clock.now(), ThumbnailCache::shared());
}

ThumbnailDrawing ItemThumbnail::drawingFor(const PlaylistItem &item, bool round)
{
    const QColor white = Qt::white;
    const QColor black = Qt::black;
    // Each listed type returns; unknown and any value not listed reach unknownDrawing.
    switch (item.type) {
    case PlaylistItemType::image: {
        // The icon is only seen when the picture cannot be drawn; in a round programme the photo
        // is cut to a circle.
        ThumbnailDrawing drawing = placeholder("image_not_supported");
        drawing.style = Style::picture;
        drawing.picturePath = item.localFilePath;
        drawing.clip = round ? Clip::circle : Clip::smallCorners;
        return drawing;
    }
    case PlaylistItemType::video:
        return pair("movie_creation", 0xFFEDE7F6, 0xFF5E35B1);
    case PlaylistItemType::text:
        // The empty icon is not drawn: textSample paints "Aa" instead.
        return layered(Style::textSample, "", item, colorFromHex(item.bgColor, argb(0xDD000000)),
                       colorFromHex(item.textColor, white));
    case PlaylistItemType::clock: {
        ThumbnailDrawing drawing;
        drawing.style = Style::clockTime;
        drawing.background = colorFromHex(item.bgColor, black);
        drawing.foreground = colorFromHex(item.textColor, white);
        drawing.pattern = item.format.value_or(QStringLiteral("HH:mm"));
        drawing.clip = Clip::smallCorners;
        return drawing;
    }
    case PlaylistItemType::html:
        // htmlInteractive is optional; an absent value counts as not interactive.
        return pair(item.htmlInteractive == true ? "touch_app" : "public", 0xFFE0F7FA, 0xFF00838F);
    case PlaylistItemType::weather:
        return pair("sunny", 0xFFFFF3E0, 0xFFFB8C00);
    case PlaylistItemType::googleReviews:
        return pair("rate_review", 0xFFE8F0FE, 0xFF4285F4);
    case PlaylistItemType::rss:
        return pair("rss_feed", 0xFFFFEDE0, 0xFFFF6D00);
    case PlaylistItemType::sncf:
        return pair("train", 0xFFE3F2FD, 0xFF1E88E5);
    case PlaylistItemType::sncfArrivals:
        return pair("train", 0xFFE0F2F1, 0xFF00897B);
    case PlaylistItemType::stock:
        return pair("show_chart", 0xFFE8F5E9, 0xFF43A047);
    case PlaylistItemType::calendar:
        return pair("calendar_month", 0xFFF3E5F5, 0xFF8E24AA);
    case PlaylistItemType::youtube:
        return pair("smart_display", 0xFFFDE9E7, 0xFFE53935);
    case PlaylistItemType::funeral: {
        // A funeral item shows its picture with small corners, or this pale pair when there is no
        // picture.
        ThumbnailDrawing drawing =
            pair("local_florist", 0xFFEFEBE9, 0xFF6D4C41, Clip::smallCorners);
        drawing.style = Style::picture;
        drawing.picturePath = item.localFilePath;
        return drawing;
    }
    case PlaylistItemType::countdown:
        return layered(Style::iconSquare, "hourglass_bottom", item,
                       colorFromHex(item.bgColor, black), colorFromHex(item.textColor, white));
    case PlaylistItemType::qrCode:
        return layered(Style::iconSquare, "qr_code_2", item, colorFromHex(item.bgColor, black),
                       colorFromHex(item.textColor, white));
    case PlaylistItemType::kpi:
        return pair("leaderboard", 0xFFE0F2F1, 0xFF00897B);
    case PlaylistItemType::menu:
        return pair("restaurant_menu", 0xFFFBE9E7, 0xFFE64A19);
    case PlaylistItemType::traffic:
        return pair("directions_car", 0xFFECEFF1, 0xFF546E7A);
    case PlaylistItemType::horoscope:
        return pair("auto_awesome", 0xFFEDE7F6, 0xFF7E57C2);
    case PlaylistItemType::meetingRoom:
        return layered(Style::iconSquare, "meeting_room", item,
                       colorFromHex(item.bgColor, argb(0xFF0B1D3A)), white);
    case PlaylistItemType::unknown:
        break;
    }
    return unknownDrawing(item);
}

void ItemThumbnail::paint(QPainter &painter, const ThumbnailDrawing &drawing, qreal size,
                          const QDateTime &now, ThumbnailCache &cache)
{
    // A painter with no device gives a ratio of 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Example: size 40 at ratio 2 gives a 160-by-160… no: an 80 px layer side; qMax keeps it at
    // least 1 px, so a zero size still makes a valid image.
    const int side = qMax(1, qCeil(size * ratio));

    // The content is drawn on its own layer, then laid through the clip shape as a brush, so the
    // rounded and circular edges come out antialiased.
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the content painter works in logical units, so paintContent uses `size`
    // while the pixels number `side`.
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // This painter ends with its scope, so the layer is complete before it is drawn or used as
        // a brush.
        QPainter content(&layer);
        content.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        paintContent(content, drawing, size, side, now, cache);
    }

    // save and restore leave the caller's pen, brush and render hints as they were.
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
        QBrush brush(layer);
        // A texture brush maps image pixels one to one; scaling by 1/ratio fits an 80 px layer
        // into 40 logical units.
        brush.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawPath(shape);
    }
    painter.restore();
}

QImage ItemThumbnail::render(const PlaylistItem &item, int size, bool round, const QDateTime &now,
                             ThumbnailCache &cache)
{
    // The image has no device pixel ratio, so paint works at ratio 1 and `size` counts real
    // pixels.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, drawingFor(item, round), size, now, cache);
    return image;
}

double ItemThumbnail::relativeLuminance(const QColor &color)
{
    // Each channel is linearised: small values are divided by 12.92, larger ones raised to the
    // power 2.4.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    // The weights add up to 1, so white gives 1.0 and black gives 0.
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

} // namespace vp
