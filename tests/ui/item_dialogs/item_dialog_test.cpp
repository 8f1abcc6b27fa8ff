// The frame every item dialog shares, over each dialog of the registry: titles, save labels,
// durations, ways out, and the photo row with its copies into the media folder.
#include "app_services.h"
#include "models/item_kind.h"
#include "models/modules/service_item.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/fake_web_host.h"
#include "support/file_contents.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/info/clock_item_dialog.h"
#include "ui/item_dialogs/info/countdown_item_dialog.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/lookups/calendar_item_dialog.h"
#include "ui/item_dialogs/lookups/google_reviews_item_dialog.h"
#include "ui/item_dialogs/lookups/rss_item_dialog.h"
#include "ui/item_dialogs/lookups/sncf_item_dialog.h"
#include "ui/item_dialogs/lookups/stock_item_dialog.h"
#include "ui/item_dialogs/lookups/traffic_item_dialog.h"
#include "ui/item_dialogs/lookups/weather_item_dialog.h"
#include "ui/item_dialogs/rooms/door_sign_dialog.h"
#include "ui/item_dialogs/slides/html_item_dialog.h"
#include "ui/item_dialogs/slides/qr_code_item_dialog.h"
#include "ui/item_dialogs/slides/sheet_item_dialog.h"
#include "ui/item_dialogs/slides/text_item_dialog.h"
#include "ui/item_dialogs/slides/youtube_item_dialog.h"
#include "ui/kit/app_theme.h"
#include "utils/whole_number.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QAbstractSpinBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Blanks around the number and one leading sign are accepted; empty text, blanks only, inner
// blanks, a lone sign, hex and anything past 2147483647 (INT_MAX) give nothing.
TEST(WholeNumberTest, ReadsDecimalWithSignAndBlanks)
{
    const std::pair<QString, std::optional<int>> cases[] = {
        {u"20"_s, 20},
        {u"  20  "_s, 20},
        {u"+7"_s, 7},
        {u"-5"_s, -5},
        {u"0"_s, 0},
        {u""_s, std::nullopt},
        {u"  "_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
        {u"+"_s, std::nullopt},
        {u"0x10"_s, std::nullopt},
        {u"99999999999"_s, std::nullopt},
        {u"2147483647"_s, 2147483647},
    };
    // The streamed text names the failing input in the failure message.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readWholeNumber(text), expected) << text.toStdString();
}

// The third argument is the lowest accepted value: with 10, "9" falls back to 3600 but "10" is
// kept; without it, 99999 is kept and -1 falls back to 6.
TEST(WholeNumberTest, DurationFallsBackBelowItsLowestValue)
{
    EXPECT_EQ(durationFromText(u"9"_s, 3600, 10), 3600);
    EXPECT_EQ(durationFromText(u"10"_s, 3600, 10), 10);
    EXPECT_EQ(durationFromText(u"99999"_s, 6), 99999);
    EXPECT_EQ(durationFromText(u"-1"_s, 6), 6);
}

// One registered item dialog as the frame shows it.
struct RegisteredDialog
{
    // Used only to label failure messages.
    const char *name;
    KindId kind;
    QString addTitle;
    QString editTitle;
    // Expected both in the duration field of a new form and in the saved item when the field is
    // left untouched.
    int defaultDuration;
    // Opened for editing; its id must come back unchanged and its duration must show in the field.
    PlaylistItem editable;
    // What a new item needs before it can be saved (an address, a chosen city…); none when the
    // defaults are enough.
    std::function<void(test::ItemDialogDriver &)> fillForm{};
    // The save button's label when adding.
    QString addSaveLabel = QStringLiteral("Ajouter");
    // A typed duration below this falls back to the default.
    int lowestDuration = 1;
};

// Opens `d` to add an item and fills what the dialog needs to be saved.
void openNew(test::ItemDialogDriver &driver, const DialogRegistry &dialogs,
             const RegisteredDialog &d)
{
    // std::nullopt opens the dialog in adding mode rather than editing.
    driver.openEntry(dialogs, d.kind, std::nullopt);
    if (d.fillForm) d.fillForm(driver);
}

// Built anew on each call, so no test shares items or step lambdas with another.
QList<RegisteredDialog> registeredDialogs()
{
    PlaylistItem text = PlaylistItem::textSlide({.id = u"slide-1"_s,
                                                 .durationSec = 9,
                                                 .text = u"Bonjour"_s,
                                                 .bgColor = u"#112233"_s,
                                                 .textColor = u"#FFFFFF"_s,
                                                 .fontSize = 40,
                                                 .textAlign = u"left"_s});
    // Shared by the kinds whose only required input is an address: QR code, key figure, menu and
    // web page.
    const auto typeAddress = [](test::ItemDialogDriver &d) {
        d.type(u"urlField"_s, u"https://exemple.fr/carte"_s);
    };
    // The searches answer from the fixture's web host; the first hit is taken.
    const auto chooseHit = [](QString queryName) {
        return [queryName](test::ItemDialogDriver &d) {
            d.type(queryName, u"Rennes"_s);
            d.press(u"searchButton"_s);
            // An ASSERT inside this lambda returns only from the lambda, not from the test that
            // runs it.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return d.dialog()->findChild<QWidget *>(u"searchHit0"_s) != nullptr; }));
            d.press(u"searchHit0"_s);
        };
    };
    return {
        {"weather", KindId::weather, u"Ajouter la météo"_s, u"Modifier la météo"_s,
         WeatherItemDialog::kDefaultDuration,
         PlaylistItem::weather({}, {.id = u"w-1"_s, .durationSec = 25, .city = u"Rennes,FR"_s}),
         [](test::ItemDialogDriver &d) { d.type(u"cityField"_s, u"Rennes"_s); }},
        {"text", KindId::text, u"Ajouter un texte"_s, u"Modifier le texte"_s,
         TextItemDialog::kDefaultDuration, text},
        {"QR code", KindId::qrCode, u"Ajouter un QR code"_s, u"Modifier le QR code"_s,
         QrCodeItemDialog::kDefaultDuration,
         PlaylistItem::qrCode({.id = u"qr-1"_s,
                               .durationSec = 20,
                               .qrLabel = u"Menu"_s,
                               .qrUrl = u"https://exemple.fr/menu"_s}),
         typeAddress},
        {"key figure", KindId::kpi, u"Ajouter un chiffre-clé"_s, u"Modifier le chiffre-clé"_s,
         SheetItemDialog::keyFigure().defaultDuration,
         PlaylistItem::kpi({.id = u"kpi-1"_s,
                            .durationSec = 25,
                            .kpiSheetCsvUrl = u"https://exemple.fr/pub?output=csv"_s}),
         typeAddress},
        {"menu", KindId::menu, u"Ajouter un menu du jour"_s, u"Modifier le menu du jour"_s,
         SheetItemDialog::menuOfTheDay().defaultDuration,
         PlaylistItem::menu({.id = u"menu-1"_s,
                             .durationSec = 25,
                             .menuSheetCsvUrl = u"https://exemple.fr/pub?output=csv"_s}),
         typeAddress},
        {"countdown", KindId::countdown, u"Ajouter un compte à rebours"_s,
         u"Modifier le compte à rebours"_s, CountdownItemDialog::kDefaultDuration,
         PlaylistItem::countdown({.id = u"count-1"_s,
                                  .durationSec = 30,
                                  .countdownLabel = u"Soldes"_s,
                                  .countdownMode = u"once"_s,
                                  .countdownTarget = u"2027-01-10T08:00"_s}),
         [](test::ItemDialogDriver &d) { d.press(u"modeDaily"_s); }},
        {"clock", KindId::clock, u"Ajouter une horloge"_s, u"Modifier l'horloge"_s,
         ClockItemDialog::kDefaultDuration,
         PlaylistItem::clock({.id = u"clock-1"_s,
                              .durationSec = 14,
                              .format = u"HH:mm:ss"_s,
                              .clockStyle = u"analog"_s})},
        {"news feed", KindId::rss, u"Ajouter des actualités"_s, u"Modifier les actualités"_s,
         RssItemDialog::kDefaultDuration,
         PlaylistItem::rss({.id = u"rss-1"_s,
                            .durationSec = 30,
                            .feedUrl = u"https://exemple.fr/rss"_s,
                            .feedLabel = u"Local"_s}),
         [](test::ItemDialogDriver &d) { d.type(u"feedUrlField"_s, u"https://exemple.fr/rss"_s); }},
        {"video channel", KindId::youtube, u"Ajouter une chaîne YouTube"_s,
         u"Modifier la chaîne YouTube"_s, YoutubeItemDialog::kDefaultDuration,
         PlaylistItem::youtube({}, {.id = u"yt-1"_s,
                                    .durationSec = 30,
                                    .youtubeChannelId = u"UCabc"_s,
                                    .youtubeVideoCount = 3}),
         [](test::ItemDialogDriver &d) { d.type(u"youtubeChannelIdField"_s, u"UCabc"_s); }},
        {"web page", KindId::html, u"Ajouter une page web"_s, u"Modifier la page web"_s,
         HtmlItemDialog::kDefaultDuration,
         PlaylistItem::html({.id = u"web-1"_s, .durationSec = 40, .url = u"https://exemple.fr"_s}),
         typeAddress},
        {"public calendar", KindId::calendar, u"Ajouter un calendrier"_s,
         u"Modifier le calendrier"_s, CalendarItemDialog::kDefaultDuration,
         PlaylistItem::calendar({}, {.id = u"cal-1"_s,
                                     .durationSec = 30,
                                     .calendarId = u"club@gmail.com"_s,
                                     .maxEvents = 4}),
         [](test::ItemDialogDriver &d) { d.type(u"calendarIdField"_s, u"club@gmail.com"_s); }},
        {"road traffic", KindId::traffic, u"Ajouter un trajet"_s, u"Modifier le trajet"_s,
         TrafficItemDialog::kDefaultDuration,
         PlaylistItem::traffic({}, {.id = u"tr-1"_s,
                                    .durationSec = 30,
                                    .trafficOriginPlaceId = u"o-1"_s,
                                    .trafficDestinationPlaceId = u"d-1"_s}),
         [chooseHit](test::ItemDialogDriver &d) {
             // The item holds an origin and a destination, so the same search is run twice and
             // each run takes its first hit.
             chooseHit(u"placeQuery"_s)(d);
             chooseHit(u"placeQuery"_s)(d);
         }},
        {"place reviews", KindId::googleReviews, u"Ajouter des avis Google"_s,
         u"Modifier les avis Google"_s, GoogleReviewsItemDialog::kDefaultDuration,
         PlaylistItem::googleReviews({}, {.id = u"rv-1"_s, .durationSec = 30, .placeId = u"b-1"_s}),
         chooseHit(u"businessQuery"_s)},
        {"train departures", KindId::sncf, u"Ajouter les départs SNCF"_s,
         u"Modifier les départs SNCF"_s, SncfItemDialog::kDefaultDuration,
         PlaylistItem::sncf({}, {.id = u"dep-1"_s, .durationSec = 30, .stopAreaId = u"s-1"_s}),
         chooseHit(u"stationQuery"_s)},
        {"train arrivals", KindId::sncfArrivals, u"Ajouter les arrivées SNCF"_s,
         u"Modifier les arrivées SNCF"_s, SncfItemDialog::kDefaultDuration,
         PlaylistItem::sncfArrivals({},
                                    {.id = u"arr-1"_s, .durationSec = 30, .stopAreaId = u"s-1"_s}),
         chooseHit(u"stationQuery"_s)},
        {"stock quote", KindId::stock, u"Ajouter un cours de bourse"_s,
         u"Modifier le cours de bourse"_s, StockItemDialog::kDefaultDuration,
         PlaylistItem::stock({}, {.id = u"st-1"_s,
                                  .durationSec = 30,
                                  .stockSymbol = u"AIR.PA"_s,
                                  .stockLabel = u"Airbus"_s}),
         chooseHit(u"stockQuery"_s)},
        {"door sign", KindId::doorSign, u"Plaque de porte"_s, u"Modifier la plaque de porte"_s,
         DoorSignDialog::kDefaultDuration,
         [] {
             // The door sign item comes from serviceModuleItem with a name and 120 seconds, and
             // its id is set afterwards so the edit check has one to compare.
             PlaylistItem sign = serviceModuleItem({}, Json{{"name", "Accueil"}}, 120, std::nullopt,
                                                   u"door_sign"_s);
             sign.id = u"sign-1"_s;
             return sign;
         }(),
         [](test::ItemDialogDriver &d) { d.type(u"nameField"_s, u"Accueil"_s); }, u"Enregistrer"_s,
         DoorSignDialog::kLowestDuration},
    };
}

class ItemDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The dialogs that search find one place and one station here.
        services->apiKeys = test::lookupKeys(host.hostSetting());
        services->lookups = test::loopbackLookups();
        // Each reply holds exactly one hit, so searchHit0 is the only result a search can show.
        host.setReply(
            "POST", "/v1/places:searchText",
            test::WebReply::json(
                {{"places", {{{"id", "p-1"}, {"displayName", {{"text", "Gare de Rennes"}}}}}}}));
        host.setReply("GET", "/v1/coverage/sncf/places",
                      test::WebReply::json({{"places",
                                             {{{"id", "stop_area:SNCF:87471003"},
                                               {"name", "Rennes"},
                                               {"embedded_type", "stop_area"}}}}}));
        host.setReply("GET", "/symbol_search",
                      test::WebReply::json({{"data",
                                             {{{"symbol", "AIR.PA"},
                                               {"instrument_name", "Airbus SE"},
                                               {"country", "France"}}}}}));
        // Registered last, once services already point at the fake host and loopback lookups.
        registerItemDialogs(dialogs, *services);
    }

    QString titleOf(test::ItemDialogDriver &driver)
    {
        // A missing title gives an empty string, so the comparison fails with a message instead of
        // dereferencing null.
        auto *title = driver.find<QLabel>(u"dialogTitle"_s);
        return title ? title->text() : QString();
    }

    test::FakeWebHost host;
    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
};

TEST_F(ItemDialogTest, TitlesSaveLabelsAndDefaultDurations)
{
    for (const RegisteredDialog &d : registeredDialogs()) {
        // Adding and editing each use a fresh driver, so nothing typed in one form reaches the
        // other.
        test::ItemDialogDriver adding;
        openNew(adding, dialogs, d);
        EXPECT_EQ(titleOf(adding), d.addTitle) << d.name;
        EXPECT_EQ(adding.find<QPushButton>(u"saveButton"_s)->text(), d.addSaveLabel) << d.name;
        EXPECT_EQ(adding.find<QLineEdit>(u"durationField"_s)->text(),
                  QString::number(d.defaultDuration))
            << d.name;
        adding.press(u"saveButton"_s);
        const std::optional<PlaylistItem> added = adding.result();
        ASSERT_TRUE(added) << d.name;
        // An added item comes out with an empty id.
        EXPECT_EQ(added->id, u""_s) << d.name;
        EXPECT_EQ(added->durationSec, d.defaultDuration) << d.name;

        test::ItemDialogDriver editing;
        // Passing the editable item opens the same kind in editing mode.
        editing.openEntry(dialogs, d.kind, d.editable);
        EXPECT_EQ(titleOf(editing), d.editTitle) << d.name;
        // Editing always labels the save button "Enregistrer", whatever the adding label is.
        EXPECT_EQ(editing.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s) << d.name;
        EXPECT_EQ(editing.find<QLineEdit>(u"durationField"_s)->text(),
                  QString::number(*d.editable.durationSec))
            << d.name;
        editing.press(u"saveButton"_s);
        const std::optional<PlaylistItem> edited = editing.result();
        ASSERT_TRUE(edited) << d.name;
        EXPECT_EQ(edited->id, d.editable.id) << d.name;
    }
}

TEST_F(ItemDialogTest, DurationTextsOnSave)
{
    for (const RegisteredDialog &d : registeredDialogs()) {
        // "+7" keeps 7 only where the lowest duration allows it; zero, negatives, empty text,
        // letters and values past int all fall back to the default, and 86400 is kept, so no upper
        // bound applies.
        const std::pair<QString, int> cases[] = {
            {u"  20  "_s, 20},
            {u"+7"_s, 7 >= d.lowestDuration ? 7 : d.defaultDuration},
            {u"0"_s, d.defaultDuration},
            {u"-5"_s, d.defaultDuration},
            {u""_s, d.defaultDuration},
            {u"abc"_s, d.defaultDuration},
            {u"99999999999"_s, d.defaultDuration},
            {u"86400"_s, 86400},
        };
        for (const auto &[text, seconds] : cases) {
            test::ItemDialogDriver driver;
            openNew(driver, dialogs, d);
            driver.type(u"durationField"_s, text);
            // The duration never disables the save button.
            EXPECT_TRUE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled()) << d.name;
            driver.press(u"saveButton"_s);
            const std::optional<PlaylistItem> item = driver.result();
            ASSERT_TRUE(item) << d.name << " " << text.toStdString();
            EXPECT_EQ(item->durationSec, seconds) << d.name << " " << text.toStdString();
        }
    }
}

// Enter in a one-line field saves what was typed once the form can be saved; it never presses
// "Annuler", and does nothing while the form is not ready.
TEST_F(ItemDialogTest, EnterInAFieldSavesWhatWasTyped)
{
    for (const RegisteredDialog &d : registeredDialogs()) {
        test::ItemDialogDriver driver;
        openNew(driver, dialogs, d);
        // A valid duration is typed first, so reading 42 back shows that Enter saved the typed
        // text and not the default.
        driver.type(u"durationField"_s, u"42"_s);
        auto *field = driver.find<QLineEdit>(u"durationField"_s);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        const std::optional<PlaylistItem> item = driver.result();
        ASSERT_TRUE(item) << d.name;
        EXPECT_EQ(item->durationSec, 42) << d.name;
    }
    // The weather needs its city first: Enter leaves the form as it is.
    test::ItemDialogDriver driver;
    driver.openEntry(dialogs, KindId::weather, std::nullopt);
    ASSERT_FALSE(driver.find<QPushButton>(u"saveButton"_s)->isEnabled());
    auto *field = driver.find<QLineEdit>(u"durationField"_s);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    // Enter with the save button disabled neither saves nor closes the dialog.
    EXPECT_TRUE(driver.dialog()->isOpen());
    driver.type(u"cityField"_s, u"Rennes"_s);
    // The duration field still has focus, so the same Enter now saves.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(driver.result());
}

// Every dialog opens with the focus in its first field, never on "Annuler", and Tab goes through
// its controls in the order they are drawn (rows top to bottom, each from left to right), the
// buttons of the footer last.
TEST_F(ItemDialogTest, FocusStartsOnTheFirstFieldAndFollowsTheDrawing)
{
    // Counted as fields: line edits, spin boxes and plain text edits.
    const auto isField = [](const QWidget *w) {
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
               qobject_cast<const QPlainTextEdit *>(w);
    };
    for (const ItemKind &kind : ItemKind::all()) {
        // A horoscope is added without a dialog; Canva and the social feed open on the linked
        // account's state, which has no field before the service answers.
        if (kind.family == ItemFamily::media || kind.family == ItemFamily::legalBoard ||
            kind.id == KindId::horoscope || kind.id == KindId::canva ||
            kind.id == KindId::socialFeed || !dialogs.item(kind.id).isFilled())
            continue;
        SCOPED_TRACE(kind.name);
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, kind.id, std::nullopt);
        ItemDialog *dialog = driver.dialog();
        ASSERT_TRUE(dialog);
        // The focus widget is read from the window and must lie inside the dialog.
        QWidget *first = driver.window()->focusWidget();
        ASSERT_TRUE(first && dialog->isAncestorOf(first));
        EXPECT_NE(first->objectName(), u"cancelButton"_s);
        const QList<QWidget *> all = dialog->findChildren<QWidget *>();
        // The first focus must be a field only when the dialog shows an enabled field; otherwise
        // it need only not be the cancel button.
        if (std::any_of(all.begin(), all.end(), [&](QWidget *w) {
                return isField(w) && w->isVisibleTo(dialog) && w->isEnabled();
            })) {
            EXPECT_TRUE(isField(first)) << first->metaObject()->className();
        }

        // Where a control stands in the form, scrolled out of view or not.
        const auto area = [dialog](QWidget *w) {
            // Controls inside the body are placed relative to the body, so scrolling does not move
            // them; footer controls are placed relative to the dialog.
            QWidget *frame = dialog->body()->isAncestorOf(w) ? dialog->body() : dialog;
            return QRect(w->mapTo(frame, QPoint(0, 0)), w->size());
        };
        // One round of Tab from the first field back to it, read from just after the footer.
        QList<QWidget *> round{first};
        // The 200-step cap ends the loop if Tab never comes back to the first widget.
        for (int step = 0; step < 200; ++step) {
            QTest::keyClick(round.last(), Qt::Key_Tab);
            QWidget *next = driver.window()->focusWidget();
            ASSERT_TRUE(next && dialog->isAncestorOf(next));
            if (next == first) break;
            round.append(next);
        }
        // The footer ends the round: "Annuler", then the save button unless it is disabled.
        auto footer = std::find_if(round.begin(), round.end(),
                                   [](QWidget *w) { return w->objectName() == u"cancelButton"_s; });
        ASSERT_NE(footer, round.end());
        const bool saveShown = std::next(footer) != round.end() &&
                               (*std::next(footer))->objectName() == u"saveButton"_s;
        // The round is rotated to start just after the footer; for example [first, a, cancel,
        // save, b] becomes [b, first, a, cancel, save], and with the footer already last nothing
        // moves.
        std::rotate(round.begin(), std::next(footer, saveShown ? 2 : 1), round.end());
        // Only the form controls before the footer are checked; the one or two footer buttons are
        // left out.
        const qsizetype form = round.size() - (saveShown ? 2 : 1);
        // The order is written as name@left,top for each control and attached to any failure
        // through SCOPED_TRACE.
        std::string order;
        for (QWidget *w : round) {
            const QRect r = area(w);
            order += w->objectName().toStdString() + "@" + std::to_string(r.left()) + "," +
                     std::to_string(r.top()) + " ";
        }
        SCOPED_TRACE(order);
        for (qsizetype i = 1; i < form; ++i) {
            const QRect a = area(round.at(i - 1));
            const QRect b = area(round.at(i));
            // b counts as on a's row when its vertical centre lies between a's top and bottom; for
            // a at top 10, height 20, a centre y of 20 is the same row, so b.left must be at least
            // a.left.
            const bool sameRow = b.center().y() <= a.bottom() && b.center().y() >= a.top();
            EXPECT_TRUE(sameRow ? b.left() >= a.left() : b.top() >= a.top())
                << round.at(i - 1)->objectName().toStdString() << " then "
                << round.at(i)->objectName().toStdString();
        }
    }
}

// In the program's look, at the window sizes of small laptops, every dialog fits its width:
// nothing of the form lies beyond the right edge of the column that shows it.
TEST_F(ItemDialogTest, EveryDialogFitsItsWidthInSmallWindows)
{
    // Each kind is checked at both window sizes.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 640)}) {
        for (const ItemKind &kind : ItemKind::all()) {
            if (kind.family == ItemFamily::media || kind.family == ItemFamily::legalBoard ||
                kind.id == KindId::horoscope || !dialogs.item(kind.id).isFilled())
                continue;
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(size.width()));
            test::ItemDialogDriver driver;
            // The program's style sheet is applied so widget sizes match what users see.
            driver.window()->setStyleSheet(appStyleSheet());
            driver.window()->resize(size);
            driver.openEntry(dialogs, kind.id, std::nullopt);
            ItemDialog *dialog = driver.dialog();
            ASSERT_TRUE(dialog);
            QWidget *viewport = dialog->scrollArea()->viewport();
            // The viewport has width 0 until it is laid out; queued events are then run so pending
            // layout work finishes before anything is measured.
            ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->width() > 0; }));
            test::runQueuedEvents();
            for (QWidget *w : dialog->body()->findChildren<QWidget *>()) {
                // Hidden and zero-width widgets take no space, so they are skipped.
                if (!w->isVisibleTo(dialog) || w->width() == 0) continue;
                // x of the point (width, 0) is one past the widget's last pixel, so a widget
                // ending exactly at the viewport's edge passes.
                const int right = w->mapTo(viewport, QPoint(w->width(), 0)).x();
                EXPECT_LE(right, viewport->width())
                    << w->metaObject()->className() << " " << w->objectName().toStdString();
            }
        }
    }
}

// Tab moves on from every field, the multi-line ones included: it never types a tab there.
TEST_F(ItemDialogTest, TabLeavesEveryMultiLineField)
{
    // The birthday kinds are not in registeredDialogs and are added so their multi-line fields are
    // covered too.
    QList<KindId> kinds = {KindId::birthdays, KindId::roundBirthdays};
    for (const RegisteredDialog &d : registeredDialogs())
        kinds.append(d.kind);
    for (const KindId kind : kinds) {
        test::ItemDialogDriver driver;
        driver.openEntry(dialogs, kind, std::nullopt);
        for (QPlainTextEdit *area : driver.dialog()->findChildren<QPlainTextEdit *>()) {
            // Hidden and read-only text areas are skipped.
            if (!area->isVisibleTo(driver.dialog()) || area->isReadOnly()) continue;
            SCOPED_TRACE(area->objectName().toStdString());
            const QString before = area->toPlainText();
            area->setFocus();
            // The ASSERT makes sure focus really moved into the area, so the Tab below is tested
            // where it counts.
            ASSERT_EQ(driver.dialog()->focusWidget(), area);
            QTest::keyClick(area, Qt::Key_Tab);
            EXPECT_EQ(area->toPlainText(), before);
            EXPECT_NE(driver.dialog()->focusWidget(), area);
        }
        // Each dialog is cancelled so every driver ends closed and empty.
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }
}

TEST_F(ItemDialogTest, CancelEscapeAndCoverGiveNothing)
{
    const std::function<void(test::ItemDialogDriver &)> ways[] = {
        [](test::ItemDialogDriver &d) { d.press(u"cancelButton"_s); },
        [](test::ItemDialogDriver &d) { d.pressEscape(); },
        [](test::ItemDialogDriver &d) { d.clickCover(); },
    };
    for (const RegisteredDialog &d : registeredDialogs()) {
        for (const auto &leave : ways) {
            test::ItemDialogDriver driver;
            // Each way out is tried on the editing form, which can already be saved, and still
            // must give no item.
            driver.openEntry(dialogs, d.kind, d.editable);
            leave(driver);
            EXPECT_EQ(driver.result(), std::nullopt) << d.name;
        }
    }
}

// The photo row, through the text slide: picks answered by the fake chooser, copies into the
// test's own documents folder, and copies made slow on demand.
class PhotoRowTest : public ItemDialogTest
{
  protected:
    void SetUp() override
    {
        // The base SetUp runs first so services, lookups and the registry exist before the context
        // is built from them.
        ItemDialogTest::SetUp();
        ASSERT_TRUE(source.isValid());
        first = source.filePath(u"PHOTO.JPG"_s);
        second = source.filePath(u"other.png"_s);
        test::writeFile(first, "first picture");
        test::writeFile(second, "second picture");
        // The context starts as the services' own and then has only its picture copy replaced.
        context = ItemDialogContext::from(*services);
        // Each copy waits for its own delay, taken in order of the copies.
        context.persistPicture = [this](QString path, QString baseName) -> QCoro::Task<QString> {
            const auto delay = delays.isEmpty() ? 0ms : delays.takeFirst();
            // The media store is read before the first co_await, so after resuming the coroutine
            // uses only its own frame and not the lambda's captured this.
            const MediaStore *media = &services->media;
            if (delay > 0ms) co_await QCoro::sleepFor(delay);
            QCoro::Task<QString> copying = media->persist(std::move(path), std::move(baseName));
            co_return co_await std::move(copying);
        };
    }

    // The text dialog is opened directly with this fixture's context rather than through the
    // registry, so the delayed copy above is used.
    void openText(std::optional<PlaylistItem> initial = std::nullopt)
    {
        driver.open([this, initial](QWidget *window) {
            return TextItemDialog::show(window, context, initial);
        });
    }

    // The copy's name comes from the fake clock, so this must be called while the clock shows the
    // time the pick was made; at 1000 ms it gives <media folder>/text_bg_1000.jpg.
    QString copiedPath(const QString &extension) const
    {
        const qint64 ms = test::fakeClock(*services).now().toMSecsSinceEpoch();
        return services->media.folderPath() + u"/text_bg_"_s + QString::number(ms) + extension;
    }

    QString statusText() { return driver.find<QLabel>(u"photoStatus"_s)->text(); }

    QTemporaryDir source;
    QString first;
    QString second;
    // Consumed one per copy, in the order the copies start.
    QList<std::chrono::milliseconds> delays;
    ItemDialogContext context;
    test::ItemDialogDriver driver;
};

TEST_F(PhotoRowTest, PickedPictureLandsUnderThePrefixAndClock)
{
    test::fakeFiles(*services).answer(first);
    openText();
    EXPECT_EQ(statusText(), u"Pas de photo de fond"_s);
    EXPECT_EQ(driver.find<QPushButton>(u"choosePhotoButton"_s)->text(), u"Choisir une photo"_s);
    EXPECT_FALSE(driver.find<QPushButton>(u"removePhotoButton"_s)->isVisible());

    driver.press(u"choosePhotoButton"_s);
    // The fake clock has not moved since the press, so this is the path the copy is written to.
    const QString copied = copiedPath(u".jpg"_s);
    // The copy finishes asynchronously; the status text changes only once it has landed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText() == u"Photo de fond activée"_s; }));
    EXPECT_EQ(driver.find<QPushButton>(u"choosePhotoButton"_s)->text(), u"Changer la photo"_s);
    EXPECT_TRUE(driver.find<QPushButton>(u"removePhotoButton"_s)->isVisible());
    EXPECT_EQ(test::readAll(copied), "first picture");

    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->localFilePath, copied);
}

TEST_F(PhotoRowTest, RemovingOrCancellingKeepsTheCopiedFile)
{
    for (const QString &button : {u"removePhotoButton"_s, u"cancelButton"_s}) {
        test::fakeFiles(*services).answer(first);
        // The same fixture driver is reused for both rounds, and openText opens a new dialog on it
        // each time.
        test::ItemDialogDriver &d = driver;
        openText();
        d.press(u"choosePhotoButton"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return statusText() == u"Photo de fond activée"_s; }));
        d.press(button);
        if (button == u"removePhotoButton"_s) {
            EXPECT_EQ(statusText(), u"Pas de photo de fond"_s);
            d.press(u"saveButton"_s);
            const std::optional<PlaylistItem> item = d.result();
            ASSERT_TRUE(item);
            EXPECT_EQ(item->localFilePath, std::nullopt);
        } else {
            EXPECT_EQ(d.result(), std::nullopt);
        }
        // Neither removing the photo nor cancelling deletes the copy already made in the media
        // folder.
        EXPECT_TRUE(QFile::exists(copiedPath(u".jpg"_s))) << button.toStdString();
    }
}

TEST_F(PhotoRowTest, OnlyTheLatestPickSetsThePhoto)
{
    test::fakeFiles(*services).answer(first);
    test::fakeFiles(*services).answer(second);
    // The first copy waits 300 ms and the second none, so the second finishes before the first.
    delays = {300ms, 0ms};
    openText();
    driver.press(u"choosePhotoButton"_s);
    // The 5 ms step gives the second copy its own time stamp in its name.
    test::fakeClock(*services).advanceMSecs(5);
    driver.press(u"choosePhotoButton"_s);
    const QString secondCopy = copiedPath(u".png"_s);
    // Waiting until no copy is in flight also lets the slower first copy complete before save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.dialog()->copiesInFlight() == 0; }));
    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    // The later pick wins even though its copy finished first.
    EXPECT_EQ(item->localFilePath, secondCopy);
    // The slower first copy still landed.
    test::fakeClock(*services).advanceMSecs(-5);
    EXPECT_TRUE(QFile::exists(copiedPath(u".jpg"_s)));
}

TEST_F(PhotoRowTest, SaveWaitsForTheCopyInFlight)
{
    test::fakeFiles(*services).answer(first);
    delays = {200ms};
    openText();
    driver.press(u"choosePhotoButton"_s);
    // Save is pressed only once the delayed copy has started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.dialog()->copiesInFlight() == 1; }));
    driver.press(u"saveButton"_s);
    auto *save = driver.find<QPushButton>(u"saveButton"_s);
    // While the copy runs, save shows as disabled and busy and the dialog stays open.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(save->property("busy").toBool());
    EXPECT_FALSE(driver.isDone());
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    // The saved item carries the finished copy's path, not an empty photo.
    EXPECT_EQ(item->localFilePath, copiedPath(u".jpg"_s));
}

TEST_F(PhotoRowTest, ClosingDuringACopyLeavesTheFileAndNothingElse)
{
    test::fakeFiles(*services).answer(first);
    delays = {150ms};
    openText();
    driver.press(u"choosePhotoButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.dialog()->copiesInFlight() == 1; }));
    driver.press(u"cancelButton"_s);
    EXPECT_EQ(driver.result(), std::nullopt);
    // The copy still lands after the cancel, even though the dialog returned nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copiedPath(u".jpg"_s)); }));
    // Remaining events are run so the late copy completes while the fixture still exists.
    test::runQueuedEvents();
}

TEST_F(PhotoRowTest, FailedCopyOrNoPickChangesNothing)
{
    // The first press gets a cancelled pick, the second a path to a file that does not exist, so
    // its copy fails.
    test::fakeFiles(*services).cancelNext();
    test::fakeFiles(*services).answer(source.filePath(u"missing.jpg"_s));
    openText();
    driver.press(u"choosePhotoButton"_s);
    test::runQueuedEvents();
    EXPECT_EQ(statusText(), u"Pas de photo de fond"_s);
    driver.press(u"choosePhotoButton"_s);
    // The failed copy must have finished before the status is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.dialog()->copiesInFlight() == 0; }));
    test::runQueuedEvents();
    EXPECT_EQ(statusText(), u"Pas de photo de fond"_s);
    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    // Neither the cancelled pick nor the failed copy leaves a photo on the saved item.
    EXPECT_EQ(item->localFilePath, std::nullopt);
}

} // namespace
} // namespace vp
