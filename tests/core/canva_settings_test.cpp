// The Canva item's settings as plain values: how a stored map reads, choosing a design and its
// pages, the durations, and the map written on saving.
#include "models/modules/canva_settings.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Builds a design with the given id, size and page count. The title is fixed, and the remaining
// fields are empty or 0.
CanvaDesign design(const char *id, long long width, long long height, long long pages)
{
    return CanvaDesign{QString::fromUtf8(id), u"Affiche"_s, {}, width, height, pages, 0};
}

TEST(CanvaSettings, aStoredMapReadsWithItsFallbacks)
{
    // An empty map gives no design, images, 10 per page, auto update on, landscape, and all pages
    // shown (pages is nullopt).
    const CanvaSettings empty = CanvaSettings::read(Json::object());
    EXPECT_EQ(empty.design, std::nullopt);
    EXPECT_EQ(empty.kind, u"images"_s);
    EXPECT_EQ(empty.perPage, 10);
    EXPECT_TRUE(empty.autoUpdate);
    EXPECT_EQ(empty.orientation, u"horizontal"_s);
    EXPECT_FALSE(empty.portrait);
    EXPECT_EQ(empty.pages, std::nullopt);

    // The page count 4.9 is truncated to 4. In the pages list, 1.7 becomes 1, while the string "2"
    // and null are dropped, leaving {1, 3}. A perPage of 1000 is capped at 600, and the quality
    // "vertical_1080p" gives the vertical orientation.
    const CanvaSettings full = CanvaSettings::read(Json::parse(R"({
        "design": "D1", "title": "Menu", "pageCount": 4.9, "kind": "video",
        "pages": [3, 1.7, "2", null], "perPage": 1000, "auto": false,
        "quality": "vertical_1080p", "portrait": true})"));
    EXPECT_EQ(full.design, u"D1"_s);
    EXPECT_EQ(full.title, u"Menu"_s);
    EXPECT_EQ(full.pageCount, 4);
    EXPECT_TRUE(full.video());
    EXPECT_EQ(full.pages, (std::set<long long>{1, 3}));
    EXPECT_EQ(full.perPage, 600);
    EXPECT_FALSE(full.autoUpdate);
    EXPECT_EQ(full.orientation, u"vertical"_s);
    EXPECT_TRUE(full.portrait);

    // kind and quality match only in lowercase, so "Video" and "Vertical" fall back. A perPage of
    // 1 is raised to 3, and the string "20" falls back to 10. An empty pages list, or one with no
    // numbers, means all pages. A portrait value that is not a boolean reads as false, and an
    // empty design id reads as no design.
    const struct
    {
        const char *json;
        const char *kind;
        int perPage;
        bool allPages;
        const char *orientation;
        bool portrait;
    } cases[] = {
        {R"({"design": "", "kind": "Video", "perPage": 1})", "images", 3, true, "horizontal",
         false},
        {R"({"pages": [], "perPage": "20", "quality": "horizontal"})", "images", 10, true,
         "horizontal", false},
        {R"({"pages": ["a"], "quality": "Vertical", "portrait": "yes"})", "images", 10, true,
         "horizontal", false},
        // "quality" is written for videos only: an images item of a portrait design reads back
        // as landscape.
        {R"({"kind": "images", "portrait": true})", "images", 10, true, "horizontal", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const CanvaSettings read = CanvaSettings::read(Json::parse(c.json));
        EXPECT_EQ(read.design, std::nullopt);
        EXPECT_EQ(read.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(read.perPage, c.perPage);
        EXPECT_EQ(!read.pages.has_value(), c.allPages);
        EXPECT_EQ(read.orientation, QString::fromUtf8(c.orientation));
        EXPECT_EQ(read.portrait, c.portrait);
    }
}

// Any string counts as a connection, even an empty one. A number, null, a missing key or a map
// that is not an object does not.
TEST(CanvaSettings, aStoredMapNamesItsConnectionWithAnyText)
{
    const struct
    {
        const char *stored;
        bool has;
    } cases[] = {
        {R"({"connection":"c1"})", true}, {R"({"connection":""})", true},
        {R"({"connection":7})", false},   {R"({"connection":null})", false},
        {R"({"design":"D1"})", false},    {"[]", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CanvaSettings::hasConnection(Json::parse(c.stored)), c.has) << c.stored;
}

TEST(CanvaSettings, choosingADesignAndItsPages)
{
    CanvaSettings settings;
    // A taller-than-wide design is portrait, and it sets the orientation to vertical.
    settings.select(design("D1", 1080, 1920, 75));
    EXPECT_TRUE(settings.portrait);
    EXPECT_EQ(settings.orientation, u"vertical"_s);
    // Turns "all pages" into an explicit set of all 75, so that a single page can then be removed.
    settings.chooseEachPage();
    EXPECT_EQ(settings.pages->size(), 75u);
    settings.togglePage(3);
    EXPECT_EQ(settings.shownPages(), 74);

    // The chosen card tapped again keeps the pages but takes the design's orientation back.
    settings.orientation = u"horizontal"_s;
    settings.select(design("D1", 1080, 1920, 75));
    EXPECT_EQ(settings.shownPages(), 74);
    EXPECT_EQ(settings.orientation, u"vertical"_s);

    // Another design shows all its pages; a square one is landscape.
    settings.select(design("D2", 1000, 1000, 2));
    EXPECT_EQ(settings.pages, std::nullopt);
    EXPECT_FALSE(settings.portrait);
    EXPECT_EQ(settings.orientation, u"horizontal"_s);

    // A damaged page count chooses no more pages than a design can have, without hanging.
    settings.pageCount = std::numeric_limits<long long>::max();
    settings.chooseEachPage();
    EXPECT_EQ(settings.pages->size(), std::size_t(CanvaSettings::kMostPagesChosen));
    // The set holds kMostPagesChosen pages, and the largest of them is kMostPagesChosen.
    EXPECT_EQ(*settings.pages->rbegin(), CanvaSettings::kMostPagesChosen);

    // The last chosen page cannot be removed.
    settings.pages = std::set<long long>{2};
    settings.togglePage(2);
    EXPECT_EQ(settings.pages, (std::set<long long>{2}));
    // Toggling a page that is absent adds it.
    settings.togglePage(1);
    EXPECT_EQ(settings.pages, (std::set<long long>{1, 2}));
}

TEST(CanvaSettings, durations)
{
    const struct
    {
        long long pageCount;
        std::optional<std::set<long long>> pages;
        int perPage;
        long long shown;
        int item;
    } images[] = {
        {8, std::set<long long>{1, 4, 6}, 10, 30, 30},
        {1, std::nullopt, 5, 5, 5},
        {200, std::nullopt, 30, 6000, 3600},
        {0, std::nullopt, 3, 3, 3},
        // A damaged map's page count: the largest number shown, the longest duration saved.
        {std::numeric_limits<long long>::max(), std::nullopt, 600,
         std::numeric_limits<long long>::max(), 3600},
    };
    for (const auto &c : images) {
        CanvaSettings settings;
        settings.pageCount = c.pageCount;
        settings.pages = c.pages;
        settings.perPage = c.perPage;
        EXPECT_EQ(settings.imagesSeconds(), c.shown) << c.pageCount;
        // For images the typed "900" is not used. The duration comes from the pages instead.
        EXPECT_EQ(settings.itemDuration(u"900"_s), c.item) << c.pageCount;
    }

    CanvaSettings video;
    video.kind = u"video"_s;
    const struct
    {
        const char *typed;
        int seconds;
    } typed[] = {{"4", 30},  {"", 30},     {"abc", 30},       {"900", 900},
                 {" 5 ", 5}, {"12.5", 30}, {"100000", 100000}};
    for (const auto &c : typed)
        EXPECT_EQ(video.itemDuration(QString::fromUtf8(c.typed)), c.seconds) << c.typed;
}

TEST(CanvaSettings, theSavedMapIsBuiltAnew)
{
    const Json stored = Json::parse(R"({"connection": "old", "design": "D1", "title": "Menu",
        "pageCount": 3, "sync": 1700000000000, "extra": 1, "quality": "vertical_1080p"})");
    CanvaSettings settings = CanvaSettings::read(stored);

    // With false, the stored connection "old" is kept and "cur" is ignored. A nullopt sync keeps
    // the stored sync. Keys the settings do not own ("extra") are left out, and "quality" is
    // written only for video. The expected strings also fix the key order.
    EXPECT_EQ(settings.toJson(stored, false, u"cur"_s, std::nullopt).dump(),
              R"({"connection":"old","portrait":false,"design":"D1","title":"Menu",)"
              R"("kind":"images","pageCount":3,"perPage":10,"auto":true,"sync":1700000000000})");

    settings.kind = u"video"_s;
    settings.pages = std::set<long long>{3, 1};
    // With true, the given connection and sync replace the stored ones. Pages are written sorted,
    // and the quality stored for a vertical design is written for this video.
    EXPECT_EQ(settings.toJson(stored, true, u"cur"_s, 1234).dump(),
              R"({"connection":"cur","portrait":false,"design":"D1","title":"Menu",)"
              R"("kind":"video","pages":[1,3],"pageCount":3,"perPage":10,)"
              R"("quality":"vertical_1080p","auto":true,"sync":1234})");

    // All pages chosen one by one save no list; without a connection it is null.
    settings.chooseEachPage();
    settings.kind = u"images"_s;
    EXPECT_EQ(settings.toJson(Json::object(), true, std::nullopt, std::nullopt).dump(),
              R"({"connection":null,"portrait":false,"design":"D1","title":"Menu",)"
              R"("kind":"images","pageCount":3,"perPage":10,"auto":true})");
}

} // namespace
} // namespace vp
