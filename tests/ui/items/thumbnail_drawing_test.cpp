// What a programme item's thumbnail shows, chosen per kind, and the icon names it gives.
#include "models/thumbnail_drawing.h"
#include "support/item_builders.h"
#include "support/qstring_printers.h"
#include "ui/kit/material_icons.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

using namespace vp;
using namespace Qt::StringLiterals;
using vp::test::itemOfKind;
using vp::test::moduleWith;

namespace {

using Style = ThumbnailDrawing::Style;
using Clip = ThumbnailDrawing::Clip;

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// One expected drawing per item. An empty colour means the drawing sets none, as for pictures and
// the unknown kind.
struct Look
{
    const char *name;
    PlaylistItem item;
    bool round;
    Style style;
    QString icon;
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    Clip clip;
};

// Shared by both tests, so every icon named here is also checked to be a single glyph.
std::vector<Look> looks()
{
    using T = PlaylistItemType;
    const QColor white = Qt::white;
    const QColor black = Qt::black;
    // A local file puts image and funeral items on the picture style.
    const auto photo = [](auto &i) { i.localFilePath = u"/d/p.jpg"_s; };
    // Only the image's clip follows the round flag: smallCorners or circle. Round-prefixed modules
    // clip to a circle even with the flag false, while funeral keeps smallCorners with it true.
    return {
        {"image",
         itemOfKind(T::image, photo),
         false,
         Style::picture,
         u"image_not_supported"_s,
         {},
         {},
         Clip::smallCorners},
        {"image, round programme",
         itemOfKind(T::image, photo),
         true,
         Style::picture,
         u"image_not_supported"_s,
         {},
         {},
         Clip::circle},
        {"video, round programme", itemOfKind(T::video), true, Style::placeholder,
         u"movie_creation"_s, rgb(0xFFEDE7F6), rgb(0xFF5E35B1), Clip::none},
        {"text, default colours", itemOfKind(T::text), false, Style::textSample, QString(),
         rgb(0xDD000000), white, Clip::smallCorners},
        {"text, own colours",
         itemOfKind(T::text,
                    [](auto &i) {
                        i.bgColor = u"#102030"_s;
                        // A colour that does not parse falls back to white. The default text
                        // background 0xDD000000 is a translucent black.
                        i.textColor = u"nonsense"_s;
                    }),
         false, Style::textSample, QString(), rgb(0xFF102030), white, Clip::smallCorners},
        {"clock", itemOfKind(T::clock, [](auto &i) { i.textColor = u"#FF0000"_s; }), false,
         Style::clockTime, QString(), black, rgb(0xFFFF0000), Clip::smallCorners},
        {"web page", itemOfKind(T::html), false, Style::placeholder, u"public"_s, rgb(0xFFE0F7FA),
         rgb(0xFF00838F), Clip::none},
        {"touch web page", itemOfKind(T::html, [](auto &i) { i.htmlInteractive = true; }), false,
         Style::placeholder, u"touch_app"_s, rgb(0xFFE0F7FA), rgb(0xFF00838F), Clip::none},
        {"weather", itemOfKind(T::weather), false, Style::placeholder, u"sunny"_s, rgb(0xFFFFF3E0),
         rgb(0xFFFB8C00), Clip::none},
        {"reviews", itemOfKind(T::googleReviews), false, Style::placeholder, u"rate_review"_s,
         rgb(0xFFE8F0FE), rgb(0xFF4285F4), Clip::none},
        {"news", itemOfKind(T::rss), false, Style::placeholder, u"rss_feed"_s, rgb(0xFFFFEDE0),
         rgb(0xFFFF6D00), Clip::none},
        {"departures", itemOfKind(T::sncf), false, Style::placeholder, u"train"_s, rgb(0xFFE3F2FD),
         rgb(0xFF1E88E5), Clip::none},
        {"arrivals", itemOfKind(T::sncfArrivals), false, Style::placeholder, u"train"_s,
         rgb(0xFFE0F2F1), rgb(0xFF00897B), Clip::none},
        {"stock", itemOfKind(T::stock), false, Style::placeholder, u"show_chart"_s, rgb(0xFFE8F5E9),
         rgb(0xFF43A047), Clip::none},
        {"calendar", itemOfKind(T::calendar), false, Style::placeholder, u"calendar_month"_s,
         rgb(0xFFF3E5F5), rgb(0xFF8E24AA), Clip::none},
        {"channel", itemOfKind(T::youtube), false, Style::placeholder, u"smart_display"_s,
         rgb(0xFFFDE9E7), rgb(0xFFE53935), Clip::none},
        {"funeral", itemOfKind(T::funeral, photo), true, Style::picture, u"local_florist"_s,
         rgb(0xFFEFEBE9), rgb(0xFF6D4C41), Clip::smallCorners},
        {"countdown", itemOfKind(T::countdown), false, Style::iconSquare, u"hourglass_bottom"_s,
         black, white, Clip::smallCorners},
        {"QR code", itemOfKind(T::qrCode, [](auto &i) { i.bgColor = u"#00FF00"_s; }), false,
         Style::iconSquare, u"qr_code_2"_s, rgb(0xFF00FF00), white, Clip::smallCorners},
        {"key figure", itemOfKind(T::kpi), false, Style::placeholder, u"leaderboard"_s,
         rgb(0xFFE0F2F1), rgb(0xFF00897B), Clip::none},
        {"menu", itemOfKind(T::menu), false, Style::placeholder, u"restaurant_menu"_s,
         rgb(0xFFFBE9E7), rgb(0xFFE64A19), Clip::none},
        {"traffic", itemOfKind(T::traffic), false, Style::placeholder, u"directions_car"_s,
         rgb(0xFFECEFF1), rgb(0xFF546E7A), Clip::none},
        {"horoscope", itemOfKind(T::horoscope), false, Style::placeholder, u"auto_awesome"_s,
         rgb(0xFFEDE7F6), rgb(0xFF7E57C2), Clip::none},
        {"meeting room", itemOfKind(T::meetingRoom, [](auto &i) { i.textColor = u"#FF0000"_s; }),
         false, Style::iconSquare, u"meeting_room"_s, rgb(0xFF0B1D3A), white, Clip::smallCorners},
        {"legal board", moduleWith("legal_board"), false, Style::placeholder, u"account_balance"_s,
         rgb(0xFFE3EAF0), rgb(0xFF2C5D8A), Clip::none},
        {"funeral availability",
         moduleWith("availability", "availability", R"({"kind": "funeral"})"), false,
         Style::placeholder, u"fact_check"_s, rgb(0xFF14243A), rgb(0xFFE0B04A), Clip::none},
        {"room availability", moduleWith("availability"), false, Style::placeholder,
         u"fact_check"_s, rgb(0xFFE3EAF0), rgb(0xFF2C5D8A), Clip::none},
        {"door sign", moduleWith("door_sign"), false, Style::placeholder, u"badge"_s,
         rgb(0xFF1F9D55), white, Clip::none},
        {"kiosk", moduleWith("queue_kiosk"), false, Style::placeholder, u"touch_app"_s,
         rgb(0xFF2B5C8A), white, Clip::none},
        {"Canva", moduleWith("canva"), false, Style::placeholder, u"palette"_s, rgb(0xFF7D2AE8),
         white, Clip::none},
        {"social feed", moduleWith("social_feed"), false, Style::placeholder, u"dynamic_feed"_s,
         rgb(0xFF1877F2), white, Clip::none},
        {"queue", moduleWith("queue"), false, Style::placeholder, u"confirmation_number"_s,
         rgb(0xFF2B5C8A), rgb(0xFFF4C14E), Clip::none},
        {"world clock with bg", moduleWith("world_clock", "world", R"({"bg": "#445566"})"), false,
         Style::placeholder, u"public"_s, rgb(0xFF445566), white, Clip::none},
        {"round world clock, bg not a text",
         moduleWith("round_world_clock", "round", R"({"bg": 7})"), false, Style::placeholder,
         u"public"_s, rgb(0xFF13324A), white, Clip::circle},
        {"day information", moduleWith("day_info"), false, Style::placeholder, u"today"_s,
         rgb(0xFFF6E7CF), rgb(0xFFB0472A), Clip::none},
        {"round birthdays", moduleWith("round_birthdays", "round", R"({"bg": "pink"})"), false,
         Style::placeholder, u"cake"_s, rgb(0xFFEFE7FF), rgb(0xFFC2457A), Clip::circle},
        {"finance", moduleWith("finance", "finance", R"({"bg": "#000000"})"), false,
         Style::placeholder, u"account_balance_wallet"_s, black, rgb(0xFF2FD08A), Clip::none},
        {"round clock", moduleWith("round_clock", "round", R"({"bg": "#123456"})"), false,
         Style::placeholder, u"watch_later"_s, rgb(0xFF123456), white, Clip::circle},
        {"round weather ignores bg", moduleWith("round_weather", "round", R"({"bg": "#123456"})"),
         false, Style::placeholder, u"sunny"_s, rgb(0xFF1B4F86), rgb(0xFFFFC93C), Clip::circle},
        {"round countdown", moduleWith("round_countdown"), false, Style::placeholder,
         u"hourglass_bottom"_s, rgb(0xFF5A1A2B), white, Clip::circle},
        {"round key figure", moduleWith("round_kpi"), false, Style::placeholder, u"speed"_s,
         rgb(0xFF0C261C), white, Clip::circle},
        {"round reviews", moduleWith("round_reviews"), false, Style::placeholder, u"star_outline"_s,
         rgb(0xFF13324A), white, Clip::circle},
        {"round QR, own bg", moduleWith("round_qr", "round", R"({"bg": "#ABCDEF"})"), false,
         Style::placeholder, u"qr_code_2"_s, rgb(0xFFABCDEF), white, Clip::circle},
        {"round message", moduleWith("round_message"), false, Style::placeholder, u"campaign"_s,
         rgb(0xFF050505), white, Clip::circle},
        {"round brand", moduleWith("round_brand"), false, Style::placeholder, u"storefront"_s,
         rgb(0xFF143252), white, Clip::circle},
        {"round finance", moduleWith("round_finance"), false, Style::placeholder,
         u"currency_exchange"_s, rgb(0xFF0A1A2E), white, Clip::circle},
        {"round horoscope", moduleWith("round_horoscope"), false, Style::placeholder,
         u"auto_awesome"_s, rgb(0xFF000C1A), white, Clip::circle},
        {"round stock", moduleWith("round_stock"), false, Style::placeholder, u"show_chart"_s,
         rgb(0xFF0A1A2E), white, Clip::circle},
        {"unknown",
         moduleWith("weird_thing"),
         false,
         Style::placeholder,
         u"help"_s,
         {},
         {},
         Clip::none},
    };
}

} // namespace

TEST(ThumbnailDrawing, ChosenPerKind)
{
    for (const Look &look : looks()) {
        // Besides the table, a clock defaults to the HH:mm pattern, and a text item's local file
        // becomes its picture path.
        const ThumbnailDrawing drawing = ThumbnailDrawing::of(look.item, look.round);
        EXPECT_EQ(drawing.style, look.style) << look.name;
        EXPECT_EQ(drawing.icon, look.icon) << look.name;
        EXPECT_EQ(drawing.background, look.background) << look.name;
        EXPECT_EQ(drawing.foreground, look.foreground) << look.name;
        EXPECT_EQ(drawing.clip, look.clip) << look.name;
    }
    const ThumbnailDrawing clock = ThumbnailDrawing::of(itemOfKind(PlaylistItemType::clock), false);
    EXPECT_EQ(clock.pattern, u"HH:mm"_s);
    const ThumbnailDrawing text = ThumbnailDrawing::of(
        itemOfKind(PlaylistItemType::text, [](auto &i) { i.localFilePath = u"/d/bg.jpg"_s; }),
        false);
    EXPECT_EQ(text.picturePath, u"/d/bg.jpg"_s);
}

// A name the font does not know would be drawn as its letters, many glyphs wide.
TEST(ThumbnailDrawing, EveryIconNameIsOneGlyphOfTheFont)
{
    // An icon name the font does not know would be drawn as its letters, far wider than 24 px. One
    // glyph fits within 24.5, which leaves room for rounding. Items with no icon, text and clock,
    // are skipped.
    const QFontMetricsF metrics(materialIconFont(24));
    for (const Look &look : looks()) {
        const QString icon = ThumbnailDrawing::of(look.item, look.round).icon;
        if (icon.isEmpty()) continue;
        EXPECT_LE(metrics.horizontalAdvance(icon), 24.5) << icon.toStdString();
    }
}
