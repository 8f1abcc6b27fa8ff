/*
 * Tests RoundModuleForm, the model behind the round-module dialog. Each test opens a form with
 * read() from a raw type and an optional stored PlaylistItem, and then edits its public fields or
 * calls its setters. It then checks canSave(), rows(), the helper texts, or the JSON that save()
 * writes under "round". The helpers stored, opened and saved wrap building the item, reading it
 * and saving it, so cases differ only in type, stored settings and edits. Every save uses the same
 * fixed clock and dummy API keys, and file checks are injected, so each expected dump can be
 * written out in full.
 */
#include "models/modules/round_item.h"
#include "models/modules/round_module_form.h"
#include "models/modules/service_item.h"
#include "support/playlist_item_fixtures.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vp;
using namespace Qt::StringLiterals;

namespace {

// Fixed clock for every save and for pickerStart. The expected "start" text "2026-12-14T22:30" and
// the picker's first day, 2026-12-13, both come from it.
const QDateTime kNow(QDate(2026, 12, 14), QTime(22, 30));

// Default FileExists predicate: it reports every path missing, so a stored logo only survives
// reading when a test passes its own predicate.
bool noFile(const QString &)
{
    return false;
}

// A stored round module as the editor hands it to the dialog: `settings` under "round" beside
// the other keys of `extra`, with a duration of 40.
PlaylistItem stored(const QString &rawType, const char *settings, const char *extra = "{}")
{
    // `extra` must parse to an object. "round" is set before the other keys are copied, so it
    // comes first in the dumped item, and the expected texts rely on that order.
    Json all = Json::parse(extra);
    Json withRound = Json::object();
    withRound["round"] = Json::parse(settings);
    for (auto it = all.begin(); it != all.end(); ++it)
        withRound[it.key()] = it.value();
    // The id "m1" and the duration 40 are what the edit tests expect to find again after a save.
    return moduleItem(u"m1"_s, rawType, 40, std::move(withRound));
}

// Every read goes through this helper. Without a stored item the form starts with the defaults of
// the new module.
RoundModuleForm opened(const QString &rawType, const std::optional<PlaylistItem> &initial,
                       const RoundModuleForm::FileExists &exists = noFile)
{
    return RoundModuleForm::read(rawType, initial, exists);
}

PlaylistItem saved(const RoundModuleForm &form, const std::optional<PlaylistItem> &initial,
                   int durationSec = 15, const QDateTime &now = kNow)
{
    // For an edited module, the settings handed to save are the stored round object; for a new one
    // they are an empty object.
    const ModuleSettings settings(initial ? RoundItem::roundConfig(*initial) : Json::object());
    // test::dummyApiKeys is where the "apiKey" values in the expected dumps come from, such as
    // "dummy-google" for reviews, "dummy-twelve" for stock and "dummy-translation" for horoscope.
    return form.save(test::dummyApiKeys(), settings, durationSec, initial, now);
}

// Dumps only the "round" object, so these comparisons ignore "_legalFiles" and any other key of
// extra.
std::string settingsOf(const PlaylistItem &item)
{
    return item.extra["round"].dump();
}

// Search hit for the reviews form. Saving it writes its first field as "placeId" and its second as
// "name".
const RoundModuleHit kPlace{u"p1"_s, u"Chez Paul"_s, u"1 rue Haute, Lyon"_s};
// Search hit for the stock form. Saving it writes "symbol" and "label"; its third field does not
// appear in the saved settings.
const RoundModuleHit kSymbol{u"MC.PA"_s, u"LVMH"_s, u"MC.PA — France"_s};

} // namespace

// Covers each raw type opened with no stored item. Types that need input must refuse to save until
// `fill` runs, and the saved object must then be exactly the type's defaults plus the filled
// value.
TEST(RoundModuleForm, NewModuleSavesItsDefaults)
{
    struct Case
    {
        const char *rawType;
        // What the user must give before the module can be saved.
        std::function<void(RoundModuleForm &)> fill;
        // Exact dump expected. The countdown "start" is kNow to the minute, and the KPI url is
        // stored without the spaces that fill put around it.
        const char *settings;
    };
    const Case cases[] = {
        {"round_countdown", [](RoundModuleForm &f) { f.mode = u"daily"_s; },
         R"({"start":"2026-12-14T22:30","mode":"daily","target":"18:00","bg":"#5A1A2B","ink":"#FFFFFF","accent":"#F6C453"})"},
        {"round_kpi", [](RoundModuleForm &f) { f.texts[u"url"_s] = u" https://s.example/pub "_s; },
         R"({"url":"https://s.example/pub","bg":"#0C261C","ink":"#FFFFFF","accent":"#2FD08A"})"},
        {"round_reviews", [](RoundModuleForm &f) { f.chosen = kPlace; },
         R"({"placeId":"p1","name":"Chez Paul","theme":"light","apiKey":"dummy-google"})"},
        {"round_qr", [](RoundModuleForm &f) { f.texts[u"url"_s] = u"http://a.example"_s; },
         R"({"url":"http://a.example","top":"Scannez-moi","bg":"#F0A71F","ink":"#13324A"})"},
        {"round_message", [](RoundModuleForm &f) { f.texts[u"big"_s] = u"OUVERT"_s; },
         R"({"big":"OUVERT","bg":"#050505","ink":"#FFFFFF","accent":"#F6C453","rotate":true})"},
        {"round_brand", {}, R"({"bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})"},
        {"round_stock", [](RoundModuleForm &f) { f.chosen = kSymbol; },
         R"({"symbol":"MC.PA","label":"LVMH","ink":"#FFFFFF","apiKey":"dummy-twelve"})"},
        {"round_finance", {}, R"({"currencies":["USD","GBP","CHF"],"crypto":[],"ink":"#FFFFFF"})"},
        {"round_horoscope", {}, R"({"theme":"dark","apiKey":"dummy-translation"})"},
    };
    // Each type gets a fresh form, so no edit leaks from one case into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rawType);
        RoundModuleForm form = opened(QString::fromUtf8(c.rawType), std::nullopt);
        // Brand, finance and horoscope have no fill, so the ASSERT below requires them to be
        // savable straight away.
        if (c.fill) {
            EXPECT_FALSE(form.canSave());
            c.fill(form);
        }
        ASSERT_TRUE(form.canSave());
        // The duration passed here (15) must come back unchanged on the new item.
        const PlaylistItem item = saved(form, std::nullopt, 15);
        EXPECT_EQ(settingsOf(item), c.settings);
        // A new module gets an empty id.
        EXPECT_EQ(item.id, u""_s);
        EXPECT_EQ(item.rawType, QString::fromUtf8(c.rawType));
        EXPECT_EQ(item.durationSec, 15);
        // No logo was chosen, so save must not add a legal-files map.
        EXPECT_FALSE(item.extra.contains(kLegalFilesKey));
    }
}

TEST(RoundModuleForm, EditedModuleKeepsWhatItDoesNotKnowAndDropsStrayFiles)
{
    // Each stored map is already what the form writes, so a save without change gives it back
    // (with the service key the player needs) and an unknown key stays where it was.
    const char *cases[][2] = {
        {"round_countdown",
         R"({"zz":1,"title":" Soldes ","mode":"once","target":"2026-12-24T18:00","start":"2026-12-01T10:00","bg":"#112233","ink":"#FFFFFF","accent":"#F6C453"})"},
        {"round_kpi",
         R"({"zz":1,"url":"https://s.example","title":"Ventes","goal":"1 700","bg":"#0C261C","ink":"#FFFFFF","accent":"#2FD08A"})"},
        {"round_reviews",
         R"({"zz":1,"placeId":"p9","name":"Chez Léa","theme":"dark","apiKey":"dummy-google"})"},
        {"round_qr",
         R"({"zz":1,"url":"https://a.example","top":"","bottom":"Offre","bg":"#F0A71F","ink":"#13324A"})"},
        {"round_message",
         R"({"zz":1,"big":"-20 %","subtitle":"Tout","small":"Samedi","ring":"Black Friday","bg":"#050505","ink":"#FFFFFF","accent":"#F6C453","rotate":false})"},
        {"round_brand",
         R"({"zz":1,"ring":"Depuis 1998","label":"Maison","bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false})"},
        {"round_stock",
         R"({"zz":1,"symbol":"AAPL","label":"Apple","bg":"#223344","ink":"#FFFFFF","apiKey":"dummy-twelve"})"},
        {"round_finance",
         R"({"zz":1,"base":"CHF","currencies":["USD"],"crypto":["BTC"],"ink":"#FFFFFF"})"},
        {"round_horoscope", R"({"zz":1,"theme":"light","apiKey":"dummy-translation"})"},
    };
    for (const auto &[rawType, settings] : cases) {
        SCOPED_TRACE(rawType);
        // None of these settings names a logo, so the stray "_legalFiles" map must vanish on save
        // while the unrelated "k" stays beside "round".
        const PlaylistItem initial = stored(QString::fromUtf8(rawType), settings,
                                            R"({"_legalFiles":{"a.png":"/x/a.png"},"k":"v"})");
        const RoundModuleForm form = opened(QString::fromUtf8(rawType), initial);
        ASSERT_TRUE(form.canSave());
        // The same duration as the stored one (40), so the check below sees it kept.
        const PlaylistItem item = saved(form, initial, 40);
        // Parsing and dumping again gives the text in the form's own key order, which is also the
        // order save writes.
        std::string expected = Json::parse(settings).dump();
        // The countdown's top text is stored trimmed.
        if (QString::fromUtf8(rawType) == u"round_countdown"_s) {
            expected = QString::fromStdString(expected)
                           .replace(u"\" Soldes \""_s, u"\"Soldes\""_s)
                           .toStdString();
        }
        // Besides the round object, only the unknown key "k" survives, and it comes after "round".
        EXPECT_EQ(item.extra.dump(), R"({"round":)" + expected + R"(,"k":"v"})");
        EXPECT_EQ(item.id, u"m1"_s);
        EXPECT_EQ(item.durationSec, 40);
    }
}

TEST(RoundModuleForm, OpensOnStoredValuesOrDefaults)
{
    // Stored texts are kept untrimmed unless blank; wrong types read as defaults.
    const PlaylistItem message = stored(
        u"round_message"_s,
        R"({"big":"  PROMO ","subtitle":"   ","small":7,"rotate":"no","bg":"bleu","ink":"#102030"})");
    // "subtitle" is blank and "small" is not text, so both read as empty. "rotate" is not a
    // boolean, so it reads as true. "bg" is not a colour, so it reads as the message default
    // #050505. "big" keeps its spaces.
    const RoundModuleForm form = opened(u"round_message"_s, message);
    EXPECT_EQ(form.text(u"big"_s), u"  PROMO "_s);
    EXPECT_EQ(form.text(u"subtitle"_s), u""_s);
    EXPECT_EQ(form.text(u"small"_s), u""_s);
    EXPECT_TRUE(form.rotate);
    EXPECT_EQ(form.bg, QColor(0x05, 0x05, 0x05));
    EXPECT_EQ(form.ink, QColor(0x10, 0x20, 0x30));

    // A stored (even emptied) QR top text is not replaced by the new module's sample.
    EXPECT_EQ(opened(u"round_qr"_s, stored(u"round_qr"_s, R"({"top":""})")).text(u"top"_s), u""_s);
    // Only a new QR module starts with the sample top text.
    EXPECT_EQ(opened(u"round_qr"_s, std::nullopt).text(u"top"_s), u"Scannez-moi"_s);

    // Reviews default to "light" and horoscope to "dark". A non-text theme or a value outside the
    // two known ones falls back to that default.
    struct ThemeCase
    {
        const char *rawType;
        const char *settings;
        const char *theme;
    };
    const ThemeCase themes[] = {
        {"round_reviews", "{}", "light"},
        {"round_reviews", R"({"theme":"dark"})", "dark"},
        {"round_reviews", R"({"theme":1})", "light"},
        {"round_horoscope", "{}", "dark"},
        {"round_horoscope", R"({"theme":"light"})", "light"},
        {"round_horoscope", R"({"theme":"sepia"})", "dark"},
    };
    // Each case runs on a fresh stored item of its own type.
    for (const ThemeCase &c : themes) {
        SCOPED_TRACE(std::string(c.rawType) + c.settings);
        const QString type = QString::fromUtf8(c.rawType);
        EXPECT_EQ(opened(type, stored(type, c.settings)).theme, QString::fromUtf8(c.theme));
    }

    // Background automatic only while no non-blank "bg" is stored.
    EXPECT_TRUE(opened(u"round_stock"_s, stored(u"round_stock"_s, R"({"bg":" "})")).autoBg);
    EXPECT_FALSE(opened(u"round_stock"_s, stored(u"round_stock"_s, R"({"bg":"#010203"})")).autoBg);

    // A stored place id alone becomes a hit named "Fiche Google" with an empty third field, and
    // the next check shows that save writes that name back.
    const RoundModuleForm reviews =
        opened(u"round_reviews"_s, stored(u"round_reviews"_s, R"({"placeId":"p1"})"));
    EXPECT_EQ(reviews.chosen, (RoundModuleHit{u"p1"_s, u"Fiche Google"_s, u""_s}));
    EXPECT_EQ(settingsOf(saved(reviews, stored(u"round_reviews"_s, R"({"placeId":"p1"})"))),
              R"({"placeId":"p1","name":"Fiche Google","theme":"light","apiKey":"dummy-google"})");
    // A stored stock symbol alone fills all three fields of the hit with the symbol.
    EXPECT_EQ(opened(u"round_stock"_s, stored(u"round_stock"_s, R"({"symbol":"AI.PA"})")).chosen,
              (RoundModuleHit{u"AI.PA"_s, u"AI.PA"_s, u"AI.PA"_s}));
    // An empty symbol gives no hit at all, so the form cannot save until one is chosen.
    EXPECT_FALSE(opened(u"round_stock"_s, stored(u"round_stock"_s, R"({"symbol":""})")).chosen);
}

// Checks canSave() on a new module after at most one edit per case.
TEST(RoundModuleForm, SavesOnlyWhenTheFormIsComplete)
{
    struct Case
    {
        const char *name;
        const char *rawType;
        // Optional edit; an empty function leaves the new form as read.
        std::function<void(RoundModuleForm &)> change;
        bool canSave;
    };
    // A KPI url without a scheme, or with "ftp", is refused, while a QR url with blanks around it
    // is accepted. Finance needs at least one currency other than the reference, or at least one
    // crypto.
    const Case cases[] = {
        {"new countdown without date", "round_countdown", {}, false},
        {"countdown with date", "round_countdown",
         [](RoundModuleForm &f) { f.setOnce(QDate(2027, 1, 7), QTime(9, 0)); }, true},
        {"daily countdown", "round_countdown", [](RoundModuleForm &f) { f.mode = u"daily"_s; },
         true},
        {"kpi without scheme", "round_kpi",
         [](RoundModuleForm &f) { f.texts[u"url"_s] = u"docs.example/pub"_s; }, false},
        {"kpi ftp", "round_kpi", [](RoundModuleForm &f) { f.texts[u"url"_s] = u"ftp://a"_s; },
         false},
        {"qr with blanks around", "round_qr",
         [](RoundModuleForm &f) { f.texts[u"url"_s] = u"  https://a.example  "_s; }, true},
        {"reviews without hit", "round_reviews", {}, false},
        {"stock without hit", "round_stock", {}, false},
        {"message of blanks", "round_message",
         [](RoundModuleForm &f) { f.texts[u"big"_s] = u"   "_s; }, false},
        {"brand", "round_brand", {}, true},
        {"horoscope", "round_horoscope", {}, true},
        {"finance only the reference", "round_finance",
         [](RoundModuleForm &f) {
             f.base = u"USD"_s;
             f.currencies = {u"USD"_s};
         },
         false},
        {"finance one crypto", "round_finance",
         [](RoundModuleForm &f) {
             f.currencies = {};
             f.cryptos = {u"BTC"_s};
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundModuleForm form = opened(QString::fromUtf8(c.rawType), std::nullopt);
        // Cases without an edit test the new module's defaults as they are.
        if (c.change) c.change(form);
        EXPECT_EQ(form.canSave(), c.canSave);
    }
}

TEST(RoundModuleForm, EmptiedTextsAreRemovedButTheQrTopStaysEmpty)
{
    const PlaylistItem qr =
        stored(u"round_qr"_s, R"({"url":"https://a.example","top":"Menu","bottom":"Offre"})");
    RoundModuleForm form = opened(u"round_qr"_s, qr);
    // A top of blanks saves as "top":"" below, while the emptied "bottom" is dropped from the
    // object.
    form.texts[u"top"_s] = u"  "_s;
    form.texts[u"bottom"_s] = u""_s;
    EXPECT_EQ(settingsOf(saved(form, qr)),
              R"({"url":"https://a.example","top":"","bg":"#F0A71F","ink":"#13324A"})");
}

// The stored "start" is kept only while the target and the mode are unchanged. Otherwise, and also
// when the stored start is blank, save writes kNow.
TEST(RoundModuleForm, CountdownStartFollowsTargetAndMode)
{
    const char *onceStored =
        R"({"mode":"once","target":"2026-12-24T18:00","start":"2026-12-01T10:00"})";
    struct Case
    {
        const char *name;
        const char *settings;
        std::function<void(RoundModuleForm &)> change;
        const char *start;
    };
    const Case cases[] = {
        {"unchanged", onceStored, {}, "2026-12-01T10:00"},
        {"absent mode counts as once",
         R"({"target":"2026-12-24T18:00","start":"2026-12-01T10:00"})",
         {},
         "2026-12-01T10:00"},
        {"no start yet",
         R"({"mode":"once","target":"2026-12-24T18:00","start":" "})",
         {},
         "2026-12-14T22:30"},
        {"new time", onceStored,
         [](RoundModuleForm &f) { f.setOnce(QDate(2026, 12, 24), QTime(19, 0)); },
         "2026-12-14T22:30"},
        {"new date", onceStored,
         [](RoundModuleForm &f) { f.setOnce(QDate(2026, 12, 25), QTime(18, 0)); },
         "2026-12-14T22:30"},
        {"new mode", onceStored, [](RoundModuleForm &f) { f.mode = u"daily"_s; },
         "2026-12-14T22:30"},
        {"daily unchanged",
         R"({"mode":"daily","target":"07:30","start":"2026-12-01T10:00"})",
         {},
         "2026-12-01T10:00"},
        // A time written by hand without its leading zero is the same time: re-saving it as
        // "07:30" is no change.
        {"daily unchanged, stored without its zero",
         R"({"mode":"daily","target":"7:30","start":"2026-12-01T10:00"})",
         {},
         "2026-12-01T10:00"},
        {"daily time changed", R"({"mode":"daily","target":"07:30","start":"2026-12-01T10:00"})",
         [](RoundModuleForm &f) {
             // Hour 8 and minute 0, against the stored "07:30", so the start is reset to kNow.
             f.daily = {8, 0};
         },
         "2026-12-14T22:30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaylistItem initial = stored(u"round_countdown"_s, c.settings);
        RoundModuleForm form = opened(u"round_countdown"_s, initial);
        if (c.change) c.change(form);
        // Reads back the "round" object of the saved item.
        const Json settings = RoundItem::roundConfig(saved(form, initial));
        EXPECT_EQ(settings["start"], c.start);
    }
}

TEST(RoundModuleForm, CountdownReadsItsTargetAndPlacesThePickers)
{
    struct DailyCase
    {
        const char *settings;
        DailyTime time;
    };
    // A missing or unreadable daily target reads as 18:00, a bare "7" as 07:00, and "06:45" as 6 h
    // 45.
    const DailyCase daily[] = {
        {R"({"mode":"daily"})", {18, 0}},
        {R"({"mode":"daily","target":"7"})", {7, 0}},
        {R"({"mode":"daily","target":"abc:xy"})", {18, 0}},
        {R"({"mode":"daily","target":"06:45"})", {6, 45}},
    };
    for (const DailyCase &c : daily) {
        SCOPED_TRACE(c.settings);
        const RoundModuleForm form =
            opened(u"round_countdown"_s, stored(u"round_countdown"_s, c.settings));
        EXPECT_EQ(form.daily, c.time);
        // In daily mode the once target stays unset.
        EXPECT_FALSE(form.onceTarget);
    }

    struct PickerCase
    {
        const char *name;
        std::optional<QString> target;
        QDate initial;
        QTime time;
        const char *button;
    };
    // The picker always allows dates from the day before kNow (2026-12-13) up to 2100-01-01. With
    // no readable target, it opens a week after kNow (2026-12-21) at 09:00. A target on or after
    // the first allowed day opens on its own date and time. An older one, such as 2026-12-07
    // 10:15, opens on 2026-12-21 but keeps 10:15, while the button still shows the stored date.
    const PickerCase pickers[] = {
        {"no target", std::nullopt, QDate(2026, 12, 21), QTime(9, 0), "Choisir la date et l’heure"},
        {"unreadable", u"bientôt"_s, QDate(2026, 12, 21), QTime(9, 0),
         "Choisir la date et l’heure"},
        {"ahead", u"2026-12-24T18:30"_s, QDate(2026, 12, 24), QTime(18, 30),
         "Jusqu’au 24/12/2026 18:30"},
        {"yesterday", u"2026-12-13T08:00"_s, QDate(2026, 12, 13), QTime(8, 0),
         "Jusqu’au 13/12/2026 08:00"},
        {"a week old", u"2026-12-07T10:15"_s, QDate(2026, 12, 21), QTime(10, 15),
         "Jusqu’au 07/12/2026 10:15"},
    };
    for (const PickerCase &c : pickers) {
        SCOPED_TRACE(c.name);
        RoundModuleForm form = opened(u"round_countdown"_s, std::nullopt);
        form.onceTarget = c.target;
        const CountdownPickerStart start = form.pickerStart(kNow);
        EXPECT_EQ(start.first, QDate(2026, 12, 13));
        EXPECT_EQ(start.last, QDate(2100, 1, 1));
        EXPECT_EQ(start.initial, c.initial);
        EXPECT_EQ(start.time, c.time);
        // Row 2 is the countdown's date button, whose label follows the target or the daily time.
        EXPECT_EQ(form.rows().at(2).label, QString::fromUtf8(c.button));
    }

    RoundModuleForm form = opened(u"round_countdown"_s, std::nullopt);
    // Row 3's hint changes with the mode and, in daily mode, shows the chosen time.
    EXPECT_EQ(form.rows().at(3).hint, u"Vide : « jusqu’au 7 janvier »"_s);
    form.mode = u"daily"_s;
    form.daily = {7, 5};
    EXPECT_EQ(form.rows().at(2).label, u"Chaque jour à 07:05"_s);
    EXPECT_EQ(form.rows().at(3).hint, u"Vide : « chaque jour à 07:05 »"_s);
}

TEST(RoundModuleForm, BrandLogoCountsOnlyWhenListedAndPresent)
{
    // Only brand_1.png is present on disk, so brand_2.png counts as gone.
    const auto exists = [](const QString &path) { return path == u"/media/brand_1.png"_s; };
    struct Case
    {
        const char *name;
        const char *settings;
        const char *extra;
        const char *logo;
    };
    // A logo is kept only when "_legalFiles" is a map that lists its name with a text path and
    // that path exists. Otherwise the logo name reads as empty.
    const Case cases[] = {
        {"listed and present", R"({"logo":"brand_1.png"})",
         R"({"_legalFiles":{"brand_1.png":"/media/brand_1.png"}})", "brand_1.png"},
        {"file gone", R"({"logo":"brand_2.png"})",
         R"({"_legalFiles":{"brand_2.png":"/media/brand_2.png"}})", ""},
        {"not listed", R"({"logo":"brand_1.png"})", R"({"_legalFiles":{}})", ""},
        {"files not a map", R"({"logo":"brand_1.png"})", R"({"_legalFiles":"x"})", ""},
        {"path not a text", R"({"logo":"brand_1.png"})", R"({"_legalFiles":{"brand_1.png":3}})",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaylistItem initial = stored(u"round_brand"_s, c.settings, c.extra);
        const RoundModuleForm form = opened(u"round_brand"_s, initial, exists);
        EXPECT_EQ(form.logoName, QString::fromUtf8(c.logo));
        const PlaylistItem item = saved(form, initial);
        // A non-empty expected logo means save must write both the "logo" key and the legal-files
        // map.
        const bool withLogo = *c.logo != '\0';
        EXPECT_EQ(RoundItem::roundConfig(item).contains("logo"), withLogo);
        EXPECT_EQ(item.extra.contains(kLegalFilesKey), withLogo);
    }

    const PlaylistItem initial = stored(u"round_brand"_s, R"({"logo":"brand_1.png"})",
                                        R"({"_legalFiles":{"brand_1.png":"/media/brand_1.png"}})");
    RoundModuleForm form = opened(u"round_brand"_s, initial, exists);
    // With the logo kept, the legal-files map is written back after "round" with only the logo's
    // entry.
    EXPECT_EQ(
        saved(form, initial).extra.dump(),
        R"({"round":{"logo":"brand_1.png","bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false},"_legalFiles":{"brand_1.png":"/media/brand_1.png"}})");
    // Clearing both the name and the path removes "logo" and the legal-files map together.
    form.logoName.clear();
    form.logoPath.clear();
    EXPECT_EQ(saved(form, initial).extra.dump(),
              R"({"round":{"bg":"#143252","ink":"#FFFFFF","rotate":true,"showLogo":false}})");
}

TEST(RoundModuleForm, CurrencyChoice)
{
    RoundModuleForm form = opened(u"round_finance"_s, std::nullopt);
    // A new finance module shows 3 of the 6 allowed currencies (USD, GBP and CHF) against the
    // euro.
    EXPECT_EQ(form.currencyHeading(), u"Monnaies (3 sur 6)"_s);
    EXPECT_EQ(form.baseHelp(),
              u"Taux pour 1 € (ex. 1 € = 1,0850 $) ; or, argent et cryptos en euros."_s);

    // Picking GBP as the reference removes it from the chosen currencies.
    form.setBase(u"GBP"_s);
    EXPECT_EQ(form.currencies, (QStringList{u"USD"_s, u"CHF"_s}));
    EXPECT_EQ(form.baseHelp(),
              u"Prix de chaque monnaie, de l’or et des cryptos dans cette devise."_s);
    // With no reference given, the reference goes back to EUR.
    form.setBase(std::nullopt);
    EXPECT_EQ(form.base, u"EUR"_s);

    for (const char *code : {"JPY", "CAD", "AUD"})
        EXPECT_TRUE(form.toggleCurrency(QString::fromUtf8(code)));
    EXPECT_EQ(form.currencies.size(), 5);
    // The sixth currency is accepted; a seventh is refused and returns false.
    EXPECT_TRUE(form.toggleCurrency(u"SEK"_s));
    EXPECT_FALSE(form.toggleCurrency(u"NOK"_s));
    EXPECT_EQ(form.currencies.size(), 6);
    // Toggling a chosen currency removes it and still returns true.
    EXPECT_TRUE(form.toggleCurrency(u"USD"_s));
    EXPECT_EQ(form.currencies.size(), 5);

    // Stored lists keep their text entries only; an unknown reference reads as the euro; the
    // reference found among the chosen currencies is not saved with them.
    const PlaylistItem initial =
        stored(u"round_finance"_s,
               R"({"base":"JPY","currencies":["EUR",3,"USD"],"crypto":"BTC","bg":"#101010"})");
    // The stored "JPY" reference reads as EUR, the number 3 is dropped from the list, and the
    // "crypto" text, which is not a list, reads as no cryptos.
    RoundModuleForm edited = opened(u"round_finance"_s, initial);
    EXPECT_EQ(edited.base, u"EUR"_s);
    EXPECT_EQ(edited.currencies, (QStringList{u"EUR"_s, u"USD"_s}));
    EXPECT_TRUE(edited.cryptos.isEmpty());
    // The reference among the chosen currencies is not counted, so EUR and USD make 1 of 6.
    EXPECT_EQ(edited.currencyHeading(), u"Monnaies (1 sur 6)"_s);
    // With an automatic background, the stored "bg" is left out of the saved object.
    edited.autoBg = true;
    EXPECT_EQ(settingsOf(saved(edited, initial)),
              R"({"currencies":["USD"],"crypto":[],"ink":"#FFFFFF"})");

    // Only the reference is chosen, so there is nothing to show: save is refused and the rows
    // carry the warning.
    edited.currencies = {u"EUR"_s};
    EXPECT_FALSE(edited.canSave());
    const QList<RoundModuleRow> rows = edited.rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const RoundModuleRow &row) {
        return row.label == u"Choisissez au moins une monnaie ou une cryptomonnaie."_s;
    }));
}
