// The place and symbol search of the round modules, against a fake places service and a fake
// market-data service: the hits as listed, the message under the query, the choice and its card.
#include "support/qstring_printers.h"
#include "support/search_dialog_fixture.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/round/round_module_search.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::WebReply;
using Target = RoundModuleSearch::Target;

const char *const kPlacesPath = "/v1/places:searchText";
const char *const kSymbolsPath = "/symbol_search";

Json place(const char *id, const char *name, std::optional<const char *> address = std::nullopt)
{
    Json entry = {{"id", id}, {"displayName", {{"text", name}}}};
    if (address) entry["formattedAddress"] = *address;
    return entry;
}

WebReply places(const Json &entries)
{
    return WebReply::json({{"places", entries}});
}

WebReply symbols(const Json &entries)
{
    return WebReply::json({{"data", entries}, {"status", "ok"}});
}

class RoundModuleSearchTest : public test::SearchDialogFixture
{
  public:
    // Opens a dialog holding only the search of `target`.
    void open(Target target, std::optional<RoundModuleHit> stored = std::nullopt)
    {
        driver.open([this, target, stored](QWidget *window) {
            ItemDialogConfig config;
            config.objectName = u"searchTestDialog"_s;
            config.fixedTitle = u"Recherche"_s;
            auto *dialog = new ItemDialog(window, config, false);
            ItemDialogContext context = ItemDialogContext::from(*services);
            context.lookups = lookups;
            m_search = new RoundModuleSearch(target, context, u"Nom de votre établissement"_s,
                                             u"Ex. Boulangerie Dupont Rennes"_s, dialog->body());
            if (stored) m_search->setChosen(stored);
            dialog->column()->addWidget(m_search);
            return dialog->result();
        });
        m_chosenChanges =
            std::make_unique<QSignalSpy>(m_search.data(), &RoundModuleSearch::chosenChanged);
    }

    void close()
    {
        driver.press(u"cancelButton"_s);
        EXPECT_EQ(driver.result(), std::nullopt);
    }

    QLineEdit *query() { return driver.find<QLineEdit>(u"searchQuery"_s); }

    // The grey note under the query, or none while it is hidden.
    std::optional<QString> message()
    {
        auto *label = driver.find<QLabel>(u"searchMessage"_s);
        if (!label->isVisibleTo(driver.dialog())) return std::nullopt;
        return label->text();
    }

    int chosenChanges() const { return int(m_chosenChanges->count()); }

    LookupClients lookups = test::loopbackLookups(std::chrono::milliseconds(2000));
    QPointer<RoundModuleSearch> m_search;
    std::unique_ptr<QSignalSpy> m_chosenChanges;
};

TEST_F(RoundModuleSearchTest, PlacesAndSymbolsAreListedAsTheirHits)
{
    host.setReply("POST", kPlacesPath,
                  places({place("b-1", "Boulangerie Dupont", "3 rue Haute, Rennes"),
                          place("b-2", "Fournil du Port")}));
    host.setReply(
        "GET", kSymbolsPath,
        symbols(
            {{{"symbol", "AIR.PA"}, {"instrument_name", "Airbus SE"}, {"country", "France"}},
             {{"symbol", "AI.PA"}, {"instrument_name", "Air Liquide"}, {"exchange", "Euronext"}}}));
    struct Case
    {
        Target target;
        QString query;
        QStringList hits;
        RoundModuleHit second;
    };
    const Case cases[] = {
        {Target::places,
         u"boulangerie"_s,
         {u"Boulangerie Dupont | 3 rue Haute, Rennes"_s, u"Fournil du Port"_s},
         {u"b-2"_s, u"Fournil du Port"_s, QString()}},
        {Target::symbols,
         u"air"_s,
         {u"Airbus SE | AIR.PA — France"_s, u"Air Liquide | AI.PA — Euronext"_s},
         {u"AI.PA"_s, u"Air Liquide"_s, u"AI.PA — Euronext"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        open(c.target);
        EXPECT_EQ(searchButton()->text(), u"Chercher"_s);
        search(u"searchQuery"_s, u"  "_s + c.query + u" "_s);
        EXPECT_EQ(hits(), c.hits);
        EXPECT_EQ(message(), std::nullopt);

        // A tap chooses the hit, empties the list and shows only the card.
        driver.press(u"searchHit1"_s);
        EXPECT_EQ(m_search->chosen(), c.second);
        EXPECT_EQ(chosenChanges(), 1);
        EXPECT_EQ(card(), c.second.subtitle.isEmpty()
                              ? c.second.title
                              : c.second.title + u" | "_s + c.second.subtitle);
        EXPECT_EQ(hits(), QStringList());
        EXPECT_FALSE(query()->isVisibleTo(driver.dialog()));

        // "Changer" drops the choice and brings the search back with its query.
        EXPECT_EQ(driver.find<QToolButton>(u"changeButton"_s)->toolTip(), u"Changer"_s);
        driver.press(u"changeButton"_s);
        EXPECT_EQ(m_search->chosen(), std::nullopt);
        EXPECT_EQ(chosenChanges(), 2);
        EXPECT_EQ(card(), std::nullopt);
        EXPECT_TRUE(query()->isVisibleTo(driver.dialog()));
        EXPECT_EQ(query()->text(), u"  "_s + c.query + u" "_s);
        EXPECT_EQ(hits(), QStringList());
        close();
    }
    ASSERT_EQ(host.requestCount(), 2);
    EXPECT_EQ(host.lastRequest().queryValue("symbol"), u"air"_s);
}

TEST_F(RoundModuleSearchTest, MessagesAndTheHitLimit)
{
    Json many = Json::array();
    for (int i = 0; i < 9; ++i) {
        const std::string n = std::to_string(i);
        many.push_back(place(("p-" + n).c_str(), ("Café " + n).c_str()));
    }
    open(Target::places);

    // No hit: the grey note says so.
    host.setReply("POST", kPlacesPath, places(Json::array()));
    search(u"searchQuery"_s, u"zzz"_s);
    EXPECT_EQ(message(), withNonBreakingSpaces(u"Aucun résultat : essayez un autre nom."_s));
    EXPECT_EQ(hits(), QStringList());

    // At most six hits, the first six, and the message gone.
    host.setReply("POST", kPlacesPath, places(many));
    search(u"searchQuery"_s, u"café"_s);
    EXPECT_EQ(message(), std::nullopt);
    EXPECT_EQ(hits(), (QStringList{u"Café 0"_s, u"Café 1"_s, u"Café 2"_s, u"Café 3"_s, u"Café 4"_s,
                                   u"Café 5"_s}));

    // A failure shows the service's text and keeps the hits of the search before.
    host.setReply("POST", kPlacesPath, WebReply::json({{"error", {{"message", "quota"}}}}, 429));
    search(u"searchQuery"_s, u"thé"_s);
    const std::optional<QString> failure = message();
    ASSERT_TRUE(failure);
    EXPECT_NE(*failure, withNonBreakingSpaces(u"Aucun résultat : essayez un autre nom."_s));
    EXPECT_EQ(hits().size(), 6);
    EXPECT_EQ(m_search->chosen(), std::nullopt);
    EXPECT_EQ(chosenChanges(), 0);
    close();
}

TEST_F(RoundModuleSearchTest, TheButtonAndEnterSearchOnceAndBlanksSendNothing)
{
    host.setReply("POST", kPlacesPath, [] {
        WebReply slow = places(Json::array({place("b-1", "Boulangerie Dupont")}));
        slow.delayMs = 200;
        return slow;
    }());
    open(Target::places);

    // Blank queries send nothing, from the button or from Enter.
    driver.type(u"searchQuery"_s, u"   "_s);
    driver.press(u"searchButton"_s);
    QTest::keyClick(query(), Qt::Key_Return);
    EXPECT_EQ(searchButton()->text(), u"Chercher"_s);
    EXPECT_TRUE(searchButton()->isEnabled());

    // Enter searches, and is not taken by the dialog as its save; a second request while the
    // first runs sends nothing.
    driver.type(u"searchQuery"_s, u"dupont"_s);
    QTest::keyClick(query(), Qt::Key_Return);
    EXPECT_EQ(searchButton()->text(), u"Recherche…"_s);
    EXPECT_FALSE(searchButton()->isEnabled());
    QTest::keyClick(query(), Qt::Key_Return);
    waitIdle();
    EXPECT_EQ(searchButton()->text(), u"Chercher"_s);
    EXPECT_EQ(message(), std::nullopt);
    EXPECT_EQ(hits(), QStringList{u"Boulangerie Dupont"_s});
    EXPECT_FALSE(driver.isDone());
    EXPECT_EQ(host.requestCount(), 1);
    close();
}

TEST_F(RoundModuleSearchTest, AStoredChoiceOpensAsItsCard)
{
    open(Target::symbols, RoundModuleHit{u"MC.PA"_s, u"LVMH"_s, u"MC.PA"_s});
    EXPECT_EQ(card(), u"LVMH | MC.PA"_s);
    EXPECT_FALSE(query()->isVisibleTo(driver.dialog()));
    m_search->setChosen(std::nullopt);
    EXPECT_EQ(card(), std::nullopt);
    EXPECT_TRUE(query()->isVisibleTo(driver.dialog()));
    EXPECT_EQ(chosenChanges(), 0);
    close();
}

// A search that never ends while the search goes, alone or with its dialog: nothing crashes,
// and the late end of the request touches nothing.
TEST_F(RoundModuleSearchTest, GoingDuringAStalledSearch)
{
    lookups = test::loopbackLookups(std::chrono::milliseconds(300));
    host.setReply("POST", kPlacesPath, WebReply{.neverReply = true});
    for (const bool wholeDialog : {false, true}) {
        SCOPED_TRACE(wholeDialog);
        open(Target::places);
        const int before = host.requestCount();
        driver.type(u"searchQuery"_s, u"dupont"_s);
        driver.press(u"searchButton"_s);
        ASSERT_TRUE(host.waitForRequestCount(before + 1));
        if (wholeDialog) {
            close();
        } else {
            delete m_search.data();
            EXPECT_TRUE(driver.dialog());
        }
        // Past the lookup limit: whatever was waiting has ended.
        EXPECT_TRUE(host.waitUntilIdle());
        if (!wholeDialog) close();
    }
}

} // namespace
} // namespace vp
