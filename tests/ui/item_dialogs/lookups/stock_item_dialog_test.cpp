// The stock quote dialog: the symbol search against a fake market-data service, the ways an item
// opens, and the item the player gets from each way of filling the form.
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

const char *const kSearchPath = "/symbol_search";
const QString kNoHit = u"Aucun titre trouvé pour cette recherche."_s;

Json symbols(const Json &entries)
{
    return Json{{"data", entries}, {"status", "ok"}};
}

const Json kAirbus = {
    {"symbol", "AIR.PA"}, {"instrument_name", "Airbus SE"}, {"country", "France"}};
const Json kAirLiquide = {
    {"symbol", "AI.PA"}, {"instrument_name", "Air Liquide"}, {"exchange", "Euronext"}};
const Json kBare = {{"symbol", "XYZ"}, {"instrument_name", "Xyz Corp"}};

class StockItemDialogTest : public test::SearchDialogFixture
{
  public:
    // Saved items carry photoApiKey only because it is set here; every expected JSON below
    // includes it.
    StockItemDialogTest() { services->apiKeys.photoApiKey = u"photo-DUMMY-key-0006"_s; }

    // Opens a new item unless an item to edit is given.
    void open(std::optional<PlaylistItem> initial = std::nullopt)
    {
        driver.openEntry(dialogs, KindId::stock, std::move(initial));
    }

    // Replaces the reply for every later symbol search, so a test can answer successive searches
    // differently.
    void answerWith(WebReply reply) { host.setReply("GET", kSearchPath, std::move(reply)); }

    // Clicks the toggle inside the SwitchRow; clicking the row itself is not what the dialog
    // listens to.
    void pressSwitch(const QString &name) { driver.find<SwitchRow>(name)->toggle()->click(); }

    // False both when no such child exists and when it is hidden; isVisibleTo judges against the
    // dialog, so it works even if the dialog is not on screen.
    bool shown(const QString &name)
    {
        QWidget *widget = driver.dialog()->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(driver.dialog());
    }
};

// The expected JSON for these items keeps headerClock from extra but not note, and carries the
// service's key instead of old-key, so neither the stored key nor unknown extra keys are saved.
PlaylistItem storedStock(std::optional<QString> symbol, std::optional<QString> label)
{
    PlaylistItem item = PlaylistItem::stock({}, {.id = u"st-1"_s, .durationSec = 30});
    item.stockSymbol = std::move(symbol);
    item.stockLabel = std::move(label);
    item.apiKey = u"old-key"_s;
    item.extra = Json{{"headerClock", true}, {"note", "kept?"}};
    return item;
}

TEST_F(StockItemDialogTest, FormCases)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        // The chosen card at opening, as "title | subtitle"; none: the search area.
        std::optional<QString> card;
        std::function<void(StockItemDialogTest &)> act;
        // The saved item as the player gets it, or "nothing" when it cannot be saved.
        const char *json;
    };
    // One hit chosen from a fresh search; the saved label is the instrument name "Airbus SE" and
    // the symbol is AIR.PA.
    const auto chooseAirbus = [](StockItemDialogTest &t) {
        t.answerWith(WebReply::json(symbols(Json::array({kAirbus}))));
        t.search(u"stockQuery"_s, u"airbus"_s);
        t.driver.press(u"searchHit0"_s);
    };
    // An edited item without a label shows the symbol twice and saves the symbol as its label; an
    // empty symbol counts as none, so that item opens on the search area and cannot be saved.
    const Case cases[] = {
        {"new item, only a query typed", std::nullopt, std::nullopt,
         [](StockItemDialogTest &t) { t.driver.type(u"stockQuery"_s, u"Airbus"_s); }, "nothing"},
        {"new item, a hit chosen", std::nullopt, std::nullopt, chooseAirbus,
         R"({"id":"","type":"stock","durationSec":10,"stockSymbol":"AIR.PA","stockLabel":"Airbus SE","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"edited with symbol and label", storedStock(u"AIR.PA"_s, u"Airbus"_s),
         u"Airbus | AIR.PA"_s, [](StockItemDialogTest &) {},
         R"({"id":"st-1","type":"stock","headerClock":true,"durationSec":30,"stockSymbol":"AIR.PA","stockLabel":"Airbus","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"edited with a symbol and no label", storedStock(u"AIR.PA"_s, std::nullopt),
         u"AIR.PA | AIR.PA"_s, [](StockItemDialogTest &) {},
         R"({"id":"st-1","type":"stock","headerClock":true,"durationSec":30,"stockSymbol":"AIR.PA","stockLabel":"AIR.PA","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"edited without a symbol", storedStock(u""_s, u"Airbus"_s), std::nullopt,
         [](StockItemDialogTest &) {}, "nothing"},
        {"header switches: logo on, clock off", storedStock(u"AIR.PA"_s, u"Airbus"_s),
         u"Airbus | AIR.PA"_s,
         [](StockItemDialogTest &t) {
             // The stored clock is switched off and the logo on: the saved JSON drops headerClock
             // and adds headerLogo, so a switch that is off is not written at all.
             t.pressSwitch(u"headerLogoSwitch"_s);
             t.pressSwitch(u"headerClockSwitch"_s);
         },
         R"({"id":"st-1","type":"stock","headerLogo":true,"durationSec":30,"stockSymbol":"AIR.PA","stockLabel":"Airbus","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"text colour on shows white, theme light", std::nullopt, std::nullopt,
         [chooseAirbus](StockItemDialogTest &t) {
             chooseAirbus(t);
             // Switching the custom text colour on starts its picker at white; the background
             // picker starts at #101820, and both are saved in upper-case hex.
             t.driver.press(u"customTextColor"_s);
             EXPECT_EQ(t.driver.find<ColorPickerField>(u"textColor"_s)->color(), QColor(Qt::white));
             t.driver.press(u"customBgColor"_s);
             EXPECT_EQ(t.driver.find<ColorPickerField>(u"bgColor"_s)->color(),
                       QColor(0x10, 0x18, 0x20));
             t.driver.press(u"themeLight"_s);
         },
         R"({"id":"","type":"stock","durationSec":10,"stockSymbol":"AIR.PA","stockLabel":"Airbus SE","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006","bgColor":"#101820","textColor":"#FFFFFF","theme":"light"})"},
        {"stored colours switched off are kept but not written",
         [] {
             // Both stored colours make the colour switches start on.
             PlaylistItem item = storedStock(u"AIR.PA"_s, u"Airbus"_s);
             item.bgColor = u"#123456"_s;
             item.textColor = u"#abcdef"_s;
             return item;
         }(),
         u"Airbus | AIR.PA"_s,
         [](StockItemDialogTest &t) {
             // The picker opens on the stored colour, already before any press.
             EXPECT_EQ(t.driver.find<ColorPickerField>(u"textColor"_s)->color(),
                       QColor(0xAB, 0xCD, 0xEF));
             // The first press turns the stored background off, so no bgColor is saved.
             t.driver.press(u"customBgColor"_s);
             t.driver.press(u"customTextColor"_s);
             // Turning the switch off hides the picker.
             EXPECT_FALSE(t.shown(u"textColor"_s));
             // Turning it back on brings back the stored colour, not the white default; it is then
             // saved in upper case as #ABCDEF.
             t.driver.press(u"customTextColor"_s);
             EXPECT_EQ(t.driver.find<ColorPickerField>(u"textColor"_s)->color(),
                       QColor(0xAB, 0xCD, 0xEF));
         },
         R"({"id":"st-1","type":"stock","headerClock":true,"durationSec":30,"stockSymbol":"AIR.PA","stockLabel":"Airbus","apiKey":"td-DUMMY-key-0002","photoApiKey":"photo-DUMMY-key-0006","textColor":"#ABCDEF"})"},
        {"Changer then nothing chosen", storedStock(u"AIR.PA"_s, u"Airbus"_s), u"Airbus | AIR.PA"_s,
         [](StockItemDialogTest &t) {
             // Changer empties the query even for an edited item, and typing into it afterwards
             // does not make the item savable.
             t.driver.press(u"changeButton"_s);
             EXPECT_TRUE(t.driver.find<QLineEdit>(u"stockQuery"_s)->text().isEmpty());
             t.driver.type(u"stockQuery"_s, u"Airbus"_s);
         },
         "nothing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.initial);
        // A card of "title | subtitle" for an edited item, none for a new one.
        EXPECT_EQ(card(), c.card);
        // The query starts empty, also when an item is edited.
        EXPECT_TRUE(driver.find<QLineEdit>(u"stockQuery"_s)->text().isEmpty());
        // The defaults are checked only for new items: 10 s, dark theme, both switches off, both
        // pickers hidden, save disabled.
        if (!c.initial) {
            EXPECT_EQ(driver.find<QLineEdit>(u"stockQuery"_s)->placeholderText(),
                      u"Ex. LVMH, Total, Apple"_s);
            EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"10"_s);
            EXPECT_TRUE(driver.find<QToolButton>(u"themeDark"_s)->isChecked());
            for (const QString &name : {u"headerLogoSwitch"_s, u"headerClockSwitch"_s})
                EXPECT_FALSE(driver.find<SwitchRow>(name)->isOn()) << name.toStdString();
            EXPECT_FALSE(shown(u"bgColor"_s));
            EXPECT_FALSE(shown(u"textColor"_s));
            EXPECT_FALSE(canSave());
        }
        c.act(*this);
        // "nothing" is a marker, not JSON: the save button must be disabled and Escape must give
        // back no item.
        if (std::string(c.json) == "nothing") {
            EXPECT_FALSE(canSave());
            driver.pressEscape();
            EXPECT_FALSE(driver.result());
        } else {
            EXPECT_EQ(saved(), Json::parse(c.json).dump());
        }
    }
}

TEST_F(StockItemDialogTest, HitsAndTheirTexts)
{
    open();
    answerWith(WebReply::json(symbols(Json::array({kAirbus, kAirLiquide, kBare}))));
    search(u"stockQuery"_s, u"  air "_s);
    // The query is trimmed before sending, so "  air " goes out as symbol=air.
    EXPECT_EQ(host.lastRequest().queryValue("symbol"), u"air"_s);
    // Each hit reads "name | symbol — " followed by the country, else the exchange, else nothing,
    // which is why the last hit ends in a bare dash.
    EXPECT_EQ(hits(), (QStringList{u"Airbus SE | AIR.PA — France"_s,
                                   u"Air Liquide | AI.PA — Euronext"_s, u"Xyz Corp | XYZ — "_s}));
    EXPECT_FALSE(error());

    // An empty data list leaves no hits and shows kNoHit as the red text.
    answerWith(WebReply::json(symbols(Json::array())));
    search(u"stockQuery"_s, u"zzz"_s);
    EXPECT_TRUE(hits().isEmpty());
    EXPECT_EQ(error(), kNoHit);

    // Typing alone neither searches nor enables the save button.
    const int before = host.requestCount();
    driver.type(u"stockQuery"_s, u"Airbus"_s);
    EXPECT_EQ(host.requestCount(), before);
    EXPECT_FALSE(canSave());
    driver.pressEscape();
    EXPECT_FALSE(driver.result());
}

TEST_F(StockItemDialogTest, AFailureShowsAgainAfterChangerAndTheQuotaIsExplained)
{
    open();
    answerWith(WebReply::json(symbols(Json::array({kAirbus, kAirLiquide}))));
    search(u"stockQuery"_s, u"air"_s);
    ASSERT_EQ(hits().size(), 2);

    // A 429 answer with status "error" is explained as the free quota running out.
    answerWith(WebReply::json({{"status", "error"}, {"code", 429}}, 429));
    search(u"stockQuery"_s, u"airbus"_s);
    ASSERT_TRUE(error());
    EXPECT_TRUE(error()->startsWith(u"Quota gratuit Twelve Data atteint"_s))
        << error()->toStdString();
    // Unlike a typed weather city, a typed symbol cannot be saved, so the failure text carries no
    // line offering to save as is.
    EXPECT_FALSE(error()->contains(u"valider tel quel"_s));
    const QString failure = *error();
    EXPECT_EQ(hits().size(), 2) << "the hits of the earlier search stay";

    // A hit from the earlier search stays choosable after the failure and makes the item savable.
    driver.press(u"searchHit1"_s);
    EXPECT_EQ(card(), u"Air Liquide | AI.PA"_s);
    EXPECT_TRUE(canSave());
    // Changer brings the failure text back, empties the hits, puts "airbus", the last query
    // searched, back into the field, and disables saving.
    driver.press(u"changeButton"_s);
    EXPECT_EQ(error(), failure);
    EXPECT_TRUE(hits().isEmpty());
    EXPECT_EQ(driver.find<QLineEdit>(u"stockQuery"_s)->text(), u"airbus"_s);
    EXPECT_FALSE(canSave());
    driver.pressEscape();
    EXPECT_FALSE(driver.result());
}

} // namespace
} // namespace vp
