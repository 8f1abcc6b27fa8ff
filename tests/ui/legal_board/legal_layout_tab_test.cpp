// The "Mise en page" page of the legal board editor driven as a user would: the weather-city
// check against a fake weather service (each answer, the chooser, the editor closed during each
// wait), the feed picker over the commune's feeds, the picture rows, and the saved board.
#include "models/legal/legal_place.h"
#include "support/fake_file_picker.h"
#include "support/fake_web_host.h"
#include "support/legal_editor_fixture.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/switch_row.h"
#include "ui/legal_board/legal_layout_tab.h"
#include "ui/legal_board/legal_swatch.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

using test::FakeWebHost;
using test::WebReply;

// Request paths the fake host answers on: the city search and the current-weather lookup. Each
// case sets a reply for both before it opens a board.
const char *const kSearchPath = "/geo/1.0/direct";
const char *const kWeatherPath = "/data/2.5/weather";

// Builds one search result in the shape the city search returns. A missing state leaves the key
// out, so the chooser and the note show only "name (country)", as in "Brest (BY)".
Json city(const char *name, std::optional<const char *> state, const char *country)
{
    Json entry = {{"name", name}, {"country", country}};
    if (state) entry["state"] = *state;
    return entry;
}

// Weather answer shared by most cases. A temperature of 12.6 appears as "13°" in the expected
// notes, so the page rounds to the nearest whole degree.
const WebReply kSunny =
    WebReply::json({{"main", {{"temp", 12.6}}}, {"weather", {{{"description", "ciel dégagé"}}}}});

class LegalLayoutTabTest : public test::LegalEditorFixture
{
  protected:
    // Runs after the fixture's own setup, so the keys and lookups replace whatever it set before
    // any board opens. From then on, each request the page makes reaches `host`, where it is
    // counted.
    void SetUp() override
    {
        LegalEditorFixture::SetUp();
        services->apiKeys = test::lookupKeys(host.hostSetting());
        services->lookups = test::loopbackLookups(std::chrono::milliseconds(2000));
    }

    // ASSERT_TRUE inside a void helper returns only from this helper. A failed open therefore
    // leaves `page` null for the caller.
    void openBoard(const LegalBoardConfig &board)
    {
        page = openOnPage<LegalLayoutTab>(board, u"legalLayoutPage"_s);
        ASSERT_TRUE(page);
    }

    template <typename T> T *find(const QString &name) const { return child<T>(name); }

    // Uses isVisibleTo(page) rather than isVisible. A widget counts as shown when the page would
    // show it, even while the editor window is not on screen.
    bool shown(const QString &name) const
    {
        QWidget *widget = page->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(page);
    }

    QString note() const
    {
        return shown(u"legalWeatherNote"_s)
                   ? find<QLabel>(u"legalWeatherNote"_s)->text().replace(QChar(0xA0), u' ')
                   : u"<none>"_s;
    }

    // Selects everything first so the typed keys replace the old text. Real key clicks make the
    // field emit its edit signals as it would for a user.
    void type(const QString &field, const QString &text)
    {
        auto *edit = find<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // setText alone does not emit textEdited. The signal is emitted here by hand so the page
    // reacts as if a user had emptied the field.
    void clearCity()
    {
        auto *field = find<QLineEdit>(u"legalWeatherCity"_s);
        field->setText(QString());
        emit field->textEdited(QString());
    }

    // A board for the commune Valbrune with the weather switched on and the given city.
    static LegalBoardConfig weatherBoard(const QString &city)
    {
        LegalBoardConfig board;
        board.communeName = u"Valbrune"_s;
        board.weatherEnabled = true;
        board.weatherCity = city;
        return board;
    }

    FakeWebHost host;
    LegalLayoutTab *page = nullptr;
};

TEST_F(LegalLayoutTabTest, WeatherCheckAnswers)
{
    struct Case
    {
        const char *name;
        QString typed;
        WebReply search;
        WebReply weather;
        int choose;       // in "Quelle ville ?": -1 dismisses it; unused with fewer than two cities
        QString searched; // the city asked for; empty: no request
        QString note;
        QString field;
        bool marks;
    };
    const Case cases[] = {
        {"one city", u"Rennes, Bretagne"_s,
         WebReply::json(Json::array({city("Rennes", "Brittany", "FR")})), kSunny, 0, u"Rennes"_s,
         u"✓ Rennes, Bretagne (FR) : 13°, ciel dégagé en ce moment. Enregistrez puis renvoyez le "
         u"programme à la borne."_s,
         u"Rennes,FR"_s, true},
        {"two cities, the second chosen", u"Brest"_s,
         WebReply::json(Json::array({city("Brest", "Brittany", "FR"), city("Brest", {}, "BY")})),
         kSunny, 1, u"Brest"_s,
         u"✓ Brest (BY) : 13°, ciel dégagé en ce moment. Enregistrez puis renvoyez le programme à "
         u"la borne."_s,
         u"Brest,BY"_s, true},
        {"two cities, the chooser dismissed", u"Brest"_s,
         WebReply::json(Json::array({city("Brest", "Brittany", "FR"), city("Brest", {}, "BY")})),
         kSunny, -1, u"Brest"_s, u"<none>"_s, u"Brest"_s, false},
        {"none", u"Rennnes"_s, WebReply::json(Json::array()), kSunny, 0, u"Rennnes"_s,
         u"Ville introuvable : vérifiez l'orthographe."_s, u"Rennnes"_s, false},
        {"the weather fails", u"Rennes"_s,
         WebReply::json(Json::array({city("Rennes", "Brittany", "FR")})),
         WebReply::json(Json::object({{"cod", 404}}), 404), 0, u"Rennes"_s,
         u"⚠ Rennes, Bretagne (FR) : ville trouvée, mais la météo ne répond pas (ville inconnue du "
         u"service météo (code 404)). La borne affichera « --° » tant que ce n'est pas réglé."_s,
         u"Rennes,FR"_s, true},
        // An empty field checks the commune's city.
        {"the commune's city",
         {},
         WebReply::json(Json::array({city("Valbrune", {}, "FR")})),
         kSunny,
         0,
         u"Valbrune"_s,
         u"✓ Valbrune (FR) : 13°, ciel dégagé en ce moment. Enregistrez puis renvoyez le "
         u"programme à la borne."_s,
         u"Valbrune,FR"_s,
         true},
    };
    // Each case opens a fresh editor on the shared host. `before` marks where this case's requests
    // start in the host's log, so the first request read back is this case's search.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.setReply("GET", kSearchPath, c.search);
        host.setReply("GET", kWeatherPath, c.weather);
        const int before = host.requestCount();
        // A board keeps no weather without a city: an empty field is emptied by the user.
        openBoard(weatherBoard(c.typed.isEmpty() ? u"Nantes"_s : c.typed));
        if (c.typed.isEmpty()) clearCity();
        QPointer<QTimer> chooser;
        QStringList offered;
        // Only the two-city cases arm the dialog hook. It records the button labels cityChoice_0,
        // cityChoice_1 and onward, then clicks the wanted one or rejects the dialog.
        if (c.name == std::string_view("two cities, the second chosen") ||
            c.name == std::string_view("two cities, the chooser dismissed")) {
            chooser = test::whenDialogNamed(u"cityChooser"_s, [&](OverlayDialog *d) {
                // Stops at the first missing index, so `offered` holds the consecutive choices
                // starting from 0.
                for (int i = 0;; ++i) {
                    auto *b = d->findChild<QPushButton *>(u"cityChoice_"_s + QString::number(i));
                    if (!b) break;
                    offered << b->text();
                }
                if (c.choose < 0)
                    d->reject();
                else
                    d->findChild<QPushButton *>(u"cityChoice_"_s + QString::number(c.choose))
                        ->click();
            });
        }
        // Right after the click, the button reads "Recherche…" and is disabled, so the check runs
        // asynchronously. Its being enabled again marks the check's end.
        auto *check = find<QPushButton>(u"legalWeatherCheck"_s);
        EXPECT_EQ(check->text(), u"Vérifier"_s);
        check->click();
        EXPECT_EQ(check->text(), u"Recherche…"_s);
        EXPECT_FALSE(check->isEnabled());
        ASSERT_EVENTUALLY(check->isEnabled(), 5000);
        EXPECT_EQ(check->text(), u"Vérifier"_s);
        // Compares the labels only when the hook was armed or recorded something. Cases without a
        // chooser leave `offered` empty and skip this check.
        if (chooser || !offered.isEmpty()) {
            EXPECT_EQ(offered, (QStringList{u"Brest, Bretagne (FR)"_s, u"Brest (BY)"_s}));
        }
        ASSERT_GT(host.requestCount(), before);
        // The case's first request must be the search, whose q parameter is the city asked for. An
        // emptied field asks for the commune name "Valbrune".
        EXPECT_EQ(host.requests().at(before).queryValue("q"), c.searched);
        EXPECT_EQ(note(), c.note);
        EXPECT_EQ(find<QLineEdit>(u"legalWeatherCity"_s)->text(), c.field);
        // Only a found city marks the board dirty, since the field is then rewritten as "Name,CC".
        // This holds even when the weather later fails. A dismissed chooser or an unknown city
        // leaves both the field and the board as they were.
        EXPECT_EQ(editor->isDirty(), c.marks);
        // Waits until the host is idle so no late reply reaches the next case's editor. Then it
        // deletes the hook timer and the editor and runs queued events before the next case
        // starts.
        ASSERT_TRUE(host.waitUntilIdle());
        delete chooser.data();
        delete editor.data();
        test::runQueuedEvents();
    }

    // A search that fails: its message after the French lead; typing clears the note.
    host.setReply("GET", kSearchPath, WebReply::json(Json::object({{"cod", 401}}), 401));
    openBoard(weatherBoard(u"Rennes"_s));
    find<QPushButton>(u"legalWeatherCheck"_s)->click();
    ASSERT_EVENTUALLY(find<QPushButton>(u"legalWeatherCheck"_s)->isEnabled(), 5000);
    EXPECT_TRUE(note().startsWith(u"Vérification impossible (code 401) : "_s))
        << note().toStdString();
    EXPECT_FALSE(editor->isDirty());
    // Typing a new city hides the note and marks the board dirty.
    type(u"legalWeatherCity"_s, u"Lyon"_s);
    EXPECT_EQ(note(), u"<none>"_s);
    EXPECT_TRUE(editor->isDirty());
}

TEST_F(LegalLayoutTabTest, NoCityToCheckSendsNothing)
{
    // With no commune name and an emptied field, there is no city to check. The page asks for one
    // and the host records no request.
    LegalBoardConfig board = weatherBoard(u"Nantes"_s);
    board.communeName.clear();
    openBoard(board);
    clearCity();
    find<QPushButton>(u"legalWeatherCheck"_s)->click();
    test::runQueuedEvents();
    EXPECT_EQ(note(), u"Indiquez une ville."_s);
    EXPECT_EQ(host.requestCount(), 0);
}

TEST_F(LegalLayoutTabTest, AnEditorClosedDuringAWaitEndsTheCheckWithoutEffect)
{
    struct Case
    {
        const char *name;
        WebReply search;
        WebReply weather;
        bool chooser; // closed while "Quelle ville ?" is open, else while `waitFor` requests wait
        // How many requests, counted from the case's start, must have reached the host before the
        // editor is saved.
        int waitFor;
    };
    const Json two = Json::array({city("Brest", "Brittany", "FR"), city("Brest", {}, "BY")});
    // A 300 ms delay on the search or weather reply makes the save land while that request waits.
    // The chooser case saves from inside the dialog hook instead, so it waits for no request.
    const Case cases[] = {
        {"during the search", WebReply{.body = "[]", .delayMs = 300}, kSunny, false, 1},
        {"during the chooser", WebReply::json(two), kSunny, true, 0},
        {"during the weather", WebReply::json(Json::array({city("Rennes", "Brittany", "FR")})),
         WebReply{.body = R"({"main":{"temp":3}})", .delayMs = 300}, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.setReply("GET", kSearchPath, c.search);
        host.setReply("GET", kWeatherPath, c.weather);
        const int before = host.requestCount();
        openBoard(weatherBoard(u"Rennes"_s));
        LegalBoardViewState *view = &editor->viewState();
        QPointer<QTimer> chooser;
        if (c.chooser) {
            // The save runs while "Quelle ville ?" is open, so the editor closes underneath the
            // dialog.
            chooser = test::whenDialogNamed(u"cityChooser"_s,
                                            [this](OverlayDialog *) { editor->save(); });
        }
        find<QPushButton>(u"legalWeatherCheck"_s)->click();
        if (!c.chooser) {
            // Saves once the given number of requests have arrived, that is, while the last one's
            // delayed reply is still pending.
            ASSERT_TRUE(host.waitForRequestCount(before + c.waitFor));
            editor->save();
        }
        // The save closes the editor, and `result` holds the item it produced.
        ASSERT_TRUE(waitClosed());
        ASSERT_TRUE(result);
        // Saved as it was when the check began: the check's end touched nothing.
        EXPECT_EQ(result->extra["legal"]["weather"]["city"], "Rennes");
        ASSERT_TRUE(host.waitUntilIdle());
        test::runQueuedEvents();
        // Once the host is idle and queued events have run, any late continuation has had its
        // chance. The count must equal the requests already made; the max with 1 covers the
        // chooser case, whose search was still made.
        EXPECT_EQ(host.requestCount(), before + std::max(c.waitFor, 1)) << "nothing more asked";
        (void)view;
        delete chooser.data();
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalLayoutTabTest, FeedPicker)
{
    // The commune's preset feeds. At least two are needed because index 1 is picked below.
    const QList<RssPreset> feeds = LegalPlace::feeds(u"Valbrune"_s);
    ASSERT_GE(feeds.size(), 2);
    LegalBoardConfig board;
    board.communeName = u"Valbrune"_s;
    board.tickerMode = u"rss"_s;

    // An empty address: the hint shows, no field, no grey line.
    openBoard(board);
    auto *combo = find<QComboBox>(u"legalFeed"_s);
    // With no stored address, nothing is selected and the placeholder shows. The list holds the
    // feeds plus a final "Autre adresse…" entry, identified by its "__autre__" data.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), u"Choisir un flux"_s);
    EXPECT_EQ(combo->count(), feeds.size() + 1);
    EXPECT_EQ(combo->itemText(combo->count() - 1), u"Autre adresse…"_s);
    EXPECT_EQ(combo->itemData(combo->count() - 1).toString(), u"__autre__"_s);
    EXPECT_FALSE(shown(u"legalFeedAddress"_s));
    EXPECT_FALSE(shown(u"legalFeedGrey"_s));

    // Choosing a feed puts its address in grey; "Autre adresse…" shows it in the field.
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test emits it as a user's pick would.
    emit combo->activated(1);
    EXPECT_EQ(editor->texts().feed, feeds.at(1).url);
    EXPECT_TRUE(shown(u"legalFeedGrey"_s));
    EXPECT_EQ(find<QLabel>(u"legalFeedGrey"_s)->text(), feeds.at(1).url);
    EXPECT_FALSE(shown(u"legalFeedAddress"_s));
    // Picking "Autre adresse…" opens the field already holding the chosen feed's address, so the
    // user edits from it rather than from empty.
    const int other = combo->count() - 1;
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    EXPECT_TRUE(shown(u"legalFeedAddress"_s));
    EXPECT_EQ(find<QLineEdit>(u"legalFeedAddress"_s)->text(), feeds.at(1).url);
    EXPECT_EQ(find<QLineEdit>(u"legalFeedAddress"_s)->placeholderText(), u"https://…"_s);
    EXPECT_EQ(combo->currentIndex(), other);

    // Back to the feed, then the commune renamed: the address is no feed of the new name.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_FALSE(shown(u"legalFeedAddress"_s));
    // Renaming the commune changes its feed list. The stored address is not among the new name's
    // feeds, so the picker falls back to "Autre adresse…" and shows the address in the field.
    type(u"legalCommune"_s, u"Mairie de Morlanne"_s);
    EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
    EXPECT_TRUE(shown(u"legalFeedAddress"_s));
    EXPECT_EQ(find<QLineEdit>(u"legalFeedAddress"_s)->text(), feeds.at(1).url);

    // Switching to the town hall's text and back keeps the address.
    find<ChoiceChip>(u"legalTicker_text"_s)->click();
    EXPECT_FALSE(shown(u"legalFeedBlock"_s));
    EXPECT_TRUE(shown(u"legalTickerText"_s));
    find<ChoiceChip>(u"legalTicker_rss"_s)->click();
    EXPECT_EQ(find<QLineEdit>(u"legalFeedAddress"_s)->text(), feeds.at(1).url);
    // The deletion completes before the same board object is reopened with a stored address.
    delete editor.data();
    test::runQueuedEvents();

    // A stored address the list lacks opens on "Autre adresse…" with its field.
    board.tickerFeedUrl = u"https://exemple.test/flux.xml"_s;
    openBoard(board);
    combo = find<QComboBox>(u"legalFeed"_s);
    // The stored address matches no preset, so the combo's current data is the "__autre__" marker.
    EXPECT_EQ(combo->currentData().toString(), u"__autre__"_s);
    EXPECT_EQ(find<QLineEdit>(u"legalFeedAddress"_s)->text(), u"https://exemple.test/flux.xml"_s);
}

// A logo of many pixels is decoded once, by the shared reader off the UI thread, however often
// the page is drawn meanwhile; the preview shows it once it is there.
TEST_F(LegalLayoutTabTest, ALargeLogoIsDecodedOnceOffTheUiThread)
{
    QTemporaryDir source;
    const QString logo = source.filePath(u"grand_logo.png"_s);
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    ASSERT_TRUE(large.save(logo));
    LegalBoardConfig board;
    board.logoFileName = u"legal_logo_1.png"_s;
    board.files = {{u"legal_logo_1.png"_s, logo}};
    PictureReader &reader = PictureReader::shared();
    // The reader is shared across tests, so its decode count is compared with a snapshot rather
    // than with zero.
    const int before = reader.decodeCount();
    openBoard(board);
    // Two changes redraw the page while the decode may still be running. The count afterwards must
    // still rise by exactly one.
    editor->change({});
    editor->change({});
    auto *preview = find<QLabel>(u"legalLogoPreview"_s);
    ASSERT_EVENTUALLY(!preview->pixmap().isNull(), 10000);
    // The preview is 44 pixels tall even though the source image is 1200 pixels tall.
    EXPECT_EQ(preview->pixmap().height(), 44);
    EXPECT_EQ(reader.decodeCount(), before + 1);
}

TEST_F(LegalLayoutTabTest, PicturesSwitchesChipsAndTheSavedBoard)
{
    QTemporaryDir source;
    const QString logo = source.filePath(u"logo.png"_s);
    const QString photo = source.filePath(u"fond.jpg"_s);
    QImage(120, 60, QImage::Format_RGB32).save(logo);
    QImage(160, 90, QImage::Format_RGB32).save(photo);
    LegalBoardConfig board;
    board.communeName = u"Ville de Valbrune"_s;
    openBoard(board);
    // A fixed id makes the copied logo's name predictable. It appears as "legal_logo_0badcafe.png"
    // in the saved board below.
    editor->setNewId([] { return u"0BADCAFE-1111-4111-8111-111111111111"_s; });

    auto *logoButton = find<QPushButton>(u"legalLogoButton"_s);
    EXPECT_EQ(logoButton->text(), u"Logo du client"_s);
    EXPECT_FALSE(shown(u"legalLogoRemove"_s));
    // The fake picker is primed before the click and returns this path when the page asks for a
    // file.
    test::fakeFiles(*services).answer(logo);
    logoButton->click();
    // Waits because the pick and the copy finish after the click returns.
    ASSERT_EVENTUALLY(editor->board().logoFileName.has_value(), 5000);
    EXPECT_EQ(logoButton->text(), u"Changer le logo"_s);
    EXPECT_TRUE(shown(u"legalLogoRemove"_s));
    EXPECT_TRUE(shown(u"legalLogoPreview"_s));
    EXPECT_EQ(find<QLabel>(u"legalLogoPreview"_s)->pixmap().height(), 44);

    test::fakeFiles(*services).answer(photo);
    find<QPushButton>(u"legalBackgroundButton"_s)->click();
    ASSERT_EVENTUALLY(editor->board().backgroundFileName.has_value(), 5000);
    EXPECT_EQ(find<QPushButton>(u"legalBackgroundButton"_s)->text(), u"Changer la photo"_s);
    // The 160×90 photo previews at 80×50, a different shape from the source, so the preview is not
    // a plain scale of the image.
    EXPECT_EQ(find<QLabel>(u"legalBackgroundPreview"_s)->pixmap().size(), QSize(80, 50));
    // A copy gone from the disk: no preview, the button still offers the change.
    QFile::remove(editor->board().files.last().second);
    // An empty change makes the page re-read the board, so it notices the missing file.
    editor->change({});
    EXPECT_FALSE(shown(u"legalBackgroundPreview"_s));
    EXPECT_EQ(find<QPushButton>(u"legalBackgroundButton"_s)->text(), u"Changer la photo"_s);
    // Removing the photo restores the first-time label and hides the remove button.
    find<QPushButton>(u"legalBackgroundRemove"_s)->click();
    EXPECT_EQ(find<QPushButton>(u"legalBackgroundButton"_s)->text(),
              u"Photo de fond (facultative)"_s);
    EXPECT_FALSE(shown(u"legalBackgroundRemove"_s));

    // The weather switched on fills the empty city from the commune; the swatch and chips.
    find<SwitchRow>(u"legalWeatherEnabled"_s)->toggle()->click();
    EXPECT_EQ(find<QLineEdit>(u"legalWeatherCity"_s)->text(), u"Valbrune,FR"_s);
    EXPECT_TRUE(shown(u"legalWeatherBlock"_s));
    // Turns the clock off, which is saved as "showClock": false.
    find<SwitchRow>(u"legalShowClock"_s)->toggle()->click();
    // Only the clicked swatch carries the ring. Its colour is the "background" colour in the saved
    // board.
    find<LegalSwatch>(u"legalSwatch_3"_s)->click();
    EXPECT_TRUE(find<LegalSwatch>(u"legalSwatch_3"_s)->property("ringed").toBool());
    EXPECT_FALSE(find<LegalSwatch>(u"legalSwatch_0"_s)->property("ringed").toBool());
    find<ChoiceChip>(u"legalTicker_text"_s)->click();
    QTest::keyClicks(find<QPlainTextEdit>(u"legalTickerText"_s), u"Conseil jeudi"_s);
    type(u"legalSubtitle"_s, u"Avis municipaux"_s);

    // Saving closes the editor. Parsing the expected literal before dumping it keeps its line
    // breaks and indentation out of the comparison.
    editor->save();
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(result);
    const Json legal = result->extra["legal"];
    // Includes values this test never set, such as inactivitySec, expiry, the idle settings and
    // the weather key. These are what the board saves when left untouched.
    EXPECT_EQ(legal.dump(),
              Json::parse(R"({"communeName":"Ville de Valbrune","subtitle":"Avis municipaux",
                "logoFileName":"legal_logo_0badcafe.png","showClock":false,
                "ticker":{"mode":"text","text":"Conseil jeudi"},"background":{"color":"#5A1F2B"},
                "inactivitySec":90,"emailEnabled":true,
                "weather":{"city":"Valbrune,FR","apiKey":"owm-DUMMY-key-0001"},"expiry":"auto",
                "idleSwitchMin":0,"idleLoop":false,
                "idleMessage":"Touchez ici pour accéder au contenu souhaité","rubrics":[],
                "documents":[]})")
                  .dump());
    // Only the logo travels with the item; the removed photo stays behind.
    EXPECT_EQ(result->extra["_legalFiles"].size(), 1);
}

} // namespace
} // namespace vp
