/*
 * Checks ModuleSettings from its readers to its save helpers. The typed readers look up a key in a
 * stored JSON map and give back the caller's default whenever the key is missing or holds another
 * JSON type. The static writers set or drop keys in a copied map and leave the map read at opening
 * as it was. Durations come from a table per raw type, and typed text is turned into seconds by a
 * rule. saveRound and saveInfo build a PlaylistItem that keeps an edited item's id, transition and
 * other extra keys, and pick its "_legalFiles" by a Files rule.
 */
#include "config/api_keys.h"
#include "models/modules/module_settings.h"
#include "models/modules/service_item.h"

#include <gtest/gtest.h>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

// Each key serves a check below: "offText" and "count" hold the wrong JSON type for boolean and
// text, "odd" differs from an allowed style only by case, "badBg" is text that is no colour, and
// "bgNumber" is a number where a colour is read.
const Json kStored = Json::parse(R"({
    "on": true, "offText": "true", "label": "Boulangerie", "count": 3,
    "style": "digital", "odd": "DIGITAL", "bg": "#112233", "badBg": "bleu", "bgNumber": 7
})");

// Builds an item as if read from storage, with old settings under settingsKey, a "_legalFiles" map
// and an unrelated "other" key, so a save can be checked for what it keeps from an edited item and
// what it drops for a new one.
PlaylistItem storedModule(const char *rawType, const char *settingsKey)
{
    PlaylistItem item;
    item.id = u"module-1"_s;
    item.type = PlaylistItemType::unknown;
    item.rawType = QString::fromUtf8(rawType);
    item.durationSec = 42;
    item.transition = u"fade"_s;
    item.extra = Json::object();
    item.extra[settingsKey] = Json{{"old", 1}};
    item.extra["_legalFiles"] = Json{{"logo.png", "/tmp/logo.png"}};
    item.extra["other"] = "kept";
    return item;
}

} // namespace

TEST(ModuleSettings, ReadersTakeTheExpectedTypeElseTheDefault)
{
    const ModuleSettings cfg(kStored);
    const QStringList styles{u"analog"_s, u"digital"_s};

    EXPECT_TRUE(cfg.boolean("on", false));
    EXPECT_FALSE(cfg.boolean("offText", false)); // a text is not a boolean
    EXPECT_TRUE(cfg.boolean("missing", true));

    EXPECT_EQ(cfg.text("label"), u"Boulangerie"_s);
    // "count" holds the number 3, so text() gives back the default "x" rather than turning it into
    // "3".
    EXPECT_EQ(cfg.text("count", u"x"_s), u"x"_s);
    // With no default given, a missing key reads as an empty string.
    EXPECT_EQ(cfg.text("missing"), u""_s);

    EXPECT_EQ(cfg.oneOf("style", styles, u"analog"_s), u"digital"_s);
    EXPECT_EQ(cfg.oneOf("odd", styles, u"analog"_s), u"analog"_s); // case matters
    // A number can never match one of the allowed styles, so the default wins.
    EXPECT_EQ(cfg.oneOf("count", styles, u"analog"_s), u"analog"_s);

    const QColor fallback(0x0E, 0x27, 0x40);
    EXPECT_EQ(cfg.color("bg", fallback), QColor(0x11, 0x22, 0x33));
    // "bleu" is text but does not read as a colour, so the fallback is returned.
    EXPECT_EQ(cfg.color("badBg", fallback), fallback);
    EXPECT_EQ(cfg.color("bgNumber", fallback), fallback);
    EXPECT_EQ(cfg.color("missing", fallback), fallback);

    // hasText looks only at the JSON type: "badBg" counts although it is no colour, while the
    // number in "bgNumber" does not.
    EXPECT_TRUE(cfg.hasText("badBg"));
    EXPECT_FALSE(cfg.hasText("bgNumber"));

    // A settings entry that is not a map reads as an empty one.
    for (const Json &notAMap : {Json("texte"), Json::array({1}), Json(nullptr), Json(4)}) {
        const ModuleSettings odd(notAMap);
        EXPECT_EQ(odd.copy(), Json::object()) << notAMap.dump();
        EXPECT_TRUE(odd.boolean("on", true));
    }
}

TEST(ModuleSettings, WritersSetOrRemoveAndKeepUnknownKeys)
{
    const ModuleSettings cfg(Json{{"unknown", {1, 2}}, {"label", "old"}, {"bg", "#000000"}});
    Json out = cfg.copy();
    // Blank text removes the key, which is why "label" is gone from the expected map; the next
    // call shows the text is trimmed before it is stored.
    ModuleSettings::setOrRemoveText(out, "label", u"  "_s);
    ModuleSettings::setOrRemoveText(out, "title", u"  Chez Paul "_s);
    // Only std::nullopt removes a key, so "bg" goes while the JSON false given for "flag" is
    // written.
    ModuleSettings::setOrRemove(out, "bg", std::nullopt);
    ModuleSettings::setOrRemove(out, "flag", Json(false));
    // The colour is written as "#RRGGBB" in upper case: 0xF4, 0xB3, 0x31 gives "#F4B331".
    ModuleSettings::setColor(out, "ink", QColor(0xF4, 0xB3, 0x31));
    EXPECT_EQ(out, Json::parse(R"({"unknown":[1,2],"title":"Chez Paul","flag":false,
                                   "ink":"#F4B331"})"));
    // The map read at opening is never changed by a save.
    EXPECT_EQ(cfg.opened(), Json::parse(R"({"unknown":[1,2],"label":"old","bg":"#000000"})"));
}

TEST(ModuleSettings, DurationTableAndRule)
{
    struct Case
    {
        const char *rawType;
        ModuleDuration expected;
    };
    // Each raw type's expected ModuleDuration; the second value is the one durationSec falls back
    // to, as the check on round_horoscope below shows.
    const Case table[] = {
        {"round_clock", {15, 15}},       {"round_weather", {15, 15}}, {"round_countdown", {15, 15}},
        {"round_horoscope", {36, 15}},   {"round_finance", {20, 15}}, {"world_clock", {15, 15}},
        {"round_world_clock", {15, 15}}, {"birthdays", {15, 15}},     {"round_birthdays", {15, 15}},
        {"day_info", {20, 20}},          {"round_day", {20, 20}},     {"finance", {20, 20}},
    };
    for (const Case &c : table) {
        EXPECT_EQ(ModuleSettings::durationFor(QString::fromLatin1(c.rawType)), c.expected)
            << c.rawType;
    }

    // Text is trimmed and may carry a plus sign; "3" and "40" are kept, while "2", zero,
    // negatives, empty text, letters and decimals all give day_info's fallback of 20.
    const std::pair<QString, int> texts[] = {
        {u" 40 "_s, 40}, {u"3"_s, 3}, {u"+4"_s, 4},   {u"2"_s, 20},   {u"0"_s, 20},
        {u"-5"_s, 20},   {u""_s, 20}, {u"abc"_s, 20}, {u"7.5"_s, 20},
    };
    for (const auto &[text, seconds] : texts) {
        EXPECT_EQ(ModuleSettings::durationSec(text, u"day_info"_s), seconds) << text.toStdString();
    }
    // Empty text for round_horoscope gives 15, the second value of its table entry, not the first
    // value 36.
    EXPECT_EQ(ModuleSettings::durationSec(u""_s, u"round_horoscope"_s), 15);
}

TEST(ModuleSettings, SavesKeepTheEditedItemAndApplyTheFilesRule)
{
    ApiKeys keys;
    keys.openWeatherMapApiKey = u"dummy-weather"_s;
    const Json settings{{"city", "Lyon,FR"}};
    const Json files{{"brand.png", "/media/brand.png"}};
    const Json oldFiles{{"logo.png", "/tmp/logo.png"}};

    struct Case
    {
        const char *name;
        bool editing;
        ModuleSettings::Files rule;
        Json files;
        // The "_legalFiles" expected after the save; null: absent.
        Json expectedFiles;
    };
    // keepEdited keeps the edited item's files and gives a new item none; replace writes the given
    // files, and an empty map removes the key even from an edited item.
    const Case table[] = {
        {"new, keep", false, ModuleSettings::Files::keepEdited, Json::object(), nullptr},
        {"new, with files", false, ModuleSettings::Files::replace, files, files},
        {"edited, keep", true, ModuleSettings::Files::keepEdited, Json::object(), oldFiles},
        {"edited, replace by none", true, ModuleSettings::Files::replace, Json::object(), nullptr},
        {"edited, replace", true, ModuleSettings::Files::replace, files, files},
    };
    for (const Case &c : table) {
        // Built afresh for each case, so no save can affect the next one.
        const PlaylistItem stored = storedModule("round_weather", "round");
        const std::optional<PlaylistItem> initial =
            c.editing ? std::optional(stored) : std::nullopt;
        const PlaylistItem item = ModuleSettings::saveRound(keys, settings, 20, initial,
                                                            u"round_weather"_s, c.rule, c.files);
        EXPECT_EQ(item.id, c.editing ? u"module-1"_s : u""_s) << c.name;
        EXPECT_EQ(item.durationSec, 20) << c.name;
        EXPECT_EQ(item.rawType, u"round_weather"_s) << c.name;
        // The settings are stored under "round", with the weather API key from ApiKeys added next
        // to the given city.
        EXPECT_EQ(item.extra["round"],
                  Json::parse(R"({"city":"Lyon,FR","apiKey":"dummy-weather"})"))
            << c.name;
        EXPECT_EQ(item.transition, c.editing ? std::optional(u"fade"_s) : std::nullopt) << c.name;
        // A new item starts empty, so the unrelated "other" key survives only when editing.
        EXPECT_EQ(item.extra.contains("other"), c.editing) << c.name;
        const auto found = item.extra.find("_legalFiles");
        EXPECT_EQ(found == item.extra.end() ? Json(nullptr) : *found, c.expectedFiles) << c.name;
    }

    // Info modules go through infoModuleItem, which keeps the edited item itself.
    const PlaylistItem day = storedModule("day_info", "day");
    // No Files rule is given here, and the edited item's "_legalFiles" come through unchanged.
    const PlaylistItem edited =
        ModuleSettings::saveInfo(keys, Json{{"a", 1}}, 25, day, u"day_info"_s);
    EXPECT_EQ(edited.id, u"module-1"_s);
    EXPECT_EQ(edited.durationSec, 25);
    EXPECT_EQ(edited.extra["day"], (Json{{"a", 1}}));
    EXPECT_EQ(edited.extra["_legalFiles"], oldFiles);
    EXPECT_EQ(edited.extra["other"], "kept");
    const PlaylistItem birthdays =
        ModuleSettings::saveInfo(keys, Json::object(), 15, storedModule("birthdays", "birthdays"),
                                 u"birthdays"_s, ModuleSettings::Files::replace, files);
    EXPECT_EQ(birthdays.extra["_legalFiles"], files);
}
