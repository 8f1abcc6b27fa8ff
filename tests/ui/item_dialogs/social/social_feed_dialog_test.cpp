// The social feed item's dialog on the fake maker's service and the fake store: what it opens on
// for what is linked, the form's lines, the settings it saves, the way to the social accounts
// screen and back, and the item's road through the programme editor to a player.
#include "app_services.h"
#include "models/modules/service_item.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/dialog_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/item_dialog_driver.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/social/social_feed_dialog.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/switch_row.h"
#include "ui/social/social_accounts_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::ItemDialogDriver;
using vp::test::WebReply;

namespace vp {
namespace {

// A Page that has an Instagram handle. The dialog writes it as "Instagram @mairie", and it opens
// the instagram and both chips. kMediatheque below has no handle, so of the Page's chips only
// facebook stays usable.
const MetaPage kMairie{u"A"_s, u"Mairie"_s, u"mairie"_s, true};
const MetaPage kMediatheque{u"B"_s, u"Médiathèque"_s, {}, false};
// %1 is the total in seconds. With video on it is a ceiling, count times the per-video time: 120
// for 1 post at 120 s, 60 for the defaults of 3 posts at 20 s, and "1 200" for 10 posts at 120 s.
const QString kVideoDuration = u"Durée dans le programme : %1 s au plus (l’écran passe à la suite "
                               "dès que toutes les publications sont passées)."_s;

// Builds the /meta/status answer that the fake maker service returns. It lists the one Page with
// its id, name and Instagram handle, and names that id as the chosen page.
Json pageReply(const MetaPage &page)
{
    return {{"pages", Json::array({{{"id", page.id.toStdString()},
                                    {"name", page.name.toStdString()},
                                    {"instagram", page.instagram.toStdString()}}})},
            {"page", page.id.toStdString()}};
}

// Builds an already-saved social_feed item from the given settings. copyWith applies only the id
// "feed-1", so a save can be checked to keep the stored item's id instead of minting a new one.
PlaylistItem storedFeed(const Json &settings)
{
    PlaylistItemChanges stored;
    stored.id = u"feed-1"_s;
    return serviceModuleItem(ApiKeys{}, settings, 30, std::nullopt, u"social_feed"_s)
        .copyWith(stored);
}

// Every test gets its own fake maker service, app services and dialog registry. The constructor
// wires these together; the destructor then holds the test open until nothing is left in flight.
class SocialFeedDialogTest : public ::testing::Test
{
  protected:
    SocialFeedDialogTest()
    {
        // Points the maker clients at the fake service's options, so the dialog's status requests
        // get the replies primed with service.reply.
        services->makerClients = MakerClients::withOptions(service.options());
        // The accounts screen is served into the registry before the item dialogs are registered.
        // The registration-order test below also tries the other order.
        SocialAccountsScreen::serve(dialogs, *services);
        registerItemDialogs(dialogs, *services);
    }
    ~SocialFeedDialogTest() override
    {
        // Waits up to 5 s for every connection to the fake service to close and for the fake
        // secret store to have nothing waiting. A test that leaves a request hanging therefore
        // fails here instead of leaking into the next one.
        EXPECT_TRUE(vp::test::runUntilSettled(
            [this] {
                return service.host().openConnectionCount() == 0 &&
                       vp::test::fakeSecrets(*services).waiting() == 0;
            },
            5000));
    }

    void linkPage(const MetaPage &page)
    {
        // Awaited, so the connection is in the store before the dialog opens and reads it.
        awaitTask(MetaApi::save(services->connectionStore, MetaConnection{u"m1"_s, u"ms"_s, page}));
        service.reply("/meta/status", WebReply::json(pageReply(page)));
    }
    // canList false gives the "without listing" cases, where the dialog asks for permission to
    // show the videos. The status reply says connected; the stored-item test primes "revoked"
    // instead.
    void linkTikTok(const QString &name, bool canList = true)
    {
        awaitTask(TikTokApi::save(services->connectionStore,
                                  TikTokConnection{u"t1"_s, u"ts"_s, name, canList, true}));
        service.reply("/tiktok/status", WebReply::json({{"state", "connected"}}));
    }

    // Opens the dialog and waits until what is linked is read.
    void open(ItemDialogDriver &driver, std::optional<PlaylistItem> initial = {})
    {
        driver.openEntry(dialogs, KindId::socialFeed, std::move(initial));
        // An ASSERT in a helper only returns from the helper, so a dialog that never loads stops
        // this wait and the caller's checks then fail on their own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(driver.dialog()); }, 5000));
    }
    // Either the form or the "nothing linked" body becomes visible once the links are read. Until
    // then both are hidden, which is what open() waits on.
    static bool loaded(QWidget *dialog)
    {
        for (const QString &name : {u"socialFeedForm"_s, u"socialFeedNothing"_s}) {
            if (auto *body = dialog->findChild<QWidget *>(name); body && body->isVisible())
                return true;
        }
        return false;
    }
    static QString text(QWidget *dialog, const QString &name)
    {
        auto *label = dialog->findChild<QLabel *>(name);
        // isVisibleTo checks visibility relative to the dialog. A label that exists but is hidden
        // reads as empty, which is why the cases expect {} for lines that must not show.
        return label && label->isVisibleTo(dialog) ? label->text() : QString();
    }
    // The chips as "value" for the selected one, "(value)" for a disabled one.
    static QStringList chips(QWidget *dialog)
    {
        // The order is fixed, and a chip that is absent is skipped. With nothing usable linked no
        // chip exists and the list is empty. A selected value is upper-cased, so "(both)" is
        // disabled, "BOTH" is selected, and "(TIKTOK)" would be both at once.
        QStringList shown;
        for (const QString &value : {u"facebook"_s, u"instagram"_s, u"both"_s, u"tiktok"_s}) {
            auto *chip = dialog->findChild<ChoiceChip *>(u"socialSource_"_s + value);
            if (!chip) continue;
            QString entry = chip->isSelected() ? value.toUpper() : value;
            shown << (chip->isEnabled() ? entry : u"("_s + entry + u")"_s);
        }
        return shown;
    }

    // Members are built in declaration order: the fake service first, then services, then dialogs,
    // which reads *services. Reordering them would hand itemDialogs an unbuilt object.
    vp::test::FakeMakerService service;
    std::unique_ptr<AppServices> services = vp::test::dialogServices();
    DialogRegistry dialogs = vp::test::itemDialogs(*services);
};

// The dialog opens on a new entry, so the save button reads "Ajouter". It is enabled only when
// some source can be used, that is, when the nothing text is empty.
TEST_F(SocialFeedDialogTest, itOpensOnWhatIsLinked)
{
    const QString noLink = u"Reliez d’abord la Page Facebook de votre établissement (et son "
                           "Instagram) ou votre compte TikTok dans « Réseaux sociaux »."_s;
    const QString unlisted = u"TikTok est relié sans l’autorisation d’afficher vos vidéos : "
                             "déconnectez-le puis reconnectez-le dans « Réseaux sociaux », ou "
                             "reliez votre Page Facebook."_s;
    struct Case
    {
        const char *name;
        std::optional<MetaPage> page;
        std::optional<QString> tiktok;
        bool canList;
        QStringList chips;
        QString account;
        QString linkButton;
        QString nothing;
    };
    // A Page with Instagram preselects both, and one without preselects facebook. An unlisted
    // TikTok keeps its chip disabled beside a Page. Alone, it leaves no usable source and shows
    // the nothing panel.
    const Case cases[] = {
        {"Page with Instagram",
         kMairie,
         {},
         true,
         {u"facebook"_s, u"instagram"_s, u"BOTH"_s, u"(tiktok)"_s},
         u"Page « Mairie » · Instagram @mairie"_s,
         u"Relier aussi TikTok"_s,
         {}},
        {"Page without Instagram",
         kMediatheque,
         {},
         true,
         {u"FACEBOOK"_s, u"(instagram)"_s, u"(both)"_s, u"(tiktok)"_s},
         u"Page « Médiathèque » (pas d’Instagram relié)"_s,
         u"Relier aussi TikTok"_s,
         {}},
        {"Page and TikTok without listing",
         kMairie,
         u"Ville"_s,
         false,
         {u"facebook"_s, u"instagram"_s, u"BOTH"_s, u"(tiktok)"_s},
         u"Page « Mairie » · Instagram @mairie"_s,
         u"TikTok : autoriser l’affichage de vos vidéos"_s,
         {}},
        {"TikTok only",
         {},
         u"Ville"_s,
         true,
         {u"(facebook)"_s, u"(instagram)"_s, u"(both)"_s, u"TIKTOK"_s},
         u"Compte TikTok « Ville » : l’écran montre chaque vidéo, son texte et sa date. Il faut le "
         "Player n° 48 ou plus récent sur l’écran."_s,
         u"Relier aussi Facebook et Instagram"_s,
         {}},
        {"TikTok without listing", {}, u"Ville"_s, false, {}, {}, {}, unlisted},
        {"nothing", {}, {}, true, {}, {}, {}, noLink},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the secrets and both saved connection keys, so a link made in one case does not
        // carry into the next.
        vp::test::fakeSecrets(*services).entries.clear();
        services->preferences->remove(QLatin1String(MetaApi::savedKey));
        services->preferences->remove(QLatin1String(TikTokApi::savedKey));
        if (c.page) linkPage(*c.page);
        if (c.tiktok) linkTikTok(*c.tiktok, c.canList);
        ItemDialogDriver driver;
        open(driver);
        QWidget *dialog = driver.dialog();
        EXPECT_EQ(chips(dialog), c.chips);
        EXPECT_EQ(text(dialog, u"socialAccountLine"_s), c.account);
        EXPECT_EQ(text(dialog, u"socialFeedNothingText"_s), c.nothing);
        auto *link = dialog->findChild<QPushButton *>(u"socialOpenAccounts"_s);
        ASSERT_TRUE(link);
        // With nothing linked, the button only opens the accounts screen. Otherwise it offers to
        // link the network that is missing, or to grant TikTok listing.
        EXPECT_EQ(link->text(),
                  c.nothing.isEmpty() ? c.linkButton : u"Ouvrir « Réseaux sociaux »"_s);
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->isEnabled(), c.nothing.isEmpty());
        EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Ajouter"_s);
        // Cancelling gives no item back.
        driver.press(u"cancelButton"_s);
        EXPECT_FALSE(driver.result());
    }
}

TEST_F(SocialFeedDialogTest, aStoredItemReadsWithinRangesAndOnWhatIsStillLinked)
{
    linkPage(kMairie);
    // TikTok is stored as usable, but the status reply says revoked. So the stored tiktok source
    // cannot be kept, and the dialog falls back to the Page, preselecting both.
    awaitTask(TikTokApi::save(services->connectionStore,
                              TikTokConnection{u"t1"_s, u"ts"_s, u"Ville"_s, true, true}));
    service.reply("/tiktok/status", WebReply::json({{"state", "revoked"}}));
    ItemDialogDriver driver;
    open(driver,
         storedFeed({{"source", "tiktok"}, {"count", 0}, {"perPost", 7.9}, {"perVideo", 300}}));
    QWidget *dialog = driver.dialog();
    // TikTok was unlinked meanwhile: the Page takes over, and the link is erased here too.
    EXPECT_EQ(chips(dialog),
              (QStringList{u"facebook"_s, u"instagram"_s, u"BOTH"_s, u"(tiktok)"_s}));
    // The revoked connection has been removed from the store.
    EXPECT_FALSE(awaitTask(TikTokApi::saved(services->connectionStore)));
    // The title keeps its words; the frame only binds the quotes to them.
    EXPECT_EQ(text(dialog, u"dialogTitle"_s).replace(QChar(0x00A0), u' '),
              u"Modifier « Mes publications »"_s);
    EXPECT_EQ(text(dialog, u"socialCountHeading"_s), u"Nombre de publications : les 1 dernières"_s);
    EXPECT_EQ(text(dialog, u"socialPerPostHeading"_s),
              u"Temps d’affichage de chaque publication : 7 s"_s);
    EXPECT_EQ(text(dialog, u"socialPerVideoHeading"_s),
              u"Temps d’affichage d’une vidéo : 120 s au plus"_s);
    EXPECT_EQ(text(dialog, u"socialDuration"_s), kVideoDuration.arg(120));
    // A stored item is edited rather than added, so the button reads "Enregistrer".
    EXPECT_EQ(driver.find<QPushButton>(u"saveButton"_s)->text(), u"Enregistrer"_s);
    driver.press(u"cancelButton"_s);
    EXPECT_FALSE(driver.result());
}

// The stored "old" key must vanish from the save. Its sound true is dropped once video is switched
// off.
TEST_F(SocialFeedDialogTest, theLinesFollowTheSlidersAndSwitchesAndTheSaveWritesTheElevenKeys)
{
    linkPage(kMairie);
    ItemDialogDriver driver;
    open(driver, storedFeed({{"source", "instagram"}, {"old", 1}, {"sound", true}}));
    QWidget *dialog = driver.dialog();
    // 60 comes from the default 3 posts at 20 s per video, the same defaults the round-trip test
    // sends.
    EXPECT_EQ(text(dialog, u"socialDuration"_s), kVideoDuration.arg(60));

    driver.find<QSlider>(u"socialCount"_s)->setValue(10);
    // Slider position 24 stands for 120 s, as the saved perVideo shows. With 10 posts the line
    // reads 10 × 120 = 1 200, in French grouping with a narrow no-break space.
    driver.find<QSlider>(u"socialPerVideo"_s)->setValue(24);
    EXPECT_EQ(text(dialog, u"socialCountHeading"_s),
              u"Nombre de publications : les 10 dernières"_s);
    EXPECT_EQ(text(dialog, u"socialDuration"_s), kVideoDuration.arg(u"1\u202f200"_s));

    driver.find<QSlider>(u"socialPerPost"_s)->setValue(1);
    driver.find<QSlider>(u"socialCount"_s)->setValue(1);
    // With video off, the sound switch hides and the line becomes a fixed total: 1 post × 5 s,
    // where perPost slider position 1 is saved as 5.
    driver.find<SwitchRow>(u"socialVideo"_s)->toggle()->click();
    EXPECT_FALSE(driver.find<SwitchRow>(u"socialSound"_s)->isVisibleTo(dialog));
    EXPECT_EQ(text(dialog, u"socialDuration"_s), u"Durée totale dans le programme : 5 s"_s);
    driver.find<SwitchRow>(u"socialLight"_s)->toggle()->click();

    driver.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, u"feed-1"_s);
    // The item's duration matches the total line, 5 s.
    EXPECT_EQ(item->durationSec, 5);
    // The secret never goes in the item, nor does a key the dialog does not know.
    EXPECT_EQ(ServiceItem::serviceConfig(*item).dump(),
              R"({"connection":"m1","source":"instagram","count":1,"perPost":5,"showText":true,)"
              R"("light":true,"pageName":"Mairie","instagram":"mairie","video":false,)"
              R"("sound":false,"perVideo":120})");
}

TEST_F(SocialFeedDialogTest, nothingLinkedLeadsToTheAccountsScreenAndBack)
{
    // A real screen stack is needed, because the accounts screen is pushed onto it while the
    // overlay dialog hides.
    ScreenStack stack;
    stack.resize(900, 800);
    auto *root = new QWidget;
    stack.push(root);
    stack.show();
    std::optional<PlaylistItem> result;
    bool done = false;
    // The coroutine lambda is called at once with references to the locals. It fills result and
    // sets done only when the dialog finishes, which the waits below poll.
    auto runner = [](QWidget *context, AppServices &services, const DialogRegistry &dialogs,
                     std::optional<PlaylistItem> &result, bool &done) -> QCoro::Task<> {
        result =
            co_await SocialFeedDialog::show(context, SocialAccountsScreen::optionsFrom(services),
                                            dialogs.socialAccounts, services.apiKeys, std::nullopt);
        done = true;
    }(root, *services, dialogs, result, done);

    ASSERT_TRUE(QTest::qWaitFor([] { return OverlayDialog::topmost(); }, 5000));
    OverlayDialog *dialog = OverlayDialog::topmost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(dialog); }, 5000));
    // Opens the accounts screen through dialogs.socialAccounts, the accounts screen served by the
    // fixture.
    dialog->findChild<QPushButton *>(u"socialOpenAccounts"_s)->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<SocialAccountsScreen *>(stack.top()); }, 5000));
    // The dialog stands aside while the screen is in front.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(OverlayDialog::topmost(), nullptr);

    // The user links TikTok there; the dialog reads it when the screen closes.
    linkTikTok(u"Ville"_s);
    // Popping the screen brings the dialog back, and it reads the links again. Only TikTok is
    // linked now, so TIKTOK is the lone usable chip.
    stack.pop(stack.top());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->findChild<QWidget *>(u"socialFeedForm"_s); }, 5000));
    EXPECT_EQ(OverlayDialog::topmost(), dialog);
    EXPECT_EQ(chips(dialog),
              (QStringList{u"(facebook)"_s, u"(instagram)"_s, u"(both)"_s, u"TIKTOK"_s}));
    dialog->findChild<QPushButton *>(u"saveButton"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rawType, u"social_feed"_s);
    // 60 s is the default 3 posts × 20 s. pageName carries the TikTok account's name.
    EXPECT_EQ(result->durationSec, 60);
    EXPECT_EQ(ServiceItem::serviceConfig(*result)["pageName"], "Ville");
}

// The dialog's way to the accounts screen works whether that screen's part filled the registry
// before the item dialogs were registered or after.
TEST_F(SocialFeedDialogTest, theWayToTheAccountsScreenDoesNotHangOnTheOrderOfRegistration)
{
    // Each order gets a fresh registry. The stub only counts openings and returns a finished task,
    // so opened reaching 1 in both orders shows the press reaches the stub however the registry
    // was filled.
    for (const bool accountsFirst : {true, false}) {
        SCOPED_TRACE(accountsFirst ? "accounts screen first" : "item dialogs first");
        DialogRegistry registry;
        int opened = 0;
        const auto serveAccounts = [&registry, &opened] {
            registry.socialAccounts = [&opened](QWidget *) {
                ++opened;
                return []() -> QCoro::Task<> { co_return; }();
            };
        };
        if (accountsFirst) serveAccounts();
        registerItemDialogs(registry, *services);
        if (!accountsFirst) serveAccounts();

        ItemDialogDriver driver;
        driver.openEntry(registry, KindId::socialFeed, std::nullopt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(driver.dialog()); }, 5000));
        driver.press(u"socialOpenAccounts"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 5000));
    }
}

TEST_F(SocialFeedDialogTest, theItemReachesThePlayerThroughTheEditor)
{
    // An empty TikTok name makes the saved pageName fall back to "Compte TikTok".
    linkTikTok(QString());
    const vp::test::RoundTrip sent = vp::test::addThroughEditor(
        *services, dialogs, KindId::socialFeed, [](ItemDialogDriver &driver) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(driver.dialog()); }, 5000));
            driver.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    // The new item has an empty id and the dialog's defaults: 3 posts, 10 s per post, video on for
    // 20 s each. That gives durationSec 60 (3 × 20).
    EXPECT_TRUE(vp::test::sameItemJson(
        sent.itemJson,
        Json::parse(
            R"({"id":"","type":"social_feed","social":{"connection":"t1","source":"tiktok",)"
            R"("count":3,"perPost":10,"showText":true,"light":false,)"
            R"("pageName":"Compte TikTok","instagram":"","video":true,"sound":false,)"
            R"("perVideo":20},"durationSec":60})")));
}

} // namespace
} // namespace vp
