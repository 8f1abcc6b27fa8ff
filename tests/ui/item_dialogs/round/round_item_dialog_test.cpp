// The round clock and round weather dialog: its form read from and written to the settings
// map, the frame it shares with the other module dialogs, the city check against a fake weather
// service, and the preview.
#include "app_services.h"
#include "models/modules/round_item_form.h"
#include "support/fake_services.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/round/round_item_dialog.h"
#include "ui/item_dialogs/round_preview_frame.h"
#include "ui/kit/color_picker_field.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::FakeWebHost;
using test::WebReply;

// Paths the fake web host answers: the place-name search and the current weather.
const char *const kSearchPath = "/geo/1.0/direct";
const char *const kWeatherPath = "/data/2.5/weather";

// Builds one search hit with only a name and a country code.
Json city(const char *name, const char *country)
{
    return {{"name", name}, {"country", country}};
}

// An already saved module with id round-1 and 30 seconds. It carries keys beside "round" so the
// tests can check that an edit keeps them. Its kind is known only through `rawType`.
PlaylistItem storedModule(const char *rawType, const Json &round)
{
    PlaylistItem item;
    item.id = u"round-1"_s;
    item.type = PlaylistItemType::unknown;
    item.rawType = QString::fromLatin1(rawType);
    item.durationSec = 30;
    item.extra = Json::object();
    item.extra["round"] = round;
    item.extra["_legalFiles"] = Json{{"old.png", "/tmp/old.png"}};
    item.extra["note"] = "gardée";
    return item;
}

// ---- The form alone: what it reads and what its save writes ----

TEST(RoundItemForm, SavesOfTheEdgeCases)
{
    // Clock settings stored under a weather module, to show that saving a weather form keeps them.
    const Json clockKeys = Json::parse(R"({"style":"digital","label":"Chez Paul","bg":"#101010"})");
    struct Case
    {
        const char *name;
        const char *rawType;
        Json stored;
        std::function<void(RoundItemForm &)> change;
        Json expected;
    };
    const Case cases[] = {
        {"a new clock saved unchanged", "round_clock", Json::object(), nullptr,
         Json::parse(R"({"style":"analog","numerals":"all","bg":"#0E2740","ink":"#FFFFFF",
                         "accent":"#F4B331","showDate":true,"showSeconds":true,"showLogo":false})")},
        {"a label trimmed, the style switched, numerals still written", "round_clock",
         Json::object(),
         [](RoundItemForm &f) {
             f.label = u"  Chez Paul "_s;
             f.style = u"digital"_s;
             f.numerals = u"roman"_s;
         },
         Json::parse(R"({"style":"digital","numerals":"roman","bg":"#0E2740","ink":"#FFFFFF",
                         "accent":"#F4B331","showDate":true,"showSeconds":true,"showLogo":false,
                         "label":"Chez Paul"})")},
        {"an emptied label removed, a stored city and an unknown key kept", "round_clock",
         Json::parse(R"({"label":"old","city":"Lyon,FR","extra":[1],"showLogo":true})"),
         [](RoundItemForm &f) { f.label = u"   "_s; },
         Json::parse(R"({"city":"Lyon,FR","extra":[1],"showLogo":false,"style":"analog",
                         "numerals":"all","bg":"#0E2740","ink":"#FFFFFF","accent":"#F4B331",
                         "showDate":true,"showSeconds":true})")},
        {"a city typed alone gets ,FR", "round_weather", Json::object(),
         [](RoundItemForm &f) { f.city = u"  Lyon "_s; }, Json::parse(R"({"city":"Lyon,FR"})")},
        {"a city with a comma kept as typed, but trimmed", "round_weather", Json::object(),
         [](RoundItemForm &f) { f.city = u" Lyon, fr  "_s; },
         Json::parse(R"({"city":"Lyon, fr"})")},
        {"the automatic background removes bg, clock keys stay", "round_weather", clockKeys,
         [](RoundItemForm &f) {
             f.city = u"Brest"_s;
             f.autoBg = true;
         },
         Json::parse(R"({"style":"digital","label":"Chez Paul","city":"Brest,FR"})")},
        {"the fixed background without a pick is the picker's start", "round_weather",
         Json::object(),
         [](RoundItemForm &f) {
             f.city = u"Brest"_s;
             f.autoBg = false;
         },
         Json::parse(R"({"city":"Brest,FR","bg":"#1B4F86"})")},
    };
    // `write` takes the stored settings, so their unknown keys are carried over, as the third case
    // shows with "extra". A null `change` saves the form exactly as read.
    for (const Case &c : cases) {
        const ModuleSettings cfg(c.stored);
        RoundItemForm form = RoundItemForm::read(QString::fromLatin1(c.rawType), cfg);
        if (c.change) c.change(form);
        EXPECT_EQ(form.write(cfg), c.expected) << c.name;
    }
}

TEST(RoundItemForm, ReadsStoredValuesElseDefaults)
{
    // Each stored value here has the wrong case, an unknown value or the wrong type. Each one
    // falls back to its default: "DIGITAL" gives analog, "bleu" gives the default background, the
    // text "non" gives showDate true, and the number 5 gives an empty label.
    const RoundItemForm odd = RoundItemForm::read(
        u"round_clock"_s,
        ModuleSettings(Json::parse(R"({"style":"DIGITAL","numerals":"xyz","bg":"bleu",
                                       "ink":"#00FF00","showDate":"non","showSeconds":false,
                                       "label":5})")));
    EXPECT_EQ(odd.style, u"analog"_s);
    EXPECT_EQ(odd.numerals, u"all"_s);
    EXPECT_EQ(odd.bg, QColor(0x0E, 0x27, 0x40));
    // A readable colour is kept, and a real boolean false is kept.
    EXPECT_EQ(odd.ink, QColor(0, 0xFF, 0));
    EXPECT_TRUE(odd.showDate);
    EXPECT_FALSE(odd.showSeconds);
    EXPECT_EQ(odd.label, u""_s);

    const RoundItemForm weather = RoundItemForm::read(
        u"round_weather"_s, ModuleSettings(Json::parse(R"({"bg":"n'importe","city":"Nice,FR"})")));
    EXPECT_FALSE(weather.autoBg); // a text is stored, even unreadable
    EXPECT_EQ(weather.bg, QColor(0x1B, 0x4F, 0x86));
    EXPECT_EQ(weather.city, u"Nice,FR"_s);
    // Empty settings give the automatic background, and no save, because no city is set yet.
    EXPECT_TRUE(RoundItemForm::read(u"round_weather"_s, ModuleSettings()).autoBg);
    EXPECT_FALSE(RoundItemForm::read(u"round_weather"_s, ModuleSettings()).canSave());
}

// ---- The preview, as a description and drawn ----

TEST(RoundItemPreview, DescriptionsOfEachForm)
{
    using Line = RoundItemDialog::PreviewLine;
    const QColor white(Qt::white);
    const QColor ink(0x11, 0x22, 0x33);
    // The date line is drawn in the ink at 80% opacity.
    QColor faded = ink;
    faded.setAlphaF(0.8f);

    RoundItemForm analog = RoundItemForm::read(u"round_clock"_s, ModuleSettings());
    analog.label = u"Chez Paul"_s;
    analog.showSeconds = false;
    analog.numerals = u"roman"_s;
    const RoundItemDialog::Preview dial = RoundItemDialog::describePreview(analog);
    ASSERT_TRUE(dial.dial);
    EXPECT_EQ(dial.dial->face, analog.bg);
    EXPECT_EQ(dial.dial->accent, analog.accent);
    EXPECT_EQ(dial.dial->numerals, u"roman"_s);
    EXPECT_FALSE(dial.dial->showSeconds);
    // The preview always shows 10:08:32, so its description is stable.
    EXPECT_EQ(std::tuple(dial.dial->hour, dial.dial->minute, dial.dial->second),
              std::tuple(10, 8, 32));
    EXPECT_TRUE(dial.lines.isEmpty()); // the centre text is not previewed

    struct Case
    {
        const char *name;
        std::function<void(RoundItemForm &)> change;
        QColor top, bottom;
        QList<Line> lines;
    };
    const QColor clockBg(0x0E, 0x27, 0x40);
    // `sky` and `deep` are the top and bottom of the automatic weather gradient. `fixed` is a
    // picked background, which fills both ends.
    const QColor sky(0x4A, 0x9B, 0xE6), deep(0x1B, 0x4F, 0x86), fixed(0x33, 0x33, 0x33);
    const Case cases[] = {
        {"digital with a label and the date",
         [&](RoundItemForm &f) {
             f.style = u"digital"_s;
             f.ink = ink;
             f.label = u" Chez Paul "_s;
         },
         clockBg,
         clockBg,
         {{u"CHEZ PAUL"_s, 9, QFont::ExtraBold, ink, 1},
          {u"10:08"_s, 34, QFont::ExtraBold, ink},
          {u"Vendredi 6 novembre"_s, 9, QFont::Normal, faded}}},
        {"digital without label or date",
         [&](RoundItemForm &f) {
             f.style = u"digital"_s;
             f.ink = ink;
             f.label = u"  "_s;
             f.showDate = false;
         },
         clockBg,
         clockBg,
         {{u"10:08"_s, 34, QFont::ExtraBold, ink}}},
        {"weather, automatic background",
         [](RoundItemForm &f) { f.city = u"Lyon, FR"_s; },
         sky,
         deep,
         {{u"Lyon"_s, 11, QFont::Bold, white},
          {u"14°"_s, 30, QFont::Light, white, 0, true},
          {u"Peu nuageux"_s, 10, QFont::Bold, white}}},
        {"weather, fixed background, no city",
         [&](RoundItemForm &f) {
             f.autoBg = false;
             f.bg = fixed;
         },
         fixed,
         fixed,
         {{u"Ville"_s, 11, QFont::Bold, white},
          {u"14°"_s, 30, QFont::Light, white, 0, true},
          {u"Peu nuageux"_s, 10, QFont::Bold, white}}},
    };
    for (const Case &c : cases) {
        // The case name decides the raw type: names starting with "weather" read a round_weather
        // form, the others a clock.
        const bool weather = QString::fromLatin1(c.name).startsWith(u"weather"_s);
        RoundItemForm form =
            RoundItemForm::read(weather ? u"round_weather"_s : u"round_clock"_s, ModuleSettings());
        c.change(form);
        const RoundItemDialog::Preview preview = RoundItemDialog::describePreview(form);
        // Only the analog clock is described as a dial; the other forms are lines of text over a
        // background.
        EXPECT_FALSE(preview.dial) << c.name;
        EXPECT_EQ(preview.top, c.top) << c.name;
        EXPECT_EQ(preview.bottom, c.bottom) << c.name;
        EXPECT_EQ(preview.lines, c.lines) << c.name;
    }
}

TEST(RoundItemPreview, DrawnInsideTheRing)
{
    // Draws the preview inside the shared round frame onto a transparent image one module diameter
    // wide.
    const auto render = [](const RoundItemForm &form) {
        QImage image(RoundPreviewFrame::kModuleDiameter, RoundPreviewFrame::kModuleDiameter,
                     QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const RoundItemDialog::Preview preview = RoundItemDialog::describePreview(form);
        RoundPreviewFrame::paintFrame(painter, RoundPreviewFrame::kModuleDiameter,
                                      [&](QPainter &p, const QRectF &disc) {
                                          RoundItemDialog::paintPreview(p, disc, preview);
                                      });
        painter.end();
        return image;
    };
    // Allows 6 per channel for antialiasing, and requires full opacity so that a see-through pixel
    // never passes.
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 &&
               qAbs(a.blue() - b.blue()) <= 6 && a.alpha() == 255;
    };

    RoundItemForm weather = RoundItemForm::read(u"round_weather"_s, ModuleSettings());
    const QImage sky = render(weather);
    EXPECT_EQ(sky.pixelColor(0, 0).alpha(), 0);                           // outside the ring
    EXPECT_TRUE(near(sky.pixelColor(80, 2), QColor(0x1C, 0x1F, 0x23)));   // the ring
    EXPECT_TRUE(near(sky.pixelColor(80, 6), QColor(0x4A, 0x9B, 0xE6)));   // the gradient's top
    EXPECT_TRUE(near(sky.pixelColor(80, 153), QColor(0x1B, 0x4F, 0x86))); // and its bottom

    RoundItemForm clock = RoundItemForm::read(u"round_clock"_s, ModuleSettings());
    const QImage dial = render(clock);
    EXPECT_TRUE(near(dial.pixelColor(80, 2), QColor(0x1C, 0x1F, 0x23)));
    // The centre of the default analog dial shows the hub in the accent colour.
    EXPECT_TRUE(near(dial.pixelColor(80, 80), QColor(0xF4, 0xB3, 0x31))) // the hub
        << dial.pixelColor(80, 80).name().toStdString();
    // A point on the face away from the hands shows the clock's default background.
    EXPECT_TRUE(near(dial.pixelColor(55, 95), QColor(0x0E, 0x27, 0x40)))
        << dial.pixelColor(55, 95).name().toStdString();
}

// ---- The dialog ----

class RoundItemDialogTest : public ::testing::Test
{
  public:
    // Fake services whose API keys point at the fake host, and whose lookups give up after 1500
    // ms. The round dialogs are registered on them like the others.
    RoundItemDialogTest() : services(test::fakeServices())
    {
        services->apiKeys = test::lookupKeys(host.hostSetting());
        services->lookups = test::loopbackLookups(std::chrono::milliseconds(1500));
        registerItemDialogs(dialogs, *services);
    }

    // Each `open` appends a new driver, so the dialogs opened earlier stay alive and `driver()` is
    // always the latest one.
    void open(const QString &rawType, std::optional<PlaylistItem> initial = std::nullopt)
    {
        drivers.emplace_back(std::make_unique<test::ItemDialogDriver>());
        driver().open([this, rawType, initial](QWidget *window) {
            // No `initial` item means a new module is being added; a stored item opens it for
            // editing.
            return dialogs.open(window, ItemKind::ofRawType(rawType)->id, initial);
        });
    }

    test::ItemDialogDriver &driver() { return *drivers.back(); }

    // Presses save and waits for the dialog's end; the result is empty if the dialog did not
    // accept.
    std::optional<PlaylistItem> save()
    {
        driver().press(u"saveButton"_s);
        return driver().result();
    }

    QString text(const QString &name) { return driver().find<QLabel>(name)->text(); }

    FakeWebHost host;
    std::unique_ptr<AppServices> services;
    DialogRegistry dialogs;
    std::vector<std::unique_ptr<test::ItemDialogDriver>> drivers;
};

TEST_F(RoundItemDialogTest, FrameOverBothRawTypes)
{
    struct Case
    {
        const char *rawType;
        QString title;
        // Typed before saving a new module; empty for none.
        QString city;
        Json newJson;
        Json stored;
        Json editedJson;
    };
    const Case cases[] = {
        {"round_clock",
         u"Horloge ronde"_s,
         {},
         Json::parse(R"({"id":"","type":"round_clock","round":{
             "style":"analog","numerals":"all","bg":"#0E2740","ink":"#FFFFFF","accent":"#F4B331",
             "showDate":true,"showSeconds":true,"showLogo":false},"durationSec":15})"),
         Json::parse(R"({"mine":{"a":1},"style":"digital","city":"Nice,FR"})"),
         Json::parse(R"({"id":"round-1","type":"round_clock","round":{
             "mine":{"a":1},"style":"digital","city":"Nice,FR","numerals":"all","bg":"#0E2740",
             "ink":"#FFFFFF","accent":"#F4B331","showDate":true,"showSeconds":true,
             "showLogo":false},"note":"gardée","durationSec":30})")},
        {"round_weather", u"Météo du jour (ronde)"_s, u"Lyon"_s,
         Json::parse(R"({"id":"","type":"round_weather","round":{
             "city":"Lyon,FR","apiKey":"owm-DUMMY-key-0001"},"durationSec":15})"),
         Json::parse(R"({"mine":{"a":1},"city":"Nice,FR","apiKey":"stale","label":"X"})"),
         Json::parse(R"({"id":"round-1","type":"round_weather","round":{
             "mine":{"a":1},"city":"Nice,FR","apiKey":"owm-DUMMY-key-0001","label":"X"},
             "note":"gardée","durationSec":30})")},
    };
    for (const Case &c : cases) {
        const QString rawType = QString::fromLatin1(c.rawType);
        open(rawType);
        // A new module's title starts with "Ajouter : ".
        EXPECT_EQ(text(u"dialogTitle"_s), u"Ajouter : "_s + c.title) << c.rawType;
        EXPECT_EQ(driver().find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(), u"15"_s);
        EXPECT_EQ(text(u"durationLabel"_s), u"Durée d'affichage (secondes)"_s);
        EXPECT_EQ(text(u"roundNote"_s),
                  withNonBreakingSpaces(
                      u"Fait pour l'écran rond (1280 × 1280) : tout tient dans le cercle."_s));
        // A new clock can be saved at once; a new weather module needs a city first.
        EXPECT_EQ(driver().find<QPushButton>(u"saveButton"_s)->isEnabled(), c.city.isEmpty());
        if (!c.city.isEmpty()) driver().type(u"cityField"_s, c.city);
        std::optional<PlaylistItem> added = save();
        ASSERT_TRUE(added) << c.rawType;
        // `toJson` is given the service keys, so the weather JSON carries the service's key. A new
        // module gets 15 seconds.
        EXPECT_EQ(added->toJson(services->apiKeys), c.newJson) << c.rawType;

        const PlaylistItem stored = storedModule(c.rawType, c.stored);
        open(rawType, stored);
        EXPECT_EQ(text(u"dialogTitle"_s), c.title);
        EXPECT_EQ(driver().find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
        EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(), u"30"_s);
        std::optional<PlaylistItem> edited = save();
        ASSERT_TRUE(edited) << c.rawType;
        // The edit keeps the unknown keys, the note and the 30 seconds. The stored "stale" key is
        // replaced by the service's key.
        EXPECT_EQ(edited->toJson(services->apiKeys), c.editedJson) << c.rawType;
        // `_legalFiles` is absent from the JSON compared above, so it is checked on the item
        // itself.
        EXPECT_EQ(edited->extra["_legalFiles"], stored.extra["_legalFiles"]) << c.rawType;

        // Cancelled after changes: nothing.
        open(rawType, stored);
        driver().type(u"durationField"_s, u"99"_s);
        driver().press(u"cancelButton"_s);
        // Cancelling returns no item, even after the duration was changed.
        EXPECT_EQ(driver().result(), std::nullopt);
    }
}

TEST_F(RoundItemDialogTest, DurationTexts)
{
    // Surrounding spaces are trimmed and 3 is accepted. Below 3, empty or non-integer text falls
    // back to 15.
    const std::pair<QString, int> cases[] = {
        {u" 40 "_s, 40}, {u"3"_s, 3}, {u"2"_s, 15},   {u"0"_s, 15},
        {u"-5"_s, 15},   {u""_s, 15}, {u"abc"_s, 15}, {u"7.5"_s, 15},
    };
    for (const char *rawType : {"round_clock", "round_weather"}) {
        for (const auto &[typed, seconds] : cases) {
            // The stored module has a city, so save is enabled for the weather kind too.
            open(QString::fromLatin1(rawType), storedModule(rawType, Json{{"city", "Nice,FR"}}));
            driver().type(u"durationField"_s, typed);
            const std::optional<PlaylistItem> item = save();
            ASSERT_TRUE(item);
            EXPECT_EQ(item->durationSec, seconds) << rawType << " " << typed.toStdString();
        }
    }
}

TEST_F(RoundItemDialogTest, StyleSwitchAndAutomaticBackground)
{
    open(u"round_clock"_s);
    EXPECT_TRUE(driver().dialog()->findChild<QWidget *>(u"dialNumeralsPicker"_s));
    EXPECT_EQ(driver().find<ColorPickerField>(u"accentColor"_s)->text(), u"Trotteuse"_s);
    // The numerals are picked before the switch to digital, and the saved JSON still keeps
    // "quarters".
    driver().press(u"numeralsChip_quarters"_s);
    driver().press(u"style_digital"_s);
    EXPECT_FALSE(driver().dialog()->findChild<QWidget *>(u"dialNumeralsPicker"_s));
    EXPECT_EQ(driver().find<ColorPickerField>(u"accentColor"_s)->text(), u"Anneau des secondes"_s);
    EXPECT_EQ(driver().find<QCheckBox>(u"showSeconds"_s)->accessibleName(),
              u"Anneau des secondes"_s);
    // showDate starts on, so one press turns it off.
    driver().press(u"showDate"_s);
    driver().type(u"labelField"_s, u" Boulangerie "_s);
    std::optional<PlaylistItem> clock = save();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->extra["round"],
              Json::parse(R"({"style":"digital","numerals":"quarters","bg":"#0E2740",
                              "ink":"#FFFFFF","accent":"#F4B331","showDate":false,
                              "showSeconds":true,"showLogo":false,"label":"Boulangerie"})"));

    open(u"round_weather"_s);
    // The background picker is absent while the automatic background is on, which is the weather
    // default.
    EXPECT_FALSE(driver().dialog()->findChild<QWidget *>(u"bgColor"_s));
    driver().type(u"cityField"_s, u"Nice"_s);
    // Turning the automatic background off shows the picker. Saving without a pick writes its
    // starting colour.
    driver().press(u"autoBg"_s);
    EXPECT_TRUE(driver().dialog()->findChild<QWidget *>(u"bgColor"_s));
    std::optional<PlaylistItem> weather = save();
    ASSERT_TRUE(weather);
    EXPECT_EQ(weather->extra["round"],
              Json::parse(R"({"city":"Nice,FR","bg":"#1B4F86","apiKey":"owm-DUMMY-key-0001"})"));
}

// ---- The city check ----

class CityCheckTest : public RoundItemDialogTest
{
  public:
    void openWeather(const QString &typed)
    {
        open(u"round_weather"_s);
        driver().type(u"cityField"_s, typed);
    }

    QPushButton *checkButton() { return driver().find<QPushButton>(u"checkCityButton"_s); }

    // The check has ended when the button is enabled again; the wait allows up to 10 s.
    void check()
    {
        driver().press(u"checkCityButton"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return checkButton()->isEnabled(); }, 10000));
    }

    // Empty while the message label is hidden.
    std::optional<QString> message()
    {
        auto *label = driver().find<QLabel>(u"cityMessage"_s);
        if (!label->isVisibleTo(driver().dialog())) return std::nullopt;
        return label->text();
    }

    QString cityText() { return driver().find<QLineEdit>(u"cityField"_s)->text(); }

    // Waits up to 3 s for the topmost overlay to be the city chooser. The final test alone
    // decides, so the wait's own result is ignored.
    OverlayDialog *waitForChooser()
    {
        (void)QTest::qWaitFor(
            [] {
                OverlayDialog *top = OverlayDialog::topmost();
                return top && top->objectName() == u"cityChooser"_s;
            },
            3000);
        OverlayDialog *top = OverlayDialog::topmost();
        return top && top->objectName() == u"cityChooser"_s ? top : nullptr;
    }

    // Counts only the requests made to the weather path among all the recorded ones.
    int weatherRequests() const
    {
        int count = 0;
        for (const test::WebRequest &r : host.requests())
            count += r.path == QLatin1String(kWeatherPath);
        return count;
    }

    const Json lyon = Json::array({city("Lyon", "FR")});
    const Json weatherNow =
        Json::parse(R"({"main":{"temp":14.4},"weather":[{"description":"peu nuageux"}]})");
};

TEST_F(CityCheckTest, OutcomesWithoutAChooser)
{
    struct Case
    {
        const char *name;
        QString typed;
        WebReply search;
        WebReply weather;
        QString expectedQuery;
        QString cityAfter;
        // The message, or its start when `prefixOnly`.
        QString message;
        bool prefixOnly = false;
    };
    const Case cases[] = {
        {"one hit", u"lyon"_s, WebReply::json(lyon), WebReply::json(weatherNow), u"lyon"_s,
         u"Lyon,FR"_s, u"✓ Lyon (FR) : 14°, peu nuageux en ce moment."_s},
        {"name and country search the name", u" Lyon, FR "_s, WebReply::json(lyon),
         WebReply::json(weatherNow), u"Lyon"_s, u"Lyon,FR"_s,
         u"✓ Lyon (FR) : 14°, peu nuageux en ce moment."_s},
        {"no hit", u"Lyyon"_s, WebReply::json(Json::array()), WebReply::json(weatherNow),
         u"Lyyon"_s, u"Lyyon"_s, u"Ville introuvable : vérifiez l'orthographe."_s},
        {"search failed", u"Lyon"_s, WebReply::json(Json::object(), 500),
         WebReply::json(weatherNow), u"Lyon"_s, u"Lyon"_s,
         u"Vérification impossible (code 500) : erreur du service. Vérifiez la clé "_s, true},
        {"weather failed", u"lyon"_s, WebReply::json(lyon), WebReply::json(Json::object(), 500),
         u"lyon"_s, u"Lyon,FR"_s, u"⚠ Lyon (FR) : ville trouvée, mais la météo ne répond pas ("_s,
         true},
    };
    for (const Case &c : cases) {
        // The replies are set before opening, so the check meets them.
        host.setReply("GET", kSearchPath, c.search);
        host.setReply("GET", kWeatherPath, c.weather);
        openWeather(c.typed);
        // Taken before the check, so `requests().at(before)` is this case's first request, the
        // search.
        const int before = host.requestCount();
        check();
        ASSERT_GT(host.requestCount(), before) << c.name;
        // Only the name is searched: " Lyon, FR " is sent as "Lyon".
        EXPECT_EQ(host.requests().at(before).queryValue("q"), c.expectedQuery) << c.name;
        // A found city is rewritten as Name,COUNTRY even when the weather then fails; with no hit
        // or a failed search the field keeps the typed text.
        EXPECT_EQ(cityText(), c.cityAfter) << c.name;
        const std::optional<QString> shown = message();
        ASSERT_TRUE(shown) << c.name;
        if (c.prefixOnly) {
            EXPECT_TRUE(shown->startsWith(c.message)) << c.name << ": " << shown->toStdString();
        } else {
            EXPECT_EQ(*shown, c.message) << c.name;
        }
        // The message is small grey-blue type, and leaves with the next keystroke.
        EXPECT_TRUE(driver().find<QLabel>(u"cityMessage"_s)->styleSheet().contains(u"#3d4c58"_s));
        // Typing one more character hides the message.
        driver().type(u"cityField"_s, cityText() + u" "_s);
        EXPECT_EQ(message(), std::nullopt) << c.name;
        driver().press(u"cancelButton"_s);
        // Takes the cancelled result so this case's dialog is fully closed before the next one
        // opens.
        driver().result();
    }
}

TEST_F(CityCheckTest, EmptyCityAsksForOneWithoutARequest)
{
    openWeather(u"   "_s);
    EXPECT_FALSE(driver().find<QPushButton>(u"saveButton"_s)->isEnabled());
    driver().press(u"checkCityButton"_s);
    EXPECT_EQ(message(), u"Indiquez une ville."_s);
    // Waiting for idle makes sure no late request arrives after the count is read.
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(host.requestCount(), 0);
    driver().press(u"cancelButton"_s);
    driver().result();
}

TEST_F(CityCheckTest, SeveralHitsOpenTheChooser)
{
    host.setReply("GET", kSearchPath,
                  WebReply::json(Json::array({city("Valence", "FR"), city("Valence", "ES")})));
    host.setReply("GET", kWeatherPath, WebReply::json(weatherNow));

    // Answered: the second city is checked and written into the field.
    openWeather(u"Valence"_s);
    driver().press(u"checkCityButton"_s);
    OverlayDialog *chooser = waitForChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->findChild<QLabel *>()->text(), u"Quelle ville ?"_s);
    EXPECT_EQ(chooser->findChild<QPushButton *>(u"cityChoice_0"_s)->text(), u"Valence (FR)"_s);
    // Choosing the second hit checks that city and writes "Valence,ES" into the field.
    chooser->findChild<QPushButton *>(u"cityChoice_1"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return checkButton()->isEnabled(); }, 10000));
    EXPECT_EQ(cityText(), u"Valence,ES"_s);
    EXPECT_EQ(message(), u"✓ Valence (ES) : 14°, peu nuageux en ce moment."_s);
    // The last request is the weather lookup for the chosen city and country.
    EXPECT_EQ(host.lastRequest().queryValue("q"), u"Valence,ES"_s);
    std::optional<PlaylistItem> item = save();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->extra["round"]["city"], "Valence,ES");

    // Dismissed: no message, the city as typed, no weather asked.
    const int weatherBefore = weatherRequests();
    openWeather(u"Valence"_s);
    driver().press(u"checkCityButton"_s);
    chooser = waitForChooser();
    ASSERT_TRUE(chooser);
    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return checkButton()->isEnabled(); }, 10000));
    EXPECT_EQ(message(), std::nullopt);
    EXPECT_EQ(cityText(), u"Valence"_s);
    // Dismissing the chooser asks for no weather and leaves the field as typed.
    EXPECT_EQ(weatherRequests(), weatherBefore);
    driver().press(u"cancelButton"_s);
    driver().result();
}

TEST_F(CityCheckTest, ButtonWhileCheckingAndSavesDuringAStalledCheck)
{
    // A slow search: the button says so and cannot be pressed again.
    host.setReply("GET", kSearchPath, WebReply{.body = lyon.dump().c_str(), .delayMs = 150});
    host.setReply("GET", kWeatherPath, WebReply::json(weatherNow));
    openWeather(u"Lyon"_s);
    driver().press(u"checkCityButton"_s);
    // During the 150 ms delay, the button shows that a search is running and stays disabled.
    EXPECT_EQ(checkButton()->text(), u"Recherche…"_s);
    EXPECT_FALSE(checkButton()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return checkButton()->isEnabled(); }, 10000));
    EXPECT_EQ(checkButton()->text(), u"Vérifier"_s);
    driver().press(u"cancelButton"_s);
    driver().result();

    // Saved while the search, then the weather, never answers: the save is what was typed, and
    // the late end of the check touches nothing.
    struct Stall
    {
        const char *name;
        WebReply search;
        WebReply weather;
        QString typed;
        const char *saved;
    };
    const Stall stalls[] = {
        {"search", WebReply{.neverReply = true}, WebReply::json(weatherNow), u"Lyon"_s, "Lyon,FR"},
        {"weather", WebReply::json(Json::array({city("Paris", "FR")})),
         WebReply{.neverReply = true}, u"paris"_s, "paris,FR"},
    };
    for (const Stall &s : stalls) {
        host.setReply("GET", kSearchPath, s.search);
        host.setReply("GET", kWeatherPath, s.weather);
        openWeather(s.typed);
        const int before = host.requestCount();
        driver().press(u"checkCityButton"_s);
        // A stalled search has made one request. A stalled weather lookup comes after the search,
        // so it has made two.
        const int expected = before + (QString::fromLatin1(s.name) == u"search"_s ? 1 : 2);
        ASSERT_TRUE(host.waitForRequestCount(expected)) << s.name;
        const std::optional<PlaylistItem> item = save();
        ASSERT_TRUE(item) << s.name;
        // The save uses the field as typed with ",FR" added. "paris" is not replaced by the found
        // "Paris", because the check never finished.
        EXPECT_EQ(item->extra["round"]["city"], s.saved) << s.name;
        // Past the lookup limit: whatever was waiting has ended.
        EXPECT_TRUE(host.waitUntilIdle()) << s.name;
    }
}

} // namespace
} // namespace vp
