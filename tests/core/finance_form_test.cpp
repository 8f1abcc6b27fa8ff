/*
 * Tests how FinanceForm opens from a stored finance item, how picking and renaming stocks and
 * changing the reference currency behave, and the exact JSON a save produces. A test reads an
 * item, or nothing for a new board, then applies the form's own methods. Saving merges onto the
 * settings that were opened, using the dummy API keys and a duration, and the result is compared
 * as JSON text.
 */
#include "models/modules/finance_form.h"
#include "models/modules/info_item.h"
#include "support/info_module_item.h"
#include "support/playlist_item_fixtures.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Builds a finance info item from its module settings and the item-level extra keys.
PlaylistItem finance(const char *settings, const char *extra = "{}")
{
    return test::infoModule(u"finance"_s, settings, extra);
}

// Writes each stock as label/symbol, joined by a bar, so both fields and their order are checked
// together.
QString stocksOf(const FinanceForm &form)
{
    QStringList rows;
    for (const FinanceStock &stock : form.stocks)
        rows << stock.label + u'/' + stock.symbol;
    return rows.join(u'|');
}

TEST(FinanceForm, OpensFromTheStoredSettings)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        QString title;
        QString stocks;
        QStringList currencies;
        QStringList crypto;
        QString base;
        bool customBg;
        QColor bg;
        QString theme = u"dark"_s;
    };
    // The night-blue colour #0A1A2E is the default background when none is set.
    const QColor night(0x0A, 0x1A, 0x2E);
    // A new board gets the default title and the default currency and crypto lists. An edited
    // board keeps what it stored, even an empty title or no codes. A title that is not text falls
    // back to the default.
    const Case cases[] = {
        {"new board",
         std::nullopt,
         u"Marchés du jour"_s,
         u""_s,
         {u"USD"_s, u"GBP"_s, u"CHF"_s, u"JPY"_s},
         {u"BTC"_s, u"ETH"_s, u"SOL"_s},
         u"EUR"_s,
         false,
         night},
        {"edited board without codes",
         finance(R"({"title":""})"),
         u""_s,
         u""_s,
         {},
         {},
         u"EUR"_s,
         false,
         night},
        {"codes trimmed and upper-cased, blanks and non-texts skipped",
         finance(R"({"currencies":[" usd ",5,"","  ",null,"gbp"],"crypto":["btc ",{"c":1}],
                     "title":7})"),
         u"Marchés du jour"_s,
         u""_s,
         {u"USD"_s, u"GBP"_s},
         {u"BTC"_s},
         u"EUR"_s,
         false,
         night},
        {"a base in small letters is not a code",
         finance(R"({"base":"usd","currencies":["USD"]})"),
         u"Marchés du jour"_s,
         u""_s,
         {u"USD"_s},
         {},
         u"EUR"_s,
         false,
         night},
        {"the reference leaves the currencies",
         finance(R"({"base":"USD","currencies":["USD","GBP","CHF","JPY","CAD","AUD"]})"),
         u"Marchés du jour"_s,
         u""_s,
         {u"GBP"_s, u"CHF"_s, u"JPY"_s, u"CAD"_s, u"AUD"_s},
         {},
         u"USD"_s,
         false,
         night},
        {"night blue exactly is no custom background",
         finance(R"({"bg":"#0A1A2E","theme":"light"})"),
         u"Marchés du jour"_s,
         u""_s,
         {},
         {},
         u"EUR"_s,
         false,
         night,
         u"light"_s},
        {"night blue in small letters is one",
         finance(R"({"bg":"#0a1a2e","theme":"LIGHT"})"),
         u"Marchés du jour"_s,
         u""_s,
         {},
         {},
         u"EUR"_s,
         true,
         night},
        {"an unreadable colour is a custom background from night blue",
         finance(R"({"bg":"navy"})"),
         u"Marchés du jour"_s,
         u""_s,
         {},
         {},
         u"EUR"_s,
         true,
         night},
        {"stocks need a symbol; a missing name is the trimmed symbol",
         finance(R"({"stocks":[{"symbol":"AIR.PA","label":"Airbus"},{"label":"Sans symbole"},
                     {"symbol":""},"MC.PA",{"symbol":" OR.PA ","label":""},{"symbol":"BN","label":3},{"symbol":4}]})"),
         u"Marchés du jour"_s,
         u"Airbus/AIR.PA|OR.PA/ OR.PA |BN/BN"_s,
         {},
         {},
         u"EUR"_s,
         false,
         night},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FinanceForm form = FinanceForm::read(c.initial);
        EXPECT_EQ(form.title, c.title);
        EXPECT_EQ(stocksOf(form), c.stocks);
        EXPECT_EQ(form.currencies, c.currencies);
        EXPECT_EQ(form.crypto, c.crypto);
        EXPECT_EQ(form.base, c.base);
        EXPECT_EQ(form.customBg, c.customBg);
        EXPECT_EQ(form.bg, c.bg);
        EXPECT_EQ(form.theme, c.theme);
        // The form can be saved only with at least one currency, crypto or stock.
        EXPECT_EQ(form.canSave(),
                  !c.currencies.isEmpty() || !c.crypto.isEmpty() || !c.stocks.isEmpty());
    }
}

TEST(FinanceForm, PicksRenamesAndReferenceChanges)
{
    FinanceForm form = FinanceForm::read(std::nullopt);
    const QString name24 = u"Compagnie de Saint-Gobai"_s;
    const QString name25 = u"Compagnie de Saint-Gobain"_s;
    // 24 characters is the longest name pick keeps. The 25-character name below is replaced by the
    // symbol.
    ASSERT_EQ(name24.size(), 24);
    EXPECT_TRUE(form.pick({u"SGO.PA"_s, name24, u"France"_s}));
    EXPECT_TRUE(form.pick({u"SGO"_s, name25, u"Euronext"_s}));
    // A symbol already listed is refused. An empty name is kept as an empty label, unlike when a
    // form is read.
    EXPECT_FALSE(form.pick({u"SGO.PA"_s, u"Autre nom"_s, {}})) << "symbol already listed";
    EXPECT_TRUE(form.pick({u"AIR.PA"_s, u""_s, {}}));
    EXPECT_TRUE(form.pick({u"BN.PA"_s, u"Danone"_s, {}}));
    // Four stocks fill the form, so a fifth is refused.
    EXPECT_FALSE(form.canAddStock());
    EXPECT_FALSE(form.pick({u"MC.PA"_s, u"LVMH"_s, {}})) << "a fifth stock";
    EXPECT_EQ(stocksOf(form), name24 + u"/SGO.PA|SGO/SGO|/AIR.PA|Danone/BN.PA"_s);

    // Renaming to blanks changes nothing, a new name is trimmed, and an index past the list is
    // ignored.
    form.rename(3, u"   "_s);
    form.rename(1, u"  Saint-Gobain  "_s);
    form.rename(9, u"Hors liste"_s);
    EXPECT_EQ(stocksOf(form), name24 + u"/SGO.PA|Saint-Gobain/SGO|/AIR.PA|Danone/BN.PA"_s);

    // Making USD the base removes it from the currencies. Switching back to EUR does not add it
    // again.
    form.setBase(u"USD"_s);
    EXPECT_EQ(form.currencies, (QStringList{u"GBP"_s, u"CHF"_s, u"JPY"_s}));
    form.setBase(u"EUR"_s);
    EXPECT_EQ(form.currencies, (QStringList{u"GBP"_s, u"CHF"_s, u"JPY"_s}))
        << "the former reference is not added back";
    // An empty base leaves the euro as the reference.
    form.setBase(QString());
    EXPECT_EQ(form.base, u"EUR"_s);
}

TEST(FinanceForm, SavesThePlayerSettings)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(FinanceForm &)> change;
        const char *json;
    };
    const Case cases[] = {
        {"new board with its defaults",
         std::nullopt,
         {},
         R"({"id":"","type":"finance","finance":{"title":"Marchés du jour","stocks":[],"currencies":["USD","GBP","CHF","JPY"],"crypto":["BTC","ETH","SOL"],"theme":"dark","apiKey":"dummy-twelve"},"durationSec":20})"},
        {"edited: unknown keys kept, emptied title, base, background, header flags",
         finance(R"({"later":1,"title":"Bourse","base":"GBP","bg":"#0A1A2E","currencies":["usd"]})",
                 R"({"headerClock":true,"_legalFiles":{"a":"/b"}})"),
         [](FinanceForm &f) {
             f.title = u"   "_s;
             f.pick({u"AIR.PA"_s, u"Airbus SE"_s, u"France"_s});
             f.setBase(u"USD"_s);
             f.customBg = true;
             f.bg = QColor(0x12, 0x34, 0x56);
             f.theme = u"light"_s;
             f.headerLogo = true;
             f.headerClock = false;
         },
         R"({"id":"m1","type":"finance","finance":{"later":1,"title":"Marchés du jour","base":"USD","bg":"#123456","currencies":[],"apiKey":"dummy-twelve","stocks":[{"symbol":"AIR.PA","label":"Airbus SE"}],"crypto":[],"theme":"light"},"headerLogo":true,"durationSec":20})"},
        {"back to the euro removes base; night blue left off removes bg",
         finance(R"({"base":"CHF","bg":"#0A1A2E","currencies":["GBP"],"title":" Cours "})"),
         [](FinanceForm &f) { f.setBase(u"EUR"_s); },
         R"({"id":"m1","type":"finance","finance":{"currencies":["GBP"],"title":"Cours","apiKey":"dummy-twelve","stocks":[],"crypto":[],"theme":"dark"},"durationSec":20})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FinanceForm form = FinanceForm::read(c.initial);
        if (c.change) c.change(form);
        // The opened settings are the stored module configuration, or an empty object for a new
        // board. The save is built on top of them.
        const ModuleSettings opened(c.initial ? InfoItem::moduleConfig(*c.initial)
                                              : Json::object());
        const ApiKeys keys = test::dummyApiKeys();
        // The duration passed to save comes back as durationSec, and the same keys are needed
        // again to write the item's JSON.
        EXPECT_EQ(form.save(keys, opened, 20, c.initial).toJson(keys).dump(),
                  Json::parse(c.json).dump());
    }
}

} // namespace
} // namespace vp
