// The world clock dialog as a user drives it: the city list and its search, the round form's
// settings, the theme chips and the item the player gets.
#include "app_services.h"
#include "support/fake_services.h"
#include "support/info_module_item.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/info/world_clock_dialog.h"
#include "ui/item_dialogs/info/world_clock_preview_view.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/list_row.h"
#include "ui/kit/switch_row.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::ItemDialogDriver;

// These helpers read widgets by object name and count only those visible to the dialog. A hidden
// or missing label therefore reads as an empty string, and the first hidden search hit ends the
// list. The fixture builds fake services, registers the item dialogs and opens the flat or round
// world clock kind by a flag. `save` returns the saved item's dump, or an empty string when the
// dialog gave nothing. Results are compared as literal dumps, so key order matters. In edited
// modules, the stored keys come first and the dialog's added keys follow.
QString labelText(const ItemDialogDriver &d, const QString &name)
{
    auto *label = d.find<QLabel>(name);
    return label && label->isVisibleTo(d.dialog()) ? label->text() : QString();
}

bool visible(const ItemDialogDriver &d, const QString &name)
{
    auto *widget = d.dialog()->findChild<QWidget *>(name);
    return widget && widget->isVisibleTo(d.dialog());
}

// Rows are numbered from zero. The walk stops at the first index that is missing or hidden.
QStringList hitTitles(const ItemDialogDriver &d)
{
    QStringList titles;
    for (int i = 0;; ++i) {
        auto *row = d.dialog()->findChild<ListRow *>(u"cityHit_%1"_s.arg(i));
        if (!row || !row->isVisibleTo(d.dialog())) return titles;
        titles.append(row->title());
    }
}

void pressSwitch(const ItemDialogDriver &d, const QString &name)
{
    // The toggle inside the row is clicked, not the row itself. A missing row does nothing.
    if (auto *row = d.find<SwitchRow>(name)) row->toggle()->click();
}

const char *kDefaultCities =
    R"([{"name":"Paris","zone":"Europe/Paris"},{"name":"New York","zone":"America/New_York"},{"name":"Pékin","zone":"Asia/Shanghai"}])";

QString withDefaultCities(const char *json)
{
    // The `DEFAULT` token in an expected JSON is replaced by the three default cities.
    return QString::fromUtf8(json).replace(u"DEFAULT"_s, QString::fromUtf8(kDefaultCities));
}

class WorldClockDialogTest : public ::testing::Test
{
  protected:
    WorldClockDialogTest() { registerItemDialogs(dialogs, *services); }

    void open(ItemDialogDriver &driver, std::optional<PlaylistItem> initial, bool round)
    {
        // `initial` and `round` are captured by value, so the lambda does not depend on the
        // caller's arguments.
        driver.open([this, initial, round](QWidget *window) {
            return dialogs.open(window, round ? KindId::roundWorldClock : KindId::worldClock,
                                initial);
        });
    }

    QString save(ItemDialogDriver &driver)
    {
        driver.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver.result();
        // A cancelled dialog yields an empty string, which no expected JSON equals.
        return item ? QString::fromStdString(item->toJson(services->apiKeys).dump()) : QString();
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
};

TEST_F(WorldClockDialogTest, OpensAndSavesAsThePlayerReadsIt)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        bool round;
        std::function<void(ItemDialogDriver &)> act;
        QString title;
        QString caption;
        QString json;
    };
    const auto nothing = [](ItemDialogDriver &) {};
    const Case cases[] = {
        {"new flat", std::nullopt, false, nothing, u"Ajouter : Horloge mondiale"_s,
         u"Villes (3 sur 6)"_s,
         withDefaultCities(
             R"({"id":"","type":"world_clock","world":{"cities":DEFAULT,"style":"analog","numerals":"all","dayNight":true,"seconds":false,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331"},"durationSec":15})")},
        {"new round, compact layout", std::nullopt, true,
         [](ItemDialogDriver &d) { d.press(u"layoutCompact"_s); },
         u"Ajouter : Horloge mondiale ronde"_s, u"Villes (3 sur 6)"_s,
         withDefaultCities(
             R"({"id":"","type":"round_world_clock","round":{"cities":DEFAULT,"style":"analog","numerals":"all","dayNight":true,"seconds":true,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331","perCity":5,"roundLayout":"compact"},"durationSec":15})")},
        {"round, per-city 90 saves 60 and the header flags go",
         test::infoModule(u"round_world_clock"_s,
                          R"({"cities":[{"zone":"Asia/Tokyo"}],"perCity":7.6})",
                          R"({"headerLogo":true,"headerClock":true})"),
         true,
         [](ItemDialogDriver &d) {
             // The stored per-city value of 7.6 is shown as 8. Typing 90 then saves 60, and the
             // round item drops both header flags.
             EXPECT_EQ(d.find<QLineEdit>(u"perCityField"_s)->text(), u"8"_s);
             d.type(u"perCityField"_s, u"90"_s);
         },
         u"Horloge mondiale ronde"_s, u"Villes (1 sur 6)"_s,
         uR"({"id":"m1","type":"round_world_clock","round":{"cities":[{"name":"Asia/Tokyo","zone":"Asia/Tokyo"}],"perCity":60,"style":"analog","numerals":"all","dayNight":true,"seconds":true,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331","roundLayout":"scroll"},"durationSec":40})"_s},
        {"round, per-city text saves 5",
         test::infoModule(u"round_world_clock"_s,
                          R"({"cities":[{"name":"Lima","zone":"America/Lima"}]})"),
         true, [](ItemDialogDriver &d) { d.type(u"perCityField"_s, u"cinq"_s); },
         u"Horloge mondiale ronde"_s, u"Villes (1 sur 6)"_s,
         uR"({"id":"m1","type":"round_world_clock","round":{"cities":[{"name":"Lima","zone":"America/Lima"}],"style":"analog","numerals":"all","dayNight":true,"seconds":true,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331","perCity":5,"roundLayout":"scroll"},"durationSec":40})"_s},
        {"flat edit: city added by search, digital, header logo, round keys dropped",
         test::infoModule(
             u"world_clock"_s,
             R"({"cities":[{"name":"Ici","zone":"Europe/Paris"},{"zone":""},"Tokyo"],"perCity":9,"roundLayout":"compact","later":true})",
             R"({"headerClock":true})"),
         false,
         [](ItemDialogDriver &d) {
             // The search ignores case and accents: "MONTreal" finds only Montréal.
             d.type(u"citySearch"_s, u"MONTreal"_s);
             EXPECT_EQ(hitTitles(d), QStringList{u"Montréal"_s});
             d.press(u"cityHit_0"_s);
             // Adding a hit clears the search field.
             EXPECT_EQ(d.find<QLineEdit>(u"citySearch"_s)->text(), u""_s);
             d.press(u"styleDigital"_s);
             pressSwitch(d, u"headerLogoSwitch"_s);
             // The flat edit drops the zone-less and string city entries, leaving 2 of 6 cities.
             // It drops perCity and roundLayout, keeps the unknown "later" key and headerClock,
             // and adds headerLogo.
             pressSwitch(d, u"dayNightSwitch"_s);
         },
         u"Horloge mondiale"_s, u"Villes (2 sur 6)"_s,
         uR"({"id":"m1","type":"world_clock","world":{"cities":[{"name":"Ici","zone":"Europe/Paris"},{"name":"Montréal","zone":"America/Toronto"}],"later":true,"style":"digital","numerals":"all","dayNight":false,"seconds":false,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331"},"headerLogo":true,"headerClock":true,"durationSec":40})"_s},
        {"moves and removal", std::nullopt, false,
         [](ItemDialogDriver &d) {
             // The first city cannot move up and the last cannot move down.
             EXPECT_FALSE(d.find<QToolButton>(u"moveUp_0"_s)->isEnabled());
             EXPECT_TRUE(d.find<QToolButton>(u"moveDown_0"_s)->isEnabled());
             EXPECT_TRUE(d.find<QToolButton>(u"moveUp_2"_s)->isEnabled());
             EXPECT_FALSE(d.find<QToolButton>(u"moveDown_2"_s)->isEnabled());
             // Paris, New York, Pékin becomes New York, Paris, Pékin after the first move. It
             // becomes New York, Pékin, Paris after the second, and Pékin, Paris after the
             // removal.
             d.press(u"moveDown_0"_s);
             d.press(u"moveUp_2"_s);
             d.press(u"removeCity_0"_s);
         },
         u"Ajouter : Horloge mondiale"_s, u"Villes (2 sur 6)"_s,
         uR"({"id":"","type":"world_clock","world":{"cities":[{"name":"Pékin","zone":"Asia/Shanghai"},{"name":"Paris","zone":"Europe/Paris"}],"style":"analog","numerals":"all","dayNight":true,"seconds":false,"bg":"#13324A","ink":"#FFFFFF","accent":"#F4B331"},"durationSec":15})"_s},
        {"a light custom background selects Clair; Foncé then Clair apply their presets",
         test::infoModule(
             u"world_clock"_s,
             R"({"cities":[{"name":"Oslo","zone":"Europe/Berlin"}],"bg":"#F0E0D0","ink":"#000000"})"),
         false,
         [](ItemDialogDriver &d) {
             // The light stored background selects the "Clair" chip. Pressing "Foncé" and then
             // "Clair" replaces the custom colours with the light preset: bg #F3F5F8, ink #14324F,
             // accent #D9822B.
             EXPECT_TRUE(d.find<ChoiceChip>(u"themeChipLight"_s)->isSelected());
             EXPECT_FALSE(d.find<ChoiceChip>(u"themeChipDark"_s)->isSelected());
             d.press(u"themeChipDark"_s);
             EXPECT_TRUE(d.find<ChoiceChip>(u"themeChipDark"_s)->isSelected());
             d.press(u"themeChipLight"_s);
         },
         u"Horloge mondiale"_s, u"Villes (1 sur 6)"_s,
         uR"({"id":"m1","type":"world_clock","world":{"cities":[{"name":"Oslo","zone":"Europe/Berlin"}],"bg":"#F3F5F8","ink":"#14324F","style":"analog","numerals":"all","dayNight":true,"seconds":false,"accent":"#D9822B"},"durationSec":40})"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ItemDialogDriver driver;
        open(driver, c.initial, c.round);
        EXPECT_EQ(labelText(driver, u"dialogTitle"_s), c.title);
        c.act(driver);
        EXPECT_EQ(labelText(driver, u"citiesCaption"_s), c.caption);
        EXPECT_EQ(save(driver), c.json);
    }
}

TEST_F(WorldClockDialogTest, AnEditedModuleWithoutCitiesCannotBeSaved)
{
    ItemDialogDriver driver;
    // A stored city with no zone does not count, so the module opens with 0 cities and cannot be
    // saved.
    open(driver, test::infoModule(u"world_clock"_s, R"({"cities":[{"name":"Sans zone"}]})"), false);
    EXPECT_EQ(labelText(driver, u"citiesCaption"_s), u"Villes (0 sur 6)"_s);
    EXPECT_FALSE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    driver.type(u"citySearch"_s, u"tokyo"_s);
    driver.press(u"cityHit_0"_s);
    EXPECT_TRUE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    driver.press(u"removeCity_0"_s);
    // Removing the only city disables save again.
    EXPECT_FALSE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(WorldClockDialogTest, SearchShowsHitsOrTheHint)
{
    struct Case
    {
        QString typed;
        QStringList hits;
        bool hint;
    };
    const Case cases[] = {
        {u"cote d'ivoire"_s, {u"Abidjan"_s}, false},
        {u"saint pierre"_s, {u"Saint-Pierre"_s}, false},
        {u"etats"_s,
         {u"New York"_s, u"Washington"_s, u"Miami"_s, u"Chicago"_s, u"Houston"_s, u"Denver"_s,
          u"Phoenix"_s, u"Los Angeles"_s},
         false},
        {u"   "_s, {}, false},
        {u"-"_s, {}, true},
        {u""_s, {}, false},
    };
    // One dialog is reused for all searches, so each case replaces the previous text.
    ItemDialogDriver driver;
    open(driver, std::nullopt, false);
    for (const Case &c : cases) {
        driver.type(u"citySearch"_s, c.typed);
        EXPECT_EQ(hitTitles(driver), c.hits) << c.typed.toStdString();
        EXPECT_EQ(visible(driver, u"missingCityHint"_s), c.hint) << c.typed.toStdString();
    }
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
}

TEST_F(WorldClockDialogTest, SixCitiesAtMostAndTheSameCityTwice)
{
    ItemDialogDriver driver;
    open(driver, std::nullopt, false);
    // Three additions to the three defaults reach the limit of six. Tokyo is accepted every time,
    // so the same city can appear twice.
    for (int i = 0; i < 3; ++i) {
        driver.type(u"citySearch"_s, u"Tokyo"_s);
        driver.press(u"cityHit_0"_s);
    }
    EXPECT_EQ(labelText(driver, u"citiesCaption"_s), u"Villes (6 sur 6)"_s);
    // At six cities, the search field is disabled and its label states the limit.
    EXPECT_FALSE(driver.find<QLineEdit>(u"citySearch"_s)->isEnabled());
    EXPECT_EQ(labelText(driver, u"citySearchLabel"_s), u"6 villes au plus"_s);
    auto *preview = driver.find<WorldClockPreviewView>(u"modulePreview"_s);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->description().more, u"+2"_s);

    // Removing one city re-enables the search and restores its label.
    driver.press(u"removeCity_5"_s);
    EXPECT_TRUE(driver.find<QLineEdit>(u"citySearch"_s)->isEnabled());
    EXPECT_EQ(labelText(driver, u"citySearchLabel"_s), u"Ajouter une ville…"_s);
    const std::optional<PlaylistItem> item = [&] {
        driver.press(u"saveButton"_s);
        return driver.result();
    }();
    ASSERT_TRUE(item);
    const Json cities = item->extra["world"]["cities"];
    ASSERT_EQ(cities.size(), 5u);
    // Cities 3 and 4 are both Tokyo, and they are saved identically.
    EXPECT_EQ(cities[3], cities[4]);
    EXPECT_EQ(cities[4].dump(), R"({"name":"Tokyo","zone":"Asia/Tokyo"})");
}

TEST_F(WorldClockDialogTest, RoundFormHelpsWithTheDurationAndFollowsTheStyle)
{
    ItemDialogDriver driver;
    open(driver, std::nullopt, true);
    // The round form hides the header options and turns the seconds on by default.
    EXPECT_FALSE(visible(driver, u"headerOptions"_s));
    EXPECT_TRUE(driver.find<SwitchRow>(u"secondsSwitch"_s)->isOn());
    driver.type(u"perCityField"_s, u"8"_s);
    // With 3 cities at 8 seconds, the help asks for 24 seconds.
    EXPECT_EQ(labelText(driver, u"durationHelp"_s), u"Au moins 24 s pour voir toutes les villes"_s);
    // The help never changes the duration itself.
    EXPECT_EQ(driver.find<QLineEdit>(u"durationField"_s)->text(), u"15"_s);
    auto *preview = driver.find<WorldClockPreviewView>(u"modulePreview"_s);
    ASSERT_TRUE(preview);
    // The preview shows one dot for each of the 3 cities.
    EXPECT_EQ(preview->description().dots, 3);

    // The compact layout hides both the duration help and the per-city field.
    driver.press(u"layoutCompact"_s);
    EXPECT_FALSE(visible(driver, u"durationHelp"_s));
    EXPECT_FALSE(visible(driver, u"perCityField"_s));
    preview = driver.find<WorldClockPreviewView>(u"modulePreview"_s);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->description().dialSize, 80);

    EXPECT_TRUE(visible(driver, u"dialNumeralsPicker"_s));
    // The digital style hides the numerals picker and names the seconds switch "Secondes".
    driver.press(u"styleDigital"_s);
    EXPECT_FALSE(visible(driver, u"dialNumeralsPicker"_s));
    auto *seconds = driver.find<SwitchRow>(u"secondsSwitch"_s);
    ASSERT_TRUE(seconds);
    EXPECT_EQ(seconds->toggle()->accessibleName(), u"Secondes"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);

    ItemDialogDriver flat;
    open(flat, std::nullopt, false);
    EXPECT_FALSE(flat.find<SwitchRow>(u"secondsSwitch"_s)->isOn());
    EXPECT_EQ(flat.find<SwitchRow>(u"secondsSwitch"_s)->toggle()->accessibleName(), u"Trotteuse"_s);
    EXPECT_TRUE(visible(flat, u"headerOptions"_s));
    EXPECT_FALSE(visible(flat, u"durationHelp"_s));
    // The flat form never creates a per-city field, so the lookup returns null rather than a
    // hidden widget.
    EXPECT_EQ(flat.dialog()->findChild<QLineEdit *>(u"perCityField"_s), nullptr);
    flat.press(u"cancelButton"_s);
    EXPECT_EQ(flat.result(), std::nullopt);
}

} // namespace
} // namespace vp
