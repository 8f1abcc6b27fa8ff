// The weather dialog: the search flow against a fake weather service, and the item the player
// gets from each way of filling the form.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_services.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/list_row.h"
#include "ui/kit/spinner.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::FakeWebHost;
using test::WebReply;

// The second line a failure text carries while the query is not blank, since a typed city can be
// saved without choosing a hit.
const QString kAddendum = u"\nVous pouvez valider tel quel malgré tout."_s;
const QString kNoCity = u"Aucune ville trouvée pour cette recherche."_s;
// The city search is a GET on this path; q carries the trimmed query and limit is 5.
const char *const kSearchPath = "/geo/1.0/direct";

// An entry with no state leaves the region out, so the hit reads "name (country)" instead of
// "name, region (country)".
Json city(const char *name, std::optional<const char *> state, const char *country)
{
    Json entry = {{"name", name}, {"country", country}};
    if (state) entry["state"] = *state;
    return entry;
}

// Builds its own services and fixture helpers for the weather dialog instead of using the shared
// search fixture.
class WeatherItemDialogTest : public ::testing::Test
{
  public:
    WeatherItemDialogTest() : services(test::fakeServices())
    {
        // The keys come from lookupKeys for this host; the photo key is set on top so saved items
        // carry photoApiKey.
        services->apiKeys = test::lookupKeys(host.hostSetting());
        services->apiKeys.photoApiKey = u"photo-DUMMY-key-0006"_s;
        services->lookups = test::loopbackLookups(std::chrono::milliseconds(1500));
        // Registered after keys and lookups are set on services.
        registerItemDialogs(dialogs, *services);
    }

    // Each call adds a new driver and drives it; earlier drivers stay in the vector and so stay
    // alive until the fixture ends.
    void open(std::optional<PlaylistItem> initial = std::nullopt)
    {
        drivers.emplace_back(std::make_unique<test::ItemDialogDriver>());
        driver().openEntry(dialogs, KindId::weather, std::move(initial));
    }

    void answerWith(WebReply reply) { host.setReply("GET", kSearchPath, std::move(reply)); }

    // Searches for `query` with the button and waits for the answer.
    void search(const QString &query)
    {
        driver().type(u"cityField"_s, query);
        driver().press(u"searchButton"_s);
        waitIdle();
    }

    void waitIdle()
    {
        // The search button is disabled while a search runs, so its coming back marks the end;
        // EXPECT rather than ASSERT lets a test go on after a 10 s time-out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return searchButton()->isEnabled(); }, 10000));
    }

    QPushButton *searchButton() { return driver().find<QPushButton>(u"searchButton"_s); }

    // The titles of the listed hits, in order.
    QStringList hits()
    {
        QStringList titles;
        // Stops at the first missing row index; hidden rows are skipped but do not end the scan.
        for (int i = 0;; ++i) {
            auto *row = driver().dialog()->findChild<ListRow *>(u"searchHit%1"_s.arg(i));
            if (!row) break;
            if (row->isVisibleTo(driver().dialog())) titles << row->title();
        }
        return titles;
    }

    // The red text, or none while it is hidden.
    std::optional<QString> error()
    {
        auto *label = driver().find<QLabel>(u"searchError"_s);
        // A hidden label counts as no error even if it still holds text.
        if (!label->isVisibleTo(driver().dialog())) return std::nullopt;
        return label->text();
    }

    std::optional<QString> cardTitle()
    {
        QWidget *card = driver().dialog()->findChild<QWidget *>(u"chosenCard"_s);
        // None while there is no card or it is hidden, that is, while the search area shows.
        if (!card || !card->isVisibleTo(driver().dialog())) return std::nullopt;
        return card->findChild<QLabel *>(u"cardTitle"_s)->text();
    }

    // Pressing save and finding no item gives "nothing"; otherwise the item is dumped with the
    // service's keys, as the player would get it.
    std::string saved()
    {
        driver().press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver().result();
        if (!item) return "nothing";
        return item->toJson(services->apiKeys).dump();
    }

    // Members are destroyed in reverse order, so the drivers and their dialogs go before the
    // registry, the services and the host.
    FakeWebHost host;
    std::unique_ptr<AppServices> services;
    DialogRegistry dialogs;
    // One per dialog opened, the last one driving.
    std::vector<std::unique_ptr<test::ItemDialogDriver>> drivers;
    test::ItemDialogDriver &driver() { return *drivers.back(); }
};

TEST_F(WeatherItemDialogTest, SearchOutcomes)
{
    struct Case
    {
        const char *name;
        WebReply reply;
        QStringList hits;
        // The start of the red text; none: no red text.
        std::optional<QString> errorStart;
    };
    // The entry with an empty name is left out; every failure case keeps the Rennes hit of the
    // search made first.
    const Case cases[] = {
        {"hits with and without region",
         WebReply::json(Json::array(
             {city("Brest", "Brittany", "FR"), city("Brest", {}, "BY"), city("", {}, "FR")})),
         {u"Brest, Bretagne (FR)"_s, u"Brest (BY)"_s},
         std::nullopt},
        {"empty list", WebReply::json(Json::array()), {}, kNoCity},
        {"401",
         WebReply::json(Json::object({{"cod", 401}}), 401),
         {u"Rennes, Bretagne (FR)"_s},
         u"Recherche impossible (code 401) : "_s},
        {"invalid JSON",
         WebReply::raw("[{\"name\":", 200, "application/json"),
         {u"Rennes, Bretagne (FR)"_s},
         u"Recherche impossible : réponse illisible."_s},
        {"stall",
         WebReply{.neverReply = true},
         {u"Rennes, Bretagne (FR)"_s},
         u"Recherche impossible : délai dépassé."_s},
    };
    // Each case first runs a successful Rennes search so that a failure can be seen to keep the
    // earlier hits.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answerWith(WebReply::json(Json::array({city("Rennes", "Brittany", "FR")})));
        search(u"Rennes"_s);
        ASSERT_EQ(hits(), QStringList{u"Rennes, Bretagne (FR)"_s});

        answerWith(c.reply);
        const int before = host.requestCount();
        // The padded query must reach the service trimmed, as exactly one request with q=Brest and
        // limit=5.
        search(u"  Brest "_s);
        ASSERT_EQ(host.requestCount(), before + 1);
        EXPECT_EQ(host.lastRequest().queryValue("q"), u"Brest"_s);
        EXPECT_EQ(host.lastRequest().queryValue("limit"), u"5"_s);
        EXPECT_EQ(hits(), c.hits);
        if (c.errorStart) {
            ASSERT_TRUE(error());
            EXPECT_TRUE(error()->startsWith(*c.errorStart)) << error()->toStdString();
            // The query "  Brest " is not blank, so the failure text ends with the second line.
            EXPECT_TRUE(error()->endsWith(kAddendum)) << "the query is not blank";
            // Typing a blank query updates the red text without searching and drops the second
            // line.
            driver().type(u"cityField"_s, u"  "_s);
            EXPECT_FALSE(error()->endsWith(kAddendum)) << "no second line for a blank query";
        } else {
            EXPECT_FALSE(error());
        }
        driver().pressEscape();
        EXPECT_FALSE(driver().result());
    }
}

TEST_F(WeatherItemDialogTest, BlankQueriesSendNothingAndTypingSearchesNothing)
{
    open();
    answerWith(WebReply::json(Json::array({city("Rennes", {}, "FR")})));
    // A blank query is not sent by the button, nor by Return, and typing a city alone sends
    // nothing either.
    driver().type(u"cityField"_s, u"   "_s);
    driver().press(u"searchButton"_s);
    QTest::keyClick(driver().find<QLineEdit>(u"cityField"_s), Qt::Key_Return);
    driver().type(u"cityField"_s, u"Rennes"_s);
    EXPECT_EQ(host.requestCount(), 0);
    EXPECT_TRUE(searchButton()->isEnabled());
    EXPECT_FALSE(error());
    EXPECT_TRUE(hits().isEmpty());
    driver().pressEscape();
    // Ends the dialog; the result does not matter here.
    driver().result();
}

TEST_F(WeatherItemDialogTest, TheSubmitKeyDuringASearchSendsNothingMore)
{
    open();
    WebReply slow = WebReply::json(Json::array({city("Rennes", {}, "FR")}));
    slow.delayMs = 200;
    answerWith(slow);
    driver().type(u"cityField"_s, u"Rennes"_s);
    auto *field = driver().find<QLineEdit>(u"cityField"_s);
    // Return starts a search: the button turns disabled and the spinner shows, but the field stays
    // editable.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(searchButton()->isEnabled());
    EXPECT_TRUE(driver().find<Spinner>(u"searchSpinner"_s)->isVisibleTo(driver().dialog()));
    EXPECT_TRUE(field->isEnabled());
    // A second Return and a button press while the search runs send nothing: one request in all.
    QTest::keyClick(field, Qt::Key_Return);
    driver().press(u"searchButton"_s);
    waitIdle();
    EXPECT_EQ(host.requestCount(), 1);
    EXPECT_FALSE(driver().find<Spinner>(u"searchSpinner"_s)->isVisibleTo(driver().dialog()));
    // The state is missing, so the hit reads "Rennes (FR)".
    EXPECT_EQ(hits(), QStringList{u"Rennes (FR)"_s});
    driver().pressEscape();
    driver().result();
}

TEST_F(WeatherItemDialogTest, AChoiceClearsTheErrorAndChangerBringsBackALateAnswer)
{
    open();
    answerWith(
        WebReply::json(Json::array({city("Rennes", "Brittany", "FR"), city("Rennes", {}, "US")})));
    search(u"Rennes"_s);
    // A 500 answer fails the "Renne" search and keeps both Rennes hits.
    answerWith(WebReply::json(Json::object(), 500));
    search(u"Renne"_s);
    ASSERT_TRUE(error());
    ASSERT_EQ(hits().size(), 2) << "a failure keeps the hits, still choosable";

    // Choosing the second hit shows it on the card and enables save.
    driver().press(u"searchHit1"_s);
    EXPECT_EQ(cardTitle(), u"Rennes (US)"_s);
    EXPECT_TRUE(driver().find<QPushButton>(u"saveButton"_s)->isEnabled());
    // Changer hides the card, shows no error and no hits, and puts back "Renne", the query last
    // searched.
    driver().press(u"changeButton"_s);
    EXPECT_FALSE(cardTitle());
    EXPECT_FALSE(error()) << "the choice cleared the error";
    EXPECT_TRUE(hits().isEmpty()) << "the choice emptied the hits";
    EXPECT_EQ(driver().find<QLineEdit>(u"cityField"_s)->text(), u"Renne"_s);

    // A choice made while a search runs: its answer lands behind the card.
    answerWith(WebReply::json(Json::array({city("Rennes", "Brittany", "FR")})));
    search(u"Rennes"_s);
    WebReply slow = WebReply::json(Json::array({city("Brest", "Brittany", "FR")}));
    slow.delayMs = 200;
    answerWith(slow);
    // The Brest search is held back 200 ms and a Rennes hit is chosen before it answers.
    driver().type(u"cityField"_s, u"Brest"_s);
    driver().press(u"searchButton"_s);
    driver().press(u"searchHit0"_s);
    EXPECT_EQ(cardTitle(), u"Rennes, Bretagne (FR)"_s);
    waitIdle();
    EXPECT_EQ(cardTitle(), u"Rennes, Bretagne (FR)"_s) << "the answer does not undo the choice";
    // Changer then shows the late Brest answer and the query "Brest".
    driver().press(u"changeButton"_s);
    EXPECT_EQ(hits(), QStringList{u"Brest, Bretagne (FR)"_s});
    EXPECT_EQ(driver().find<QLineEdit>(u"cityField"_s)->text(), u"Brest"_s);
    driver().press(u"searchHit0"_s);
    // The saved city is "Brest,FR", name and country, not the label "Brest, Bretagne (FR)".
    EXPECT_EQ(
        saved(),
        R"({"id":"","type":"weather","durationSec":10,"city":"Brest,FR","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006"})");
}

TEST_F(WeatherItemDialogTest, ClosingDuringAStalledSearchLeavesNothingBehind)
{
    open();
    WebReply late = WebReply::json(Json::array({city("Rennes", {}, "FR")}));
    late.delayMs = 300;
    answerWith(late);
    driver().type(u"cityField"_s, u"Rennes"_s);
    driver().press(u"searchButton"_s);
    // The request must reach the host before the dialog is closed, so the close really happens
    // mid-search.
    ASSERT_TRUE(host.waitForRequestCount(1));
    driver().pressEscape();
    EXPECT_FALSE(driver().result());
    // Lets the service answer into the closed dialog, or the dialog's client give the request up.
    ASSERT_TRUE(host.waitUntilIdle());
    // Closing must not send the search again.
    EXPECT_EQ(host.requestCount(), 1);
}

// A stored item with id w-1, 25 s and metric units; `change` alters it before it is returned.
PlaylistItem storedWeather(QString city, std::function<void(PlaylistItem &)> change = {})
{
    PlaylistItem item = PlaylistItem::weather(
        {}, {.id = u"w-1"_s, .durationSec = 25, .city = std::move(city), .units = u"metric"_s});
    if (change) change(item);
    return item;
}

TEST_F(WeatherItemDialogTest, EdgeCasesGiveTheItemThePlayerReads)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(WeatherItemDialogTest &)> act;
        // What the form shows before `act`: the chosen card (none: the search area), the units,
        // the dark theme, the background switch, and whether the save button is enabled.
        std::optional<QString> card;
        QString units;
        bool dark;
        bool customBackground;
        bool canSave;
        const char *json;
    };
    const auto nothing = [](WeatherItemDialogTest &) {};
    // A typed city is saved trimmed and enables save on its own; a chosen hit saves
    // "name,country"; an empty stored city opens on the search area and cannot be saved.
    const Case cases[] = {
        {"new item, typed city", std::nullopt,
         [](WeatherItemDialogTest &t) {
             // The padded text is saved as "Saint-Malo", trimmed.
             t.driver().type(u"cityField"_s, u"  Saint-Malo  "_s);
             EXPECT_TRUE(t.driver().find<QPushButton>(u"saveButton"_s)->isEnabled());
         },
         std::nullopt, u"Celsius (°C)"_s, true, false, false,
         R"({"id":"","type":"weather","durationSec":10,"city":"Saint-Malo","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"chosen hit saves its value, not its label", std::nullopt,
         [](WeatherItemDialogTest &t) {
             t.answerWith(WebReply::json(Json::array({city("Quimper", "Brittany", "FR")})));
             t.search(u"Quimper"_s);
             t.driver().press(u"searchHit0"_s);
             EXPECT_EQ(t.cardTitle(), u"Quimper, Bretagne (FR)"_s);
         },
         std::nullopt, u"Celsius (°C)"_s, true, false, false,
         R"({"id":"","type":"weather","durationSec":10,"city":"Quimper,FR","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"stored city shown unchanged, Changer keeps it as the query",
         storedWeather(u"Rennes,FR"_s),
         [](WeatherItemDialogTest &t) {
             // Changer on a stored city puts the stored value itself into the field as the query.
             t.driver().press(u"changeButton"_s);
             EXPECT_EQ(t.driver().find<QLineEdit>(u"cityField"_s)->text(), u"Rennes,FR"_s);
         },
         u"Rennes,FR"_s, u"Celsius (°C)"_s, true, false, true,
         R"({"id":"w-1","type":"weather","durationSec":25,"city":"Rennes,FR","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"empty stored city", storedWeather(u""_s), nothing, std::nullopt, u"Celsius (°C)"_s, true,
         false, false, "nothing"},
        {"imperial, light, background kept",
         storedWeather(u"Brest,FR"_s,
                       [](PlaylistItem &i) {
                           i.units = u"imperial"_s;
                           i.theme = u"light"_s;
                           // Eight hex digits stored; the saved bgColor is "#123456", the leading
                           // pair dropped.
                           i.bgColor = u"#80123456"_s;
                       }),
         nothing, u"Brest,FR"_s, u"Fahrenheit (°F)"_s, false, true, true,
         R"({"id":"w-1","type":"weather","durationSec":25,"city":"Brest,FR","units":"imperial","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006","bgColor":"#123456","theme":"light"})"},
        {"unknown units read as metric, background switched off",
         storedWeather(u"Brest,FR"_s,
                       [](PlaylistItem &i) {
                           // An unknown unit is shown as Celsius and saved as metric.
                           i.units = u"kelvin"_s;
                           i.bgColor = u"#123456"_s;
                       }),
         [](WeatherItemDialogTest &t) { t.driver().press(u"customBgColor"_s); }, u"Brest,FR"_s,
         u"Celsius (°C)"_s, true, true, true,
         R"({"id":"w-1","type":"weather","durationSec":25,"city":"Brest,FR","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006"})"},
        {"switch on without a colour, theme light, unreadable duration", std::nullopt,
         [](WeatherItemDialogTest &t) {
             t.driver().type(u"cityField"_s, u"Lyon"_s);
             // With no stored colour the picker starts at #4A90D9, and that colour is saved.
             t.driver().press(u"customBgColor"_s);
             EXPECT_EQ(t.driver().find<ColorPickerField>(u"bgColor"_s)->color(),
                       QColor(0x4A, 0x90, 0xD9));
             t.driver().press(u"themeLight"_s);
             // An unreadable duration is saved as 10, the default.
             t.driver().type(u"durationField"_s, u"abc"_s);
         },
         std::nullopt, u"Celsius (°C)"_s, true, false, false,
         R"({"id":"","type":"weather","durationSec":10,"city":"Lyon","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006","bgColor":"#4A90D9","theme":"light"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.initial);
        EXPECT_EQ(cardTitle(), c.card);
        EXPECT_EQ(driver().find<QComboBox>(u"unitsField"_s)->currentText(), c.units);
        EXPECT_EQ(driver().find<QToolButton>(u"themeDark"_s)->isChecked(), c.dark);
        EXPECT_EQ(driver().find<QWidget>(u"bgColor"_s)->isVisibleTo(driver().dialog()),
                  c.customBackground);
        EXPECT_EQ(driver().find<QPushButton>(u"saveButton"_s)->isEnabled(), c.canSave);
        // A new item gives the city field focus within a second and starts at 10 s with an empty
        // field.
        if (!c.initial) {
            auto *field = driver().find<QLineEdit>(u"cityField"_s);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return field->window()->focusWidget() == field; }, 1000));
            EXPECT_EQ(field->placeholderText(), u"Ex. Rennes"_s);
            EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(), u"10"_s);
            EXPECT_TRUE(driver().find<QLineEdit>(u"cityField"_s)->text().isEmpty());
        }
        c.act(*this);
        if (std::string(c.json) == "nothing") {
            // Save is pressed although disabled, to show that the dialog stays open and gives
            // nothing.
            driver().press(u"saveButton"_s);
            EXPECT_FALSE(driver().isDone()) << "a disabled save button does nothing";
            driver().pressEscape();
            EXPECT_FALSE(driver().result());
        } else {
            EXPECT_EQ(saved(), Json::parse(c.json).dump());
        }
    }
}

TEST_F(WeatherItemDialogTest, TheEditorSendsTheWeatherItemToThePlayer)
{
    answerWith(WebReply::json(Json::array({city("Vannes", "Brittany", "FR")})));
    const test::RoundTrip sent =
        test::addThroughEditor(*services, dialogs, KindId::weather, [](test::ItemDialogDriver &d) {
            d.type(u"cityField"_s, u"Vannes"_s);
            d.press(u"searchButton"_s);
            // A failing ASSERT here returns only from the lambda, so the test goes on and then
            // fails on sent.sent.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return d.dialog()->findChild<ListRow *>(u"searchHit0"_s); }, 3000));
            d.press(u"searchHit0"_s);
            d.press(u"themeLight"_s);
            d.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    // The expected item has no id, and the chosen hit's "Vannes,FR" is the city sent.
    EXPECT_TRUE(test::sameItemJson(
        sent.itemJson,
        Json::parse(
            R"({"type":"weather","durationSec":10,"city":"Vannes,FR","units":"metric","apiKey":"owm-DUMMY-key-0001","photoApiKey":"photo-DUMMY-key-0006","theme":"light"})")));
    // A weather item sends no files with it.
    EXPECT_TRUE(sent.files.isEmpty());
}

} // namespace
} // namespace vp
