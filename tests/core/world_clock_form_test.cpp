/*
 * Tests the editor form behind flat and round world clock items, and the preview it describes.
 * Every test starts from WorldClockForm::read, which fills the form from a stored playlist item,
 * or from defaults when there is none. Its round flag chooses the item type and whether the
 * settings sit under a "world" or a "round" key. The tests then edit public fields or call the
 * list and theme methods. Saved items are compared as exact JSON text, so the order of keys
 * matters as much as their values.
 */
#include "models/modules/info_item.h"
#include "models/modules/world_clock_form.h"
#include "models/modules/world_clock_preview.h"
#include "support/info_module_item.h"
#include "support/playlist_item_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

WorldClockCity city(const char *name, const char *zone)
{
    return {QString::fromUtf8(name), QString::fromUtf8(zone)};
}

// Saves as the editor does: the settings the item was opened with, or an empty object for a new
// item, go in beside the form, so keys the form does not know can be carried over.
QString savedJson(const WorldClockForm &form, const std::optional<PlaylistItem> &initial,
                  int durationSec = 15)
{
    const ModuleSettings opened(initial ? InfoItem::moduleConfig(*initial) : Json::object());
    const ApiKeys keys = test::dummyApiKeys();
    return QString::fromStdString(
        form.save(keys, opened, durationSec, initial).toJson(keys).dump());
}

// The three cities a new form starts with, in order, as they appear inside saved settings.
const QString kDefaultCities = QStringLiteral(
    R"("cities":[{"name":"Paris","zone":"Europe/Paris"},{"name":"New York","zone":"America/New_York"},{"name":"Pékin","zone":"Asia/Shanghai"}])");

} // namespace

TEST(WorldClockForm, OpensFromWhatTheItemHolds)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        bool round;
        QList<WorldClockCity> cities;
        bool seconds;
        QString perCity;
    };
    const QList<WorldClockCity> defaults = WorldClockForm::defaultCities();
    // Only a new form gets the default cities; a stored empty or unreadable list stays empty and
    // cannot be saved. Round forms default to seconds on and flat ones to off. Per-city seconds
    // are read as a number and rounded half away from zero, but not clamped. The string "10" is
    // passed over for the default 5.
    const Case cases[] = {
        {"new flat", std::nullopt, false, defaults, false, u"5"_s},
        {"new round", std::nullopt, true, defaults, true, u"5"_s},
        {"stored empty list",
         test::infoModule(u"world_clock"_s, R"({"cities":[]})"),
         false,
         {},
         false,
         u"5"_s},
        {"stored list unreadable",
         test::infoModule(u"round_world_clock"_s, R"({"cities":"Paris"})"),
         true,
         {},
         true,
         u"5"_s},
        {"bad elements skipped, names fall back to the zone",
         test::infoModule(u"world_clock"_s, R"({"cities":[{"name":"Ici","zone":"Europe/Paris"},
            {"zone":""},{"name":"Sans zone"},"Tokyo",{"zone":"Asia/Tokyo"},
            {"name":"","zone":"Asia/Seoul"},{"name":5,"zone":"Asia/Dubai"},{"zone":7}],
            "seconds":true,"perCity":"10"})"),
         false,
         {city("Ici", "Europe/Paris"), city("Asia/Tokyo", "Asia/Tokyo"), city("", "Asia/Seoul"),
          city("Asia/Dubai", "Asia/Dubai")},
         true,
         u"5"_s},
        {"perCity rounded",
         test::infoModule(u"round_world_clock"_s, R"({"perCity":7.6,"seconds":1})"),
         true,
         {},
         true,
         u"8"_s},
        {"perCity half away from zero",
         test::infoModule(u"round_world_clock"_s, R"({"perCity":-2.5})"),
         true,
         {},
         true,
         u"-3"_s},
        {"perCity whole",
         test::infoModule(u"round_world_clock"_s, R"({"perCity":90})"),
         true,
         {},
         true,
         u"90"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WorldClockForm form = WorldClockForm::read(c.initial, c.round);
        // Entries that are not objects or lack a string zone are dropped. A missing or non-string
        // name takes the zone, but an empty name string is kept as it is.
        EXPECT_EQ(form.cities, c.cities);
        // A form can be saved exactly when it holds at least one city.
        EXPECT_EQ(form.canSave(), !c.cities.isEmpty());
        EXPECT_EQ(form.seconds, c.seconds);
        EXPECT_EQ(form.perCityText, c.perCity);
        EXPECT_EQ(form.rawType(), c.round ? u"round_world_clock"_s : u"world_clock"_s);
    }
}

TEST(WorldClockForm, ReadsChoicesAndColoursWithTheirFallbacks)
{
    // Each setting that fails its check falls back on its own: an unreadable ink colour becomes
    // white, and an accent given as a number becomes #F4B331. Header flags come from the item
    // itself, not from its settings, and only a real boolean counts, so the string "true" reads as
    // false.
    const WorldClockForm stored = WorldClockForm::read(
        test::infoModule(u"world_clock"_s,
                         R"({"style":"digital","numerals":"roman","dayNight":false,"bg":"#F3F5F8",
                        "ink":"nope","accent":12,"roundLayout":"compact"})",
                         R"({"headerLogo":true,"headerClock":"true"})"),
        false);
    EXPECT_TRUE(stored.isDigital());
    EXPECT_EQ(stored.numerals, u"roman"_s);
    EXPECT_FALSE(stored.dayNight);
    EXPECT_EQ(stored.bg, QColor(0xF3, 0xF5, 0xF8));
    EXPECT_EQ(stored.ink, QColor(Qt::white));
    EXPECT_EQ(stored.accent, QColor(0xF4, 0xB3, 0x31));
    EXPECT_TRUE(stored.isCompact());
    EXPECT_TRUE(stored.headerLogo);
    EXPECT_FALSE(stored.headerClock);

    // Choices are matched with their exact case, so "Digital", "ROMAN" and "Compact" all fall
    // back, and a missing bg takes the default #13324A.
    const WorldClockForm odd = WorldClockForm::read(
        test::infoModule(u"world_clock"_s,
                         R"({"style":"Digital","numerals":"ROMAN","roundLayout":"Compact"})"),
        false);
    EXPECT_FALSE(odd.isDigital());
    EXPECT_EQ(odd.numerals, u"all"_s);
    EXPECT_FALSE(odd.isCompact());
    EXPECT_EQ(odd.bg, QColor(0x13, 0x32, 0x4A));
}

TEST(WorldClockForm, SavesThePlayerSettings)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        bool round;
        std::function<void(WorldClockForm &)> change;
        QString json;
    };
    // Known keys keep their stored place, new ones follow in a fixed order, and unknown keys such
    // as "later" stay. Flat items drop perCity and roundLayout. Round items write both, clamping
    // perCity text "1" to 2 and rounding a stored 7.6 to 8. A city stored with only a zone gains
    // that zone as its name. Header flags sit at item level: a flat item writes only the true ones
    // and a round item writes none. The item-level key "other" survives, while "_legalFiles" is
    // not written.
    const Case cases[] = {
        {"new flat",
         std::nullopt,
         false,
         {},
         uR"({"id":"","type":"world_clock","world":{)"_s + kDefaultCities +
             uR"(,"style":"analog","numerals":"all","dayNight":true,"seconds":false,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331"},"durationSec":15})"_s},
        {"new round, per-city seconds raised to 2", std::nullopt, true,
         [](WorldClockForm &f) { f.perCityText = u"1"_s; },
         uR"({"id":"","type":"round_world_clock","round":{)"_s + kDefaultCities +
             uR"(,"style":"analog","numerals":"all","dayNight":true,"seconds":true,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331","perCity":2,"roundLayout":"scroll"},"durationSec":15})"_s},
        {"flat edit drops the round keys, keeps unknown ones and sets the header flags",
         test::infoModule(
             u"world_clock"_s,
             R"({"later":"kept","perCity":9,"roundLayout":"compact","cities":[{"zone":"Asia/Tokyo"}]})",
             R"({"headerClock":true,"_legalFiles":{"a.png":"/x/a.png"},"other":1})"),
         false,
         [](WorldClockForm &f) {
             f.headerClock = false;
             f.headerLogo = true;
             f.style = u"digital"_s;
         },
         uR"({"id":"m1","type":"world_clock","other":1,"world":{"later":"kept","cities":[{"name":"Asia/Tokyo","zone":"Asia/Tokyo"}],"style":"digital","numerals":"all","dayNight":true,"seconds":false,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331"},"headerLogo":true,"durationSec":15})"_s},
        {"round edit removes both header flags whatever was stored",
         test::infoModule(u"round_world_clock"_s,
                          R"({"cities":[{"name":"Oslo","zone":"Europe/Berlin"}],"perCity":7.6})",
                          R"({"headerLogo":true,"headerClock":true})"),
         true,
         [](WorldClockForm &f) {
             f.headerClock = true;
             f.headerLogo = true;
             f.roundLayout = u"compact"_s;
         },
         uR"({"id":"m1","type":"round_world_clock","round":{"cities":[{"name":"Oslo","zone":"Europe/Berlin"}],"perCity":8,"style":"analog","numerals":"all","dayNight":true,"seconds":true,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331","roundLayout":"compact"},"durationSec":15})"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WorldClockForm form = WorldClockForm::read(c.initial, c.round);
        if (c.change) c.change(form);
        EXPECT_EQ(savedJson(form, c.initial), c.json);
    }
}

TEST(WorldClockForm, PerCitySecondsAreClampedAndFallBackToFive)
{
    // Text is trimmed and may carry a plus sign. Whole numbers are clamped into 2 to 60, and
    // empty, decimal or non-numeric text gives 5.
    const std::pair<QString, int> cases[] = {
        {u"1"_s, 2},  {u"2"_s, 2}, {u" 8 "_s, 8}, {u"+60"_s, 60}, {u"90"_s, 60},
        {u"-4"_s, 2}, {u""_s, 5},  {u"7.5"_s, 5}, {u"dix"_s, 5},
    };
    for (const auto &[text, seconds] : cases) {
        EXPECT_EQ(WorldClockForm::perCitySec(text), seconds) << text.toStdString();
    }
}

TEST(WorldClockForm, ListOperations)
{
    // A new form holds the three defaults. The same city may be added twice, and an added entry
    // keeps only its name and zone. The list stops at six: once canAddCity is false, add refuses
    // and changes nothing.
    WorldClockForm form = WorldClockForm::read(std::nullopt, false);
    const WorldCityChoice tokyo{u"Tokyo"_s, u"Japon"_s, u"Asia/Tokyo"_s};
    EXPECT_TRUE(form.add(tokyo));
    EXPECT_TRUE(form.add(tokyo));
    EXPECT_TRUE(form.add(worldCities().first()));
    EXPECT_EQ(form.cities.size(), 6);
    EXPECT_EQ(form.cities[3], form.cities[4]);
    EXPECT_EQ(form.cities[5], city("Paris", "Europe/Paris"));
    EXPECT_FALSE(form.canAddCity());
    EXPECT_FALSE(form.add(tokyo));
    EXPECT_EQ(form.cities.size(), 6);

    // move swaps an entry with its neighbour in the given direction and refuses to step past
    // either end. Moving index 0 down puts New York first, giving New York, Paris, Pékin, Tokyo,
    // Tokyo, Paris; moving index 5 up then puts the last Paris at index 4.
    EXPECT_FALSE(form.move(0, -1));
    EXPECT_FALSE(form.move(5, +1));
    EXPECT_TRUE(form.move(0, +1));
    EXPECT_EQ(form.cities[0], city("New York", "America/New_York"));
    EXPECT_EQ(form.cities[1], city("Paris", "Europe/Paris"));
    EXPECT_TRUE(form.move(5, -1));
    EXPECT_EQ(form.cities[4], city("Paris", "Europe/Paris"));

    // remove refuses index 5 once only five entries are left, and freeing a place lets cities be
    // added again.
    EXPECT_TRUE(form.remove(0));
    EXPECT_FALSE(form.remove(5));
    EXPECT_TRUE(form.canAddCity());
    EXPECT_EQ(form.cities.first(), city("Paris", "Europe/Paris"));
}

TEST(WorldClockForm, DurationHelpOnlyForScrollingThroughSeveralCities)
{
    // For a scrolling round clock the hint is cities times per-city seconds: three cities at "8"
    // give 24 s, and unreadable text counts as 5, giving 15 s. A compact layout, a single city or
    // a flat form give no hint.
    WorldClockForm round = WorldClockForm::read(std::nullopt, true);
    round.perCityText = u"8"_s;
    EXPECT_EQ(round.durationHelp(), u"Au moins 24 s pour voir toutes les villes"_s);
    round.perCityText = u"abc"_s;
    EXPECT_EQ(round.durationHelp(), u"Au moins 15 s pour voir toutes les villes"_s);
    round.roundLayout = u"compact"_s;
    EXPECT_EQ(round.durationHelp(), std::nullopt);
    round.roundLayout = u"scroll"_s;
    round.cities.resize(1);
    EXPECT_EQ(round.durationHelp(), std::nullopt);
    EXPECT_EQ(WorldClockForm::read(std::nullopt, false).durationHelp(), std::nullopt);
}

TEST(WorldClockForm, ThemePresets)
{
    // A known theme sets all three colours, while an unknown name such as "sepia" restores the
    // colours a new form starts with.
    WorldClockForm form = WorldClockForm::read(std::nullopt, false);
    form.applyTheme(u"light"_s);
    EXPECT_EQ(form.bg, QColor(0xF3, 0xF5, 0xF8));
    EXPECT_EQ(form.ink, QColor(0x14, 0x32, 0x4F));
    EXPECT_EQ(form.accent, QColor(0xD9, 0x82, 0x2B));
    form.applyTheme(u"sepia"_s);
    EXPECT_EQ(form.bg, QColor(0x13, 0x32, 0x4A));
    EXPECT_EQ(form.ink, QColor(Qt::white));
    EXPECT_EQ(form.accent, QColor(0xF4, 0xB3, 0x31));
}

TEST(WorldClockPreview, DescribesTheSampleClocks)
{
    // Every sample city shares one zone; the cases below vary only the count, layout and style.
    const auto withCities = [](bool round, int count, const char *layout, const char *style) {
        WorldClockForm form = WorldClockForm::read(std::nullopt, round);
        form.cities.clear();
        const char *names[] = {"Pékin", "Oslo", "Lima", "Doha", "Rome", "Tokyo"};
        for (int i = 0; i < count; ++i)
            form.cities.append(city(names[i], "Asia/Tokyo"));
        form.roundLayout = QString::fromLatin1(layout);
        form.style = QString::fromLatin1(style);
        return WorldClockPreview::describe(form);
    };
    struct Case
    {
        const char *name;
        WorldClockPreview got;
        WorldClockPreview expected;
    };
    // Flat previews show at most four names, with the rest counted as "+N". Their dial is 72 for
    // up to two cities and 60 from three, whatever the layout. Round previews title the first city
    // in capitals. Five compact cities shrink the dial to 80 and list the three names after the
    // first, and three scrolling cities give three dots. An empty list shows the placeholder
    // "Ville".
    const Case cases[] = {
        {"flat, empty",
         withCities(false, 0, "scroll", "analog"),
         {.dialSize = 72, .names = {u"Ville"_s}}},
        {"flat, two",
         withCities(false, 2, "scroll", "digital"),
         {.digital = true, .dialSize = 72, .names = {u"Pékin"_s, u"Oslo"_s}}},
        {"flat, three",
         withCities(false, 3, "scroll", "analog"),
         {.dialSize = 60, .names = {u"Pékin"_s, u"Oslo"_s, u"Lima"_s}}},
        {"flat, five",
         withCities(false, 5, "scroll", "analog"),
         {.dialSize = 60, .names = {u"Pékin"_s, u"Oslo"_s, u"Lima"_s, u"Doha"_s}, .more = u"+1"_s}},
        {"flat, six",
         withCities(false, 6, "compact", "analog"),
         {.dialSize = 60, .names = {u"Pékin"_s, u"Oslo"_s, u"Lima"_s, u"Doha"_s}, .more = u"+2"_s}},
        {"round, empty",
         withCities(true, 0, "compact", "analog"),
         {.round = true, .dialSize = 100, .title = u"VILLE"_s}},
        {"round, one compact",
         withCities(true, 1, "compact", "analog"),
         {.round = true, .dialSize = 100, .title = u"PÉKIN"_s}},
        {"round, five compact",
         withCities(true, 5, "compact", "digital"),
         {.round = true,
          .digital = true,
          .dialSize = 80,
          .title = u"PÉKIN"_s,
          .compactNames = {u"Oslo"_s, u"Lima"_s, u"Doha"_s}}},
        {"round, three scrolling",
         withCities(true, 3, "scroll", "analog"),
         {.round = true, .dialSize = 100, .title = u"PÉKIN"_s, .dots = 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // dialSize is checked on its own first, so a wrong size is reported by name and not only
        // as an unequal struct.
        EXPECT_EQ(c.got.dialSize, c.expected.dialSize);
        EXPECT_EQ(c.got, c.expected);
    }
}
