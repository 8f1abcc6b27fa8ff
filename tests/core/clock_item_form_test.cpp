/*
 * Tests ClockItemForm, which reads the clock options from a playlist item's extra JSON and writes
 * them back. Reading an item takes each key only when it has the expected JSON kind and a known
 * value, and falls back to defaults otherwise. Reading with no item gives a new clock's defaults,
 * where the details are on, unlike a stored item without the key. Writing starts from the extra
 * that was opened, keeps keys it does not own, and sets or removes only the clock keys according
 * to the form and whether the clock is analog.
 */
#include "models/modules/clock_item_form.h"
#include "models/playlist_item.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

PlaylistItem storedClock(const Json &extra)
{
    // An analog clock item whose extra is replaced by the given JSON.
    return PlaylistItem::clock(ClockItemParams{.id = u"c1"_s, .clockStyle = u"analog"_s})
        .copyWith({.extra = extra});
}

} // namespace

TEST(ClockItemForm, ReadsWhatTheStoredKeysHold)
{
    struct Case
    {
        const char *name;
        const char *extra;
        QString numerals;
        bool details;
        QString label;
        QString message;
    };
    // Uppercase "ROMAN", the string "true", an array label and a numeric message are all ignored,
    // as is an extra that is not an object. Each falls back to the stored-item defaults: all
    // numerals and no details.
    const Case cases[] = {
        {"all keys",
         R"({"clockNumerals":"roman","clockDetails":true,"clockLabel":"Boutique","clockMessage":"Salut"})",
         u"roman"_s, true, u"Boutique"_s, u"Salut"_s},
        {"no key", "{}", u"all"_s, false, QString(), QString()},
        {"wrong kinds",
         R"({"clockNumerals":"ROMAN","clockDetails":"true","clockLabel":["x"],"clockMessage":7})",
         u"all"_s, false, QString(), QString()},
        {"details off", R"({"clockNumerals":"none","clockDetails":false})", u"none"_s, false,
         QString(), QString()},
        {"extra not an object", "[1]", u"all"_s, false, QString(), QString()},
    };
    for (const Case &c : cases) {
        const PlaylistItem item = storedClock(Json::parse(c.extra));
        const ClockItemForm form = ClockItemForm::read(&item);
        EXPECT_EQ(form.numerals, c.numerals) << c.name;
        EXPECT_EQ(form.details, c.details) << c.name;
        EXPECT_EQ(form.label, c.label) << c.name;
        EXPECT_EQ(form.message, c.message) << c.name;
    }
}

TEST(ClockItemForm, ANewClockShowsTheDetailsWithAllNumerals)
{
    const ClockItemForm form = ClockItemForm::read(nullptr);
    EXPECT_EQ(form.numerals, u"all"_s);
    EXPECT_TRUE(form.details);
    EXPECT_TRUE(form.label.isEmpty());
    EXPECT_TRUE(form.message.isEmpty());
}

TEST(ClockItemForm, WritesOnlyTheClocksKeysOverTheOpenedExtra)
{
    // "_local" is a key the form does not own and must survive every write. The stored
    // clockDetails and clockLabel are there to be overwritten or removed.
    const char *const opened = R"({"_local":"garde","clockDetails":true,"clockLabel":"Ancien"})";
    struct Case
    {
        const char *name;
        ClockItemForm form;
        bool analog;
        const char *opened;
        const char *written;
    };
    // Texts are trimmed, and a blank text removes its key, even the stored "Ancien" label.
    // clockDetails is written only as true, and only for an analog clock; otherwise the stored key
    // is removed. Existing keys keep their place and new ones are appended. An opened value that
    // is not an object is replaced by a new object.
    const Case cases[] = {
        {"analog with details",
         {u"roman"_s, true, u"  Chez Lou "_s, u"Bonne journée !"_s},
         true,
         opened,
         R"({"_local":"garde","clockDetails":true,"clockLabel":"Chez Lou","clockNumerals":"roman","clockMessage":"Bonne journée !"})"},
        {"digital drops the details",
         {u"all"_s, true, u"Ancien"_s, QString()},
         false,
         opened,
         R"({"_local":"garde","clockLabel":"Ancien","clockNumerals":"all"})"},
        {"details off",
         {u"quarters"_s, false, u"Ancien"_s, QString()},
         true,
         opened,
         R"({"_local":"garde","clockLabel":"Ancien","clockNumerals":"quarters"})"},
        {"blank texts are removed",
         {u"all"_s, true, u"   "_s, u" "_s},
         true,
         opened,
         R"({"_local":"garde","clockDetails":true,"clockNumerals":"all"})"},
        {"opened not an object",
         {u"none"_s, true, QString(), QString()},
         true,
         "null",
         R"({"clockNumerals":"none","clockDetails":true})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.form.write(Json::parse(c.opened), c.analog).dump(), c.written) << c.name;
}
