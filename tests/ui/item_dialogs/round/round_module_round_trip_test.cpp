// The nine round-screen modules of the round catalogue taken the whole road: added from the
// editor, filled through their dialog (searches answered by a fake web host, the brand logo
// picked through the fake file chooser), saved and sent to a fake round player, which must get
// each exact item, the service key where the player needs one, and the brand logo's file.
#include "support/editor_round_trip.h"
#include "support/fake_file_picker.h"
#include "support/file_contents.h"
#include "support/fixed_clock.h"
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;

// The constructor sets the translation key and the fake host's symbol reply before any case runs,
// so searches in the dialogs are answered without per-case setup.
class RoundModuleRoundTripTest : public test::SearchDialogFixture
{
  public:
    RoundModuleRoundTripTest()
    {
        // This key is expected back as the horoscope item's apiKey.
        services->apiKeys.translationApiKey = u"translation-DUMMY-key-0007"_s;
        answerOnePlace();
        // One symbol hit. The stock case expects its symbol and instrument name as the saved
        // symbol and label.
        host.setReply("GET", "/symbol_search",
                      WebReply::json({{"data",
                                       {{{"symbol", "AIR.PA"},
                                         {"instrument_name", "Airbus SE"},
                                         {"country", "France"}}}},
                                      {"status", "ok"}}));
    }

    // Searches anything and takes the first hit.
    static void chooseFirstHit(test::ItemDialogDriver &d)
    {
        d.type(u"searchQuery"_s, u"saint"_s);
        d.press(u"searchButton"_s);
        // The hit list fills only when the fake host's reply arrives, so this polls until the
        // first hit button exists. A failed ASSERT here leaves only this helper.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return d.dialog()->findChild<QWidget *>(u"searchHit0"_s) != nullptr; }));
        d.press(u"searchHit0"_s);
    }

    // Picks the logo the file chooser was told to give and waits for its copy.
    static void pickLogo(test::ItemDialogDriver &d)
    {
        d.press(u"logoPickButton"_s);
        // The remove button becomes visible only once the picked logo is in place, which marks the
        // pick as done.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto *remove = d.dialog()->findChild<QWidget *>(u"logoRemoveButton"_s);
            return remove && remove->isVisibleTo(d.dialog());
        }));
    }

    // Wraps a case's steps so the dialog is saved after them. An empty `first` just saves, as the
    // horoscope case does.
    static test::DialogSteps then(test::DialogSteps first)
    {
        return [first](test::ItemDialogDriver &d) {
            if (first) first(d);
            d.press(u"saveButton"_s);
        };
    }
};

TEST_F(RoundModuleRoundTripTest, EachModuleReachesThePlayerAsSaved)
{
    QTemporaryDir source;
    const QString logo = source.filePath(u"LOGO.PNG"_s);
    // The fake chooser answers this file, whose bytes the brand case expects the player to
    // receive.
    test::writeFile(logo, "brand logo bytes");
    test::fakeFiles(*services).answer(logo);
    const QDateTime now = test::fakeClock(*services).now();
    // The uploaded logo name is built from the fake clock's milliseconds, e.g. brand_<ms>.png,
    // whatever the picked file was called.
    const std::string logoName = "brand_" + std::to_string(now.toMSecsSinceEpoch()) + ".png";
    // The countdown's expected start is the fake clock's local time to the minute.
    const std::string start = now.toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm"_s).toStdString();

    struct Case
    {
        KindId choice;
        test::DialogSteps steps;
        std::string json;
    };
    const Case cases[] = {
        {KindId::roundCountdown, then([](test::ItemDialogDriver &d) {
             d.type(u"titleField"_s, u" Happy Hour "_s);
             // Expected JSON keeps the title trimmed and the daily mode's default target of 18:00.
             d.press(u"mode_daily"_s);
         }),
         R"({"type":"round_countdown","round":{"title":"Happy Hour","start":")" + start +
             R"(","mode":"daily","target":"18:00","bg":"#5A1A2B","ink":"#FFFFFF",
             "accent":"#F6C453"},"durationSec":15})"},
        {KindId::roundKpi, then([](test::ItemDialogDriver &d) {
             d.type(u"urlField"_s, u" https://docs.example/sheet.csv "_s);
             d.type(u"goalField"_s, u"1 700"_s);
         }),
         R"({"type":"round_kpi","round":{"url":"https://docs.example/sheet.csv",
             "goal":"1 700","bg":"#0C261C","ink":"#FFFFFF","accent":"#2FD08A"},
             "durationSec":15})"},
        {KindId::roundReviews, then(chooseFirstHit),
         R"({"type":"round_reviews","round":{"placeId":"p-port","name":"Port de Saint-Malo",
             "theme":"light","apiKey":"google-DUMMY-key-0005"},"durationSec":15})"},
        {KindId::roundQr,
         then([](test::ItemDialogDriver &d) { d.type(u"urlField"_s, u"https://menu.example/"_s); }),
         R"({"type":"round_qr","round":{"url":"https://menu.example/","top":"Scannez-moi",
             "bg":"#F0A71F","ink":"#13324A"},"durationSec":15})"},
        {KindId::roundMessage, then([](test::ItemDialogDriver &d) {
             d.type(u"bigField"_s, u"-20 %"_s);
             d.type(u"ringField"_s, u"Black Friday"_s);
             // The typed duration of 25 replaces the default and is expected as durationSec 25.
             d.type(u"durationField"_s, u"25"_s);
         }),
         R"({"type":"round_message","round":{"big":"-20 %","ring":"Black Friday",
             "bg":"#050505","ink":"#FFFFFF","accent":"#F6C453","rotate":true},
             "durationSec":25})"},
        {KindId::roundBrand, then([](test::ItemDialogDriver &d) {
             d.type(u"labelField"_s, u"Chez Paul"_s);
             pickLogo(d);
         }),
         R"({"type":"round_brand","round":{"label":"Chez Paul","bg":"#143252","ink":"#FFFFFF",
             "rotate":true,"showLogo":false,"logo":")" +
             logoName + R"("},"durationSec":15})"},
        {KindId::roundStock, then(chooseFirstHit),
         R"({"type":"round_stock","round":{"symbol":"AIR.PA","label":"Airbus SE",
             "ink":"#FFFFFF","apiKey":"td-DUMMY-key-0002"},"durationSec":15})"},
        {KindId::roundFinance, then([](test::ItemDialogDriver &d) {
             d.press(u"currency_GBP"_s);
             // The expected lists show pressing GBP takes it out of the default currencies, while
             // pressing BTC adds it.
             d.press(u"crypto_BTC"_s);
         }),
         R"({"type":"round_finance","round":{"currencies":["USD","CHF"],"crypto":["BTC"],
             "ink":"#FFFFFF"},"durationSec":20})"},
        {KindId::roundHoroscope, then({}),
         R"({"type":"round_horoscope","round":{"theme":"dark",
             "apiKey":"translation-DUMMY-key-0007"},"durationSec":36})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ItemKind::of(c.choice).name);
        const test::RoundTrip sent =
            test::addThroughEditor(*services, dialogs, c.choice, c.steps, {.round = true});
        EXPECT_TRUE(sent.sent);
        // Nothing sent leaves nothing to compare, so the case stops after its failure.
        if (!sent.sent) continue;
        // Both sides are compared as parsed JSON, so the line breaks inside the raw strings do not
        // matter.
        EXPECT_TRUE(test::sameItemJson(sent.itemJson, Json::parse(c.json)));
        // Only the brand module uploads a file: its logo, under the clock-derived name.
        if (c.choice == KindId::roundBrand) {
            EXPECT_EQ(sent.files, QList{test::UploadedFile::of(QString::fromStdString(logoName),
                                                               "brand logo bytes")});
        } else {
            EXPECT_TRUE(sent.files.isEmpty());
        }
    }
}

} // namespace
} // namespace vp
