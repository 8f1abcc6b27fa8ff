// The Canva design dialog on the fake maker's service, the fake store and browser, a fixed clock
// and a fake web host for the thumbnails: what it opens on, the link without a code step, the
// design pages, the options and the settings it saves, unlinking, and the item's road through
// the programme editor to a player.
#include "app_services.h"
#include "models/item_kind.h"
#include "models/modules/service_item.h"
#include "services/accounts/canva_api.h"
#include "support/await_task.h"
#include "support/dialog_services.h"
#include "support/editor_round_trip.h"
#include "support/eventually.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/focus_contrast.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "support/memory_preferences.h"
#include "support/modal_answer.h"
#include "support/numbered.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/item_dialogs/social/canva_dialog.h"
#include "ui/kit/choice_chip.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::WebReply;

namespace vp {
namespace {

// The link that link() saves by default. Its fields are connection, secret and account name, the
// order that the CanvaConnection literals below also use. Tests compare saved() with it to show
// that a failure left the store as it was.
const CanvaConnection kLinked{u"c1"_s, u"cs"_s, u"Mairie"_s};
// The answer to /canva/start. Its connection and secret become the pending link (c2, s2), and
// authorizeUrl is the page handed to the browser. A start whose address is plain http is refused
// further down.
const Json kStartReply = {
    {"connection", "c2"}, {"secret", "s2"}, {"authorizeUrl", "https://www.canva.example/go"}};

// Encodes a 12×8 red picture as PNG in memory. It is served as /a.png, so one thumbnail decodes to
// a real picture where the others fall back to an icon.
QByteArray pngBytes()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save, or the image has nowhere to go and the
    // bytes stay empty.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One entry as /canva/designs lists it. The title is always "Design " + id, which the saved
// settings are checked against ("Design P", "Design A"). An empty thumbnail gives the icon, and
// updatedAt 0 writes no day on the card.
Json design(const std::string &id, int width, int height, int pages, std::string thumbnail = {},
            long long updatedAt = 0)
{
    return {
        {"id", id},         {"title", "Design " + id}, {"thumbnail", thumbnail}, {"width", width},
        {"height", height}, {"pages", pages},          {"updatedAt", updatedAt}};
}

// An existing canva item built from stored settings and a duration. The id canva-1 lets the
// editing tests check that saving keeps the item's identity.
PlaylistItem storedCanva(const Json &settings, int duration)
{
    PlaylistItemChanges stored;
    stored.id = u"canva-1"_s;
    return serviceModuleItem(ApiKeys{}, settings, duration, std::nullopt, rawTypeOf(KindId::canva))
        .copyWith(stored);
}

// Each test gets its own services, maker service and picture host. The destructor checks that
// nothing a dialog started is still running.
class CanvaDialogTest : public ::testing::Test
{
  public:
    // Points the services at the two hosts. Every test starts from a connected status and an empty
    // design list, so a test only replaces the answers it cares about. /b.png answers 500 so that
    // a failing thumbnail can be seen.
    CanvaDialogTest()
    {
        services->apiKeys = test::lookupKeys(pictures.hostSetting());
        services->lookups = test::loopbackLookups(1500ms);
        services->makerClients = MakerClients::withOptions(service.options());
        pictures.setReply("GET", "/a.png", WebReply::raw(pngBytes(), 200, "image/png"));
        pictures.setReply("GET", "/b.png", WebReply::raw("oops", 500, "text/plain"));
        service.reply("/canva/status", WebReply::json({{"state", "connected"}}));
        service.reply("/canva/designs", WebReply::json({{"items", Json::array()}}));
    }
    // Drivers go first so their dialogs close, and queued events then run their deletions. After
    // that, the fixture waits up to 5000 ms for both hosts to have no open connection and for the
    // secret store to have nothing waiting.
    ~CanvaDialogTest() override
    {
        drivers.clear();
        vp::test::runQueuedEvents();
        EXPECT_TRUE(vp::test::runUntilSettled(
            [this] {
                return service.host().openConnectionCount() == 0 &&
                       pictures.openConnectionCount() == 0 &&
                       vp::test::fakeSecrets(*services).waiting() == 0;
            },
            5000));
    }

    // Saves the link through CanvaApi and blocks until the store has written it.
    void link(const CanvaConnection &connection = kLinked)
    {
        awaitTask(CanvaApi::save(services->connectionStore, connection));
    }
    std::optional<CanvaConnection> saved()
    {
        return awaitTask(CanvaApi::saved(services->connectionStore));
    }
    std::optional<CanvaConnection> pending()
    {
        return awaitTask(CanvaApi::pending(services->connectionStore));
    }

    // An hour between polls means that, within a test's few seconds, status calls come only from
    // opening the dialog and from the check button, so counts such as callsTo("/canva/status")
    // stay exact.
    CanvaDialog::Options options()
    {
        CanvaDialog::Options options = CanvaDialog::optionsFrom(*services);
        options.accounts.pollInterval = pollInterval;
        return options;
    }

    // Opens the dialog and waits until it leaves its loading body.
    test::ItemDialogDriver &open(std::optional<PlaylistItem> initial = {})
    {
        // Drivers are kept in a vector so an earlier dialog stays alive while another opens (the
        // "again" dialog in the editing test). dialog() always means the last one.
        drivers.push_back(std::make_unique<test::ItemDialogDriver>());
        test::ItemDialogDriver &d = *drivers.back();
        d.open([this, initial](QWidget *window) {
            return CanvaDialog::show(window, options(), initial);
        });
        // Waits for the loading body to go, then for any design list the opening asked for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown<QWidget>(u"canvaLoading"_s); }, 5000));
        settleList();
        return d;
    }
    // Unlike the destructor, this ignores the picture host, so thumbnail downloads may still be
    // running when it returns.
    void settle()
    {
        EXPECT_TRUE(vp::test::runUntilSettled(
            [this] {
                return service.host().openConnectionCount() == 0 &&
                       vp::test::fakeSecrets(*services).waiting() == 0;
            },
            5000));
    }
    // Waits for the design list asked meanwhile, if any.
    void settleList()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown<QWidget>(u"canvaListing"_s); }, 5000));
        settle();
    }
    // Waits until the service has had `count` calls in all, and has answered them.
    void waitForCalls(int count)
    {
        EXPECT_TRUE(service.host().waitForRequestCount(count));
        settle();
    }
    // Is null before any dialog opens, which makes shown() and everything built on it return
    // nothing.
    QWidget *dialog() const { return drivers.empty() ? nullptr : drivers.back()->dialog(); }

    // Several widgets may carry the same object name across phases. Only the first one visible
    // relative to the dialog counts, so a hidden body reads as absent.
    template <typename T = QWidget> T *shown(const QString &name) const
    {
        if (!dialog()) return nullptr;
        for (T *child : dialog()->findChildren<T *>(name)) {
            if (child->isVisibleTo(dialog())) return child;
        }
        return nullptr;
    }
    QString text(const QString &name) const
    {
        auto *label = shown<QLabel>(name);
        return label ? label->text() : QString();
    }
    // The first of the four bodies that is shown, with "canva" (5 characters) cut and the rest
    // lowercased: "canvaWaiting" gives "waiting". If none is shown, the result is empty.
    QString phase() const
    {
        for (const QString &name :
             {u"canvaLoading"_s, u"canvaDisconnected"_s, u"canvaWaiting"_s, u"canvaConnected"_s}) {
            if (shown<QWidget>(name)) return name.mid(5).toLower();
        }
        return {};
    }
    void click(const QString &name)
    {
        auto *button = shown<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
    }
    // Counts from the start of the test, so callers take the difference from a count taken before
    // the action.
    int callsTo(const QString &path)
    {
        int count = 0;
        for (const test::WebRequest &request : service.host().requests())
            count += request.path.endsWith(path);
        return count;
    }
    // The designs shown, in order.
    QStringList cards() const
    {
        // Cards are sorted by y and then x, so the list reads row by row. Cutting the 12
        // characters of "canvaDesign_" leaves the design id, and cards that are not visible are
        // left out.
        QStringList ids;
        QWidget *grid = shown<QWidget>(u"canvaGrid"_s);
        if (!grid) return ids;
        QList<QAbstractButton *> buttons = grid->findChildren<QAbstractButton *>();
        std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        for (QAbstractButton *card : buttons) {
            if (card->isVisibleTo(dialog())) ids << card->objectName().mid(12);
        }
        return ids;
    }
    // Returns the item's service settings. The tests compare their dump() strings, which checks
    // every key, including any that should have been dropped.
    Json savedSettings(const PlaylistItem &item) { return ServiceItem::serviceConfig(item); }

    std::unique_ptr<AppServices> services = test::fakeServices();
    test::FakeMakerService service;
    // Thumbnail addresses are built from this host's url(), and its setting is handed to the
    // services as lookup keys in the constructor.
    test::FakeWebHost pictures{test::FakeWebHost::Security::tls};
    // Read by options() each time a dialog opens, so a test can change it before open().
    std::chrono::milliseconds pollInterval = 1h;
    std::vector<std::unique_ptr<test::ItemDialogDriver>> drivers;
};

// One case per status answer for a link that was already saved. It shows which answers keep the
// link, which message each gives, and that designs are listed only when the link is confirmed.
TEST_F(CanvaDialogTest, opensOnTheSavedLinkAsTheServiceReportsIt)
{
    struct Case
    {
        const char *name;
        WebReply status;
        QString phase;
        QString message;
        bool kept;
        int listRequests;
    };
    // A failing service keeps the link and the connected body but lists nothing. A "pending" state
    // for a link that was already saved is shown as an unexpected site answer with its status 200.
    // An unknown connection ends the link without a message.
    const QList<Case> cases = {
        {"connected",
         WebReply::json({{"state", "connected"}, {"name", "Médiathèque"}}),
         u"connected"_s,
         {},
         true,
         1},
        {"revoked", WebReply::json({{"state", "revoked"}}), u"disconnected"_s,
         u"L’accès à Canva a été retiré : connectez de nouveau votre compte."_s, false, 0},
        {"revoked by error", WebReply::json({{"error", "revoked"}}, 403), u"disconnected"_s,
         u"L’accès à Canva a été retiré : connectez de nouveau votre compte."_s, false, 0},
        {"unknown",
         WebReply::json({{"error", "unknown_connection"}}, 403),
         u"disconnected"_s,
         {},
         false,
         0},
        {"service failing", WebReply::json({{"error", "canva_unavailable"}}, 503), u"connected"_s,
         u"Canva ne répond pas pour l’instant : réessayez dans quelques minutes."_s, true, 0},
        {"still waiting", WebReply::json({{"state", "pending"}}), u"connected"_s,
         u"Erreur du site (200)."_s, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Relinks every round, because the revoked and unknown cases erase the saved link.
        link();
        service.reply("/canva/status", c.status);
        const int lists = callsTo(u"/canva/designs"_s);
        open();
        EXPECT_EQ(phase(), c.phase);
        EXPECT_EQ(text(u"canvaMessage"_s), c.message);
        EXPECT_EQ(saved().has_value(), c.kept);
        EXPECT_EQ(callsTo(u"/canva/designs"_s) - lists, c.listRequests);
        // Escape closes the dialog, so the next case opens a fresh one on the link it has just
        // saved.
        drivers.back()->pressEscape();
    }
    // The account's name was taken from the answer that confirmed the link.
    link();
    // The saved name "Mairie" is replaced by the one the confirming status gives, both on screen
    // and in the store.
    service.reply("/canva/status", WebReply::json({{"state", "connected"}, {"name", "Mairie 2"}}));
    open();
    EXPECT_EQ(text(u"canvaAccount"_s), u"Connecté : compte Canva « Mairie 2 »"_s);
    EXPECT_EQ(saved()->name, u"Mairie 2"_s);
}

// A store error is shown as the message whether it strikes while reading the link or while writing
// the confirmed name. In both cases the saved link stays kLinked and no designs are asked for.
TEST_F(CanvaDialogTest, aFailingStoreIsSaidInTheMessageBox)
{
    struct Case
    {
        const char *name;
        bool failsOnReading; // else only on keeping the name the service confirmed
        QString phase;
        QString account;
    };
    const QList<Case> cases = {
        {"reading", true, u"disconnected"_s, {}},
        {"keeping the name", false, u"connected"_s, u"Connecté : compte Canva « Mairie »"_s},
    };
    test::MemoryPreferences &preferences = test::fakePreferences(*services);
    test::FakeSecretStore &secrets = test::fakeSecrets(*services);
    service.reply("/canva/status", WebReply::json({{"state", "connected"}, {"name", "Mairie 2"}}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link();
        const int lists = callsTo(u"/canva/designs"_s);
        // Setting the failure before opening makes the first read fail, so the dialog starts
        // disconnected. Otherwise the name write is held until it arrives and only then made to
        // fail.
        if (c.failsOnReading) {
            preferences.failure = u"Disque plein"_s;
        } else {
            secrets.holdChanges = true;
        }
        // open() is not used here: it waits for the dialog to settle, while this case must first
        // catch the name write midway.
        drivers.push_back(std::make_unique<test::ItemDialogDriver>());
        drivers.back()->open(
            [this](QWidget *window) { return CanvaDialog::show(window, options(), {}); });
        if (!c.failsOnReading) {
            // Exactly one write is held: the one that keeps "Mairie 2". Releasing it once the
            // failure is set makes that write fail while the account still shows "Mairie".
            ASSERT_EVENTUALLY(secrets.heldChanges == 1, 5000);
            preferences.failure = u"Disque plein"_s;
            secrets.holdChanges = false;
        }
        ASSERT_EVENTUALLY(phase() == c.phase, 5000);
        settle();
        EXPECT_EQ(text(u"canvaMessage"_s), u"Disque plein"_s);
        EXPECT_EQ(text(u"canvaAccount"_s), c.account);
        EXPECT_EQ(callsTo(u"/canva/designs"_s), lists);
        // The saved link is left as it was.
        preferences.failure.reset();
        EXPECT_EQ(saved(), kLinked);
        drivers.back()->pressEscape();
    }
}

// With no saved link, "Connecter" starts the link, opens the page in the browser and saves the
// pending link. Each press of the check button then asks for the status once, and a connected
// answer turns the pending link into the saved one.
TEST_F(CanvaDialogTest, linkingWithoutACodeStep)
{
    service.reply("/canva/start", WebReply::json(kStartReply));
    service.reply("/canva/status", WebReply::json({{"state", "pending"}}));
    // Without a saved link, the dialog opens disconnected and asks nothing of the status path.
    open();
    EXPECT_EQ(phase(), u"disconnected"_s);
    EXPECT_EQ(callsTo(u"/canva/status"_s), 0);
    click(u"canvaConnect"_s);
    ASSERT_EVENTUALLY(phase() == u"waiting"_s, 5000);
    EXPECT_EQ(test::fakeBrowser(*services).opened,
              QList<QUrl>{QUrl(u"https://www.canva.example/go"_s)});
    // The pending link has no name yet: only connection and secret come from the start.
    EXPECT_EQ(pending(), (CanvaConnection{u"c2"_s, u"s2"_s, {}}));

    // "J'ai autorisé" asks at once; a waiting answer changes nothing.
    click(u"canvaCheck"_s);
    waitForCalls(service.requestCount() + 1);
    EXPECT_EQ(callsTo(u"/canva/status"_s), 1);
    EXPECT_EQ(phase(), u"waiting"_s);

    // A name that is not a string is not kept. The account line falls back to its wording without
    // a name, and the saved link has an empty name.
    service.reply("/canva/status", WebReply::json({{"state", "connected"}, {"name", 7}}));
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("A", 1920, 1080, 1)})}}));
    click(u"canvaCheck"_s);
    ASSERT_EVENTUALLY(cards() == QStringList{u"A"_s}, 5000);
    EXPECT_EQ(text(u"canvaAccount"_s), u"Compte Canva connecté"_s);
    EXPECT_EQ(saved(), (CanvaConnection{u"c2"_s, u"s2"_s, {}}));
    EXPECT_EQ(pending(), std::nullopt);
    // Linking never calls disconnect, even though the pending link is cleared.
    EXPECT_EQ(callsTo(u"/canva/disconnect"_s), 0);
}

// Every way a wait can end leaves the dialog disconnected with the pending link cleared. None of
// them sends a request to disconnect.
TEST_F(CanvaDialogTest, aWaitThatEndsTellsTheServiceNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(CanvaDialogTest &)> end;
        QString message;
    };
    const QList<Case> cases = {
        {"abandoned", [](CanvaDialogTest &t) { t.click(u"canvaAbandon"_s); }, {}},
        {"denied",
         [](CanvaDialogTest &t) {
             t.service.reply("/canva/status", WebReply::json({{"state", "denied"}}));
             t.click(u"canvaCheck"_s);
         },
         u"Accès non accordé dans Canva."_s},
        {"expired",
         [](CanvaDialogTest &t) {
             t.service.reply("/canva/status", WebReply::json({{"state", "expired"}}));
             t.click(u"canvaCheck"_s);
         },
         u"La connexion n’a pas abouti : recommencez."_s},
        {"out of time",
         [](CanvaDialogTest &t) {
             // Moves the clock 30 minutes and 1 ms ahead, just past the limit the message speaks
             // of, so the next check finds the wait over.
             test::fakeClock(*t.services).advanceMSecs(30 * 60 * 1000 + 1);
             t.click(u"canvaCheck"_s);
         },
         u"Temps dépassé : recommencez la connexion."_s},
    };
    service.reply("/canva/start", WebReply::json(kStartReply));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset every round because the denied and expired cases replaced the status answer.
        service.reply("/canva/status", WebReply::json({{"state", "pending"}}));
        open();
        click(u"canvaConnect"_s);
        ASSERT_EVENTUALLY(phase() == u"waiting"_s, 5000);
        c.end(*this);
        ASSERT_EVENTUALLY(phase() == u"disconnected"_s, 5000);
        settle();
        EXPECT_EQ(text(u"canvaMessage"_s), c.message);
        EXPECT_EQ(pending(), std::nullopt);
        drivers.back()->pressEscape();
    }
    EXPECT_EQ(callsTo(u"/canva/disconnect"_s), 0);
}

// When the browser refuses the page, the pending link is still saved. The next opening asks for
// its status at once and shows the waiting body.
TEST_F(CanvaDialogTest, aPageTheBrowserDidNotOpenIsWaitedForAtTheNextOpening)
{
    service.reply("/canva/start", WebReply::json(kStartReply));
    test::fakeBrowser(*services).accepts = false;
    open();
    click(u"canvaConnect"_s);
    // The message comes from the browser's refusal and not from the service, so the body stays
    // disconnected.
    ASSERT_EVENTUALLY(text(u"canvaMessage"_s) == u"Impossible d’ouvrir le navigateur."_s, 5000);
    EXPECT_EQ(phase(), u"disconnected"_s);
    EXPECT_EQ(pending(), (CanvaConnection{u"c2"_s, u"s2"_s, {}}));
    drivers.back()->pressEscape();

    // The next opening asks about it at once.
    service.reply("/canva/status", WebReply::json({{"state", "pending"}}));
    const int before = service.requestCount();
    open();
    waitForCalls(before + 1);
    EXPECT_EQ(phase(), u"waiting"_s);
    EXPECT_EQ(callsTo(u"/canva/status"_s), 1);
    // The status request carries the pending connection, c2, and not the saved link.
    EXPECT_EQ(service.lastJson()["connection"], "c2");
    EXPECT_EQ(callsTo(u"/canva/disconnect"_s), 0);

    // A start refused, or whose address is not https, keeps the dialog disconnected.
    drivers.back()->pressEscape();
    // Clears the pending link so the next opening is disconnected and can start again.
    awaitTask(CanvaApi::savePending(services->connectionStore, std::nullopt));
    Json plain = kStartReply;
    plain["authorizeUrl"] = "http://www.canva.example/go";
    service.reply("/canva/start", WebReply::json(plain));
    open();
    click(u"canvaConnect"_s);
    // A start whose address is http is treated like an unexpected answer from the site with status
    // 200, and nothing is handed to the browser.
    ASSERT_EVENTUALLY(text(u"canvaMessage"_s) == u"Erreur du site (200)."_s, 5000);
    EXPECT_EQ(phase(), u"disconnected"_s);
}

// Pages of the design list. It covers the cards and their text and thumbnails, the "Afficher plus"
// page with the search, and how a refused list differs from one that reports the link ended.
TEST_F(CanvaDialogTest, theDesignPages)
{
    link();
    // D0 gets a picture that loads, and D1 one that fails, with 3 pages and a day of change. D2
    // has no thumbnail. The string appended last is not an object and makes no card, so three
    // cards are shown.
    Json first = Json::array();
    for (int i = 0; i < 3; ++i)
        first.push_back(design(test::numbered("D", i), 1920, 1080, 1));
    first[0]["thumbnail"] = pictures.url(u"/a.png"_s).toStdString();
    first[1]["thumbnail"] = pictures.url(u"/b.png"_s).toStdString();
    first[1]["pages"] = 3;
    first[1]["updatedAt"] = 1760000000;
    first.push_back("not a design");
    // The continuation token n1 is what makes "Afficher plus" appear.
    service.reply("/canva/designs", WebReply::json({{"items", first}, {"continuation", "n1"}}));
    open();
    ASSERT_EVENTUALLY(cards().size() == 3, 5000);
    EXPECT_EQ(cards(), (QStringList{u"D0"_s, u"D1"_s, u"D2"_s}));
    QWidget *d1 = shown<QWidget>(u"canvaDesign_D1"_s);
    // The day is written as dd/MM in local time, after the page count.
    EXPECT_EQ(d1->findChild<QLabel *>(u"canvaDesignInfo"_s)->text(),
              u"3 pages · modifié le "_s +
                  QDateTime::fromSecsSinceEpoch(1760000000).toLocalTime().toString(u"dd/MM"_s));
    EXPECT_EQ(
        shown<QWidget>(u"canvaDesign_D2"_s)->findChild<QLabel *>(u"canvaDesignInfo"_s)->text(),
        u"1 page"_s);
    // The thumbnails: a picture, an icon where it failed or is missing.
    ASSERT_EVENTUALLY(pictures.requestCount() == 2 && pictures.openConnectionCount() == 0, 5000);
    auto picture = [&](const QString &id) {
        auto *label =
            shown<QWidget>(u"canvaDesign_"_s + id)->findChild<QLabel *>(u"canvaDesignPicture"_s);
        return label->pixmap().size();
    };
    // The failed D1 and the missing D2 both show the 40×40 icon. D0's decoded picture is shown
    // wider than that.
    ASSERT_EVENTUALLY(picture(u"D1"_s) == QSize(40, 40) && picture(u"D0"_s).width() > 40, 5000);
    EXPECT_EQ(picture(u"D2"_s), QSize(40, 40));

    // "Afficher plus" asks for the next page with the search; a page without continuation ends.
    shown<QLineEdit>(u"canvaSearch"_s)->setText(u"  menu "_s);
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("D3", 10, 10, 1)})}}));
    click(u"canvaMore"_s);
    ASSERT_EVENTUALLY(cards().size() == 4, 5000);
    EXPECT_EQ(
        service.lastJson(),
        Json({{"connection", "c1"}, {"secret", "cs"}, {"query", "menu"}, {"continuation", "n1"}}));
    // The new page has no continuation, so the button is removed.
    EXPECT_FALSE(shown<QPushButton>(u"canvaMore"_s));

    // A refused list keeps what it held; one that says the link is over erases it.
    service.reply("/canva/designs", WebReply::json({{"error", "canva_unavailable"}}, 502));
    shown<QLineEdit>(u"canvaSearch"_s)->setText(QString());
    QAction *refresh = shown<QLineEdit>(u"canvaSearch"_s)->findChild<QAction *>(u"canvaRefresh"_s);
    ASSERT_TRUE(refresh);
    refresh->trigger();
    ASSERT_EVENTUALLY(!text(u"canvaMessage"_s).isEmpty(), 5000);
    EXPECT_EQ(text(u"canvaMessage"_s),
              u"Canva ne répond pas pour l’instant : réessayez dans quelques minutes."_s);
    EXPECT_EQ(cards().size(), 4);
    EXPECT_EQ(service.lastJson(), Json({{"connection", "c1"}, {"secret", "cs"}}));

    service.reply("/canva/designs", WebReply::json({{"error", "not_connected"}}, 403));
    // The search key of the field, typed where the user types.
    QApplication::setActiveWindow(drivers.back()->window());
    shown<QLineEdit>(u"canvaSearch"_s)->setFocus();
    ASSERT_EVENTUALLY(shown<QLineEdit>(u"canvaSearch"_s)->hasFocus(), 5000);
    QTest::keyClick(shown<QLineEdit>(u"canvaSearch"_s), Qt::Key_Return);
    // The 403 not_connected answer ends the link: the dialog goes to the disconnected body and the
    // saved link is erased.
    ASSERT_EVENTUALLY(phase() == u"disconnected"_s, 5000);
    EXPECT_EQ(text(u"canvaMessage"_s),
              u"Le compte Canva n’est plus relié : connectez-le de nouveau."_s);
    EXPECT_EQ(saved(), std::nullopt);
}

// A new item from a portrait design of 75 pages. It checks page choice and seconds per page, as
// well as the format warning, before saving settings built from these choices.
TEST_F(CanvaDialogTest, aNewItemOfChosenPages)
{
    link();
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("P", 1080, 1920, 75),
                                                         design("S", 1000, 1000, 1)})}}));
    test::ItemDialogDriver &d = open();
    ASSERT_EVENTUALLY(cards().size() == 2, 5000);
    EXPECT_EQ(d.dialog()->saveButton()->text(), u"Ajouter au programme"_s);
    // Saving stays off until a design is chosen.
    EXPECT_FALSE(d.dialog()->saveButton()->isEnabled());
    EXPECT_EQ(text(u"canvaNone"_s), QString());

    click(u"canvaDesign_P"_s);
    EXPECT_TRUE(d.dialog()->saveButton()->isEnabled());
    EXPECT_EQ(shown<ChoiceChip>(u"canvaAllPages"_s)->text(), u"Toutes (75)"_s);
    click(u"canvaChoosePages"_s);
    // Page chips stop at 60, even though the design has 75 pages.
    EXPECT_TRUE(shown<ChoiceChip>(u"canvaPage_60"_s));
    EXPECT_FALSE(shown<ChoiceChip>(u"canvaPage_61"_s));
    // 75 pages at 10 s each give 750 s. Deselecting page 3 and choosing 5 s leaves 74 × 5 = 370 s.
    EXPECT_EQ(text(u"canvaItemDuration"_s), u"Durée de l’élément : 750 s"_s);
    click(u"canvaPage_3"_s);
    EXPECT_FALSE(shown<ChoiceChip>(u"canvaPage_3"_s)->isSelected());
    click(u"canvaPerPage_5"_s);
    EXPECT_EQ(text(u"canvaItemDuration"_s), u"Durée de l’élément : 370 s"_s);
    // The format only matters for a video: a portrait design shown in landscape is warned of.
    click(u"canvaVideo"_s);
    EXPECT_FALSE(shown<QLabel>(u"canvaFormatWarning"_s));
    click(u"canvaLandscape"_s);
    EXPECT_EQ(text(u"canvaFormatWarning"_s), u"Le format choisi n’est pas celui du design."_s);
    // The typed 4 ends up saved as 30 seconds. A new item shows no "Synchroniser maintenant" box.
    d.type(u"canvaDuration"_s, u"4"_s);
    EXPECT_FALSE(shown<QCheckBox>(u"canvaSyncNow"_s));
    d.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = d.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->durationSec, 30);
    // Every page but 3. The quality follows the landscape choice, and portrait follows the
    // design's size.
    Json pages = Json::array();
    for (int page = 1; page <= 75; ++page) {
        if (page != 3) pages.push_back(page);
    }
    Json expected = {{"connection", "c1"},  {"portrait", true}, {"design", "P"},
                     {"title", "Design P"}, {"kind", "video"},  {"pages", pages},
                     {"pageCount", 75},     {"perPage", 5},     {"quality", "horizontal_1080p"},
                     {"auto", true}};
    EXPECT_EQ(savedSettings(*item).dump(), expected.dump());
}

// Editing an item while no account is linked: the stored design is still shown and the item can be
// saved.
TEST_F(CanvaDialogTest, editingWhileNoAccountIsLinked)
{
    // Holds a stored item with an old connection and a key, legacy, that saving drops. The item
    // has no quality, so it reads back as landscape.
    const Json stored = Json::parse(R"({"connection": "old", "portrait": true, "design": "P",
        "title": "Affiche", "kind": "images", "pageCount": 2, "perPage": 15, "auto": true,
        "sync": 1700000000000, "legacy": 1})");
    test::ItemDialogDriver &d = open(storedCanva(stored, 30));
    EXPECT_EQ(phase(), u"disconnected"_s);
    EXPECT_EQ(d.dialog()->saveButton()->text(), u"Enregistrer"_s);
    EXPECT_TRUE(d.dialog()->saveButton()->isEnabled());
    EXPECT_EQ(shown<QLabel>(u"canvaChosen"_s)->accessibleName(),
              u"Design de cet élément : Affiche"_s);
    // An images item of a portrait design reads back in landscape: the video warns.
    click(u"canvaVideo"_s);
    EXPECT_EQ(text(u"canvaFormatWarning"_s), u"Le format choisi n’est pas celui du design."_s);
    click(u"canvaPortrait"_s);
    EXPECT_FALSE(shown<QLabel>(u"canvaFormatWarning"_s));
    EXPECT_EQ(shown<QLineEdit>(u"canvaDuration"_s)->text(), u"30"_s);
    // On an existing item, the typed duration is kept as is (900), and the sync box appears.
    d.type(u"canvaDuration"_s, u"900"_s);
    ASSERT_TRUE(shown<QCheckBox>(u"canvaSyncNow"_s));
    d.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = d.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, u"canva-1"_s);
    EXPECT_EQ(item->durationSec, 900);
    // The raw string shows the saved keys in order: legacy is gone, and sync keeps its stored
    // value because the box was not ticked.
    EXPECT_EQ(savedSettings(*item).dump(),
              R"({"connection":"old","portrait":true,"design":"P","title":"Affiche",)"
              R"("kind":"video","pageCount":2,"perPage":15,"quality":"vertical_1080p",)"
              R"("auto":true,"sync":1700000000000})");

    // Ticked, "Synchroniser maintenant" writes the time of the save.
    test::ItemDialogDriver &again = open(storedCanva(stored, 30));
    // A second dialog on the same stored item. The tick makes sync the clock's time at the save,
    // in milliseconds.
    click(u"canvaSyncNow"_s);
    again.press(u"saveButton"_s);
    const std::optional<PlaylistItem> synced = again.result();
    ASSERT_TRUE(synced);
    EXPECT_EQ(savedSettings(*synced)["sync"], test::fakeClock(*services).now().toMSecsSinceEpoch());
}

// Tapping the card of the item's own design keeps its stored page choice. The format is read again
// from the design, so a stored landscape quality on a portrait design is saved as vertical.
TEST_F(CanvaDialogTest, theChosenCardTappedAgainKeepsItsPages)
{
    const Json stored = Json::parse(R"({"connection": "c1", "design": "P", "title": "Affiche",
        "kind": "video", "pageCount": 4, "pages": [2], "quality": "horizontal_1080p"})");
    link();
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("P", 1080, 1920, 4)})}}));
    test::ItemDialogDriver &d = open(storedCanva(stored, 40));
    ASSERT_EVENTUALLY(cards().size() == 1, 5000);
    click(u"canvaDesign_P"_s);
    EXPECT_TRUE(shown<ChoiceChip>(u"canvaPortrait"_s)->isSelected());
    // Page 2 is the only one chosen, so tapping it cannot empty the choice.
    click(u"canvaPage_2"_s); // the last page chosen stays
    EXPECT_TRUE(shown<ChoiceChip>(u"canvaPage_2"_s)->isSelected());
    d.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = d.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(savedSettings(*item)["pages"], Json::array({2}));
    EXPECT_EQ(savedSettings(*item)["quality"], "vertical_1080p");
    // The stored duration of 40 s is kept.
    EXPECT_EQ(item->durationSec, 40);
}

// With the keyboard alone: Space on a design card chooses it, and every stop of the dialog shows
// its focus, the cards (the chosen one too) and the options they bring included.
TEST_F(CanvaDialogTest, everyStopShowsItsFocusTheDesignCardsIncluded)
{
    // Two designs, so the focus walk meets both a chosen card and one that is not chosen.
    link();
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("P", 1080, 1920, 3),
                                                         design("S", 10, 10, 1)})}}));
    test::ItemDialogDriver &d = open();
    ASSERT_EVENTUALLY(cards().size() == 2, 5000);
    QApplication::setActiveWindow(d.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.window()));
    auto *first = shown<QAbstractButton>(u"canvaDesign_P"_s);
    // The card must hold the focus for Space to reach it. The tab reason is the one that the
    // keyboard would give it.
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_TRUE(first->property("chosen").toBool());
    // The options the choice brings, laid out.
    test::runQueuedEvents();
    test::expectEveryStopSeen(d.window());
    d.pressEscape();
}

// Four window widths. At each one the grid changes its column count but keeps the same cards, the
// chosen mark and the scroll position.
TEST_F(CanvaDialogTest, theGridFollowsTheWindowsWidth)
{
    struct Case
    {
        int windowWidth;
        int columns;
        bool fits; // the columns fit in the width shown; below two they no longer do
    };
    // The panel is the window less 48, at most 780; the list is 48 and a scroll bar narrower.
    const QList<Case> cases = {{900, 3, true}, {400, 2, false}, {800, 3, true}, {700, 2, true}};
    link();
    Json designs = Json::array();
    for (int i = 0; i < 12; ++i)
        designs.push_back(design(test::numbered("D", i), 1920, 1080, 1));
    service.reply("/canva/designs", WebReply::json({{"items", designs}}));
    test::ItemDialogDriver &d = open();
    ASSERT_EVENTUALLY(cards().size() == 12, 5000);
    ASSERT_EQ(cards().first(), u"D0"_s);
    // A chosen card lets the test check that its mark survives the relayout.
    click(u"canvaDesign_D4"_s);
    QScrollArea *scroll = d.dialog()->scrollArea();
    const QStringList all = cards();
    // The cards in the grid's first row.
    auto firstRow = [&] {
        const QStringList ids = cards();
        int count = 0;
        for (const QString &id : ids)
            // Cards sit in rows of their own: compared where they are drawn.
            count +=
                shown<QWidget>(u"canvaDesign_"_s + id)->mapTo(d.window(), QPoint()).y() ==
                shown<QWidget>(u"canvaDesign_"_s + ids.first())->mapTo(d.window(), QPoint()).y();
        return count;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windowWidth);
        // Set before each resize, so the check below shows that the relayout did not move the
        // list.
        scroll->verticalScrollBar()->setValue(40);
        d.window()->resize(c.windowWidth, 800);
        // The rows around the view come a turn after those in it.
        ASSERT_EVENTUALLY(firstRow() == c.columns && cards().size() == all.size(), 5000);
        QStringList now = cards();
        QStringList before = all;
        now.sort();
        before.sort();
        // Sorted, because only the set of cards must stay the same across widths.
        EXPECT_EQ(now, before);
        // The same cards, the chosen one still marked, the list where it was.
        EXPECT_TRUE(shown<QWidget>(u"canvaDesign_D4"_s)->property("chosen").toBool());
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 40);
        // Each card's right edge must lie within the viewport.
        if (c.fits) {
            for (const QString &id : cards()) {
                QWidget *card = shown<QWidget>(u"canvaDesign_"_s + id);
                EXPECT_LE(card->mapTo(scroll->viewport(), QPoint(card->width(), 0)).x(),
                          scroll->viewport()->width())
                    << id.toStdString();
            }
        }
    }
}

// A card shows the design's title without the characters that turn a text around or hide part of
// it, its pages as a French number, and its day of change only when there is a day to write.
TEST_F(CanvaDialogTest, aCardShowsWhatCanBeShownOfTheDesign)
{
    // pages defaults to 2, so most cases only vary the title and the day.
    struct Case
    {
        std::string title;
        long long updatedAt;
        QString shownTitle;
        QString info;
        int pages = 2;
    };
    const QString day =
        QDateTime::fromSecsSinceEpoch(1760000000).toLocalTime().toString(u"dd/MM"_s);
    // A day of change of 0, below 0 or too large to convert leaves only the page count. Invisible
    // characters and those that reverse the text are dropped. Thousands are grouped with a narrow
    // no-break space, and 1 gives the singular "page".
    const QList<Case> cases = {
        {"Menu", 1760000000, u"Menu"_s, u"2 pages · modifié le "_s + day},
        {"Menu", 0, u"Menu"_s, u"2 pages"_s},
        {"Menu", -5, u"Menu"_s, u"2 pages"_s},
        {"Menu", 4'000'000'000'000'000'000LL, u"Menu"_s, u"2 pages"_s},
        {"Affiche\u202Egpj.exe", 0, u"Affichegpj.exe"_s, u"2 pages"_s},
        {"Fe\u200Bte\u2066 de\u2069 la\x07 mu\uFEFFsique", 0, u"Fete de la musique"_s,
         u"2 pages"_s},
        // Thousands grouped as every French number of the program.
        {"Catalogue", 0, u"Catalogue"_s, u"1\u202F200 pages"_s, 1200},
        {"Archives", 1760000000, u"Archives"_s, u"25\u202F000 pages · modifié le "_s + day, 25000},
        {"Flyer", 0, u"Flyer"_s, u"1 page"_s, 1},
    };
    link();
    Json designs = Json::array();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        Json one = design(test::numbered("D", i), 1920, 1080, cases.at(i).pages, {},
                          cases.at(i).updatedAt);
        one["title"] = cases.at(i).title;
        designs.push_back(one);
    }
    service.reply("/canva/designs", WebReply::json({{"items", designs}}));
    open();
    ASSERT_EVENTUALLY(cards().size() == cases.size(), 5000);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        QWidget *card = shown<QWidget>(u"canvaDesign_D"_s + QString::number(i));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->findChild<QLabel *>(u"canvaDesignTitle"_s)->text(), cases.at(i).shownTitle);
        EXPECT_EQ(card->accessibleName(), cases.at(i).shownTitle);
        EXPECT_EQ(card->findChild<QLabel *>(u"canvaDesignInfo"_s)->text(), cases.at(i).info);
    }
    // D4 is the reversed-title case. The chosen design's accessible name uses the cleaned title
    // too.
    click(u"canvaDesign_D4"_s);
    EXPECT_EQ(shown<QLabel>(u"canvaChosen"_s)->accessibleName(),
              u"Design choisi : Affichegpj.exe"_s);
}

// "Afficher plus" adds the new page's cards to those already made, and a list of thousands of
// designs makes only the cards in view.
TEST_F(CanvaDialogTest, aLongListMakesOnlyTheCardsInView)
{
    // 3000 designs with a continuation, so the list is long and "Afficher plus" is shown.
    link();
    Json first = Json::array();
    for (int i = 0; i < 3000; ++i)
        first.push_back(design(test::numbered("D", i), 1920, 1080, 1));
    service.reply("/canva/designs", WebReply::json({{"items", first}, {"continuation", "n1"}}));
    test::ItemDialogDriver &d = open();
    ASSERT_EVENTUALLY(shown<QWidget>(u"canvaDesign_D0"_s), 5000);
    QWidget *kept = shown<QWidget>(u"canvaDesign_D0"_s);
    // Fewer than 100 cards exist out of 3000: only those near the view are built.
    EXPECT_LT(
        dialog()->findChildren<QAbstractButton *>(QRegularExpression(u"^canvaDesign_"_s)).size(),
        100);
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("E0", 10, 10, 1)})}}));
    click(u"canvaMore"_s);
    settleList();
    // The same widget still stands for D0, so a new page adds cards without rebuilding those
    // already made.
    EXPECT_EQ(shown<QWidget>(u"canvaDesign_D0"_s), kept);
    // The last card is made when the list is scrolled to it.
    QScrollArea *scroll = d.dialog()->scrollArea();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Scrolling to the end builds E0, the card added last, and drops D0, which is out of view.
    ASSERT_EVENTUALLY(shown<QWidget>(u"canvaDesign_E0"_s), 5000);
    EXPECT_FALSE(shown<QWidget>(u"canvaDesign_D0"_s));
}

// Disconnecting asks for confirmation first. The link is erased only when the service confirms it
// or no longer knows the connection; a cut connection or a 500 keeps it with a message.
TEST_F(CanvaDialogTest, disconnectingKeepsTheLinkUnlessTheServiceAnswered)
{
    struct Case
    {
        const char *name;
        WebReply reply;
        QString message;
        bool kept;
    };
    const QList<Case> cases = {
        {"unanswered", WebReply{.closeBeforeAnswer = true},
         u"Pas de connexion Internet : la déconnexion n’a pas pu être faite. Réessayez."_s, true},
        {"service failing", WebReply::json({{"error", "boom"}}, 500),
         u"Le site n’a pas pu faire la déconnexion (erreur 500) : réessayez."_s, true},
        {"done", WebReply::json({{"ok", true}}), {}, false},
        {"already unknown", WebReply::json({{"error", "unknown_connection"}}, 403), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link();
        service.reply("/canva/status", WebReply::json({{"state", "connected"}}));
        service.reply("/canva/designs",
                      WebReply::json({{"items", Json::array({design("A", 2, 1, 1)})}}));
        service.reply("/canva/disconnect", c.reply);
        open();
        ASSERT_EVENTUALLY(cards().size() == 1, 5000);
        // A design is chosen first so the test can check that its options stay after unlinking.
        click(u"canvaDesign_A"_s);
        const int callsBefore = service.requestCount();
        test::Alert asked;
        // The alert is answered as soon as it opens. The pointer turns null once that timer is
        // done, which means the alert was answered.
        QPointer<QTimer> answer =
            test::whenDialogNamed(u"alertDialog"_s, [&asked](OverlayDialog *confirm) {
                asked = test::readAlert(confirm);
                test::pressButton(confirm, u"Déconnecter"_s);
            });
        click(u"canvaDisconnect"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isNull(); }, 5000));
        EXPECT_EQ(asked.title, u"Déconnecter Canva ?"_s);
        EXPECT_EQ(asked.buttons, (QStringList{u"Annuler"_s, u"Déconnecter"_s}));
        // Exactly one request follows the confirmation: the disconnect.
        waitForCalls(callsBefore + 1);
        settle();
        EXPECT_EQ(text(u"canvaMessage"_s), c.message);
        EXPECT_EQ(saved().has_value(), c.kept);
        EXPECT_EQ(phase(), c.kept ? u"connected"_s : u"disconnected"_s);
        // Once unlinked, the grid is empty, but the chosen design's options remain.
        if (!c.kept) {
            // The chosen design and its options stay.
            EXPECT_TRUE(shown<QWidget>(u"canvaOptions"_s));
            EXPECT_TRUE(cards().isEmpty());
        }
        drivers.back()->pressEscape();
    }
}

// A design chosen through the programme editor reaches the item that is sent out. A 1920×1080
// design of 2 pages saves portrait false, kind images and 10 s per page, so the item lasts 2 × 10
// = 20 s.
TEST_F(CanvaDialogTest, theItemThroughTheEditor)
{
    link();
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({design("A", 1920, 1080, 2)})}}));
    DialogRegistry dialogs = test::itemDialogs(*services);
    const test::RoundTrip sent =
        test::addThroughEditor(*services, dialogs, KindId::canva, [&](test::ItemDialogDriver &d) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return d.dialog()->findChild<QWidget *>(u"canvaDesign_A"_s); }, 5000));
            // Presses the card and then save, with no other option touched, so everything else
            // keeps its default.
            d.press(u"canvaDesign_A"_s);
            d.press(u"saveButton"_s);
        });
    ASSERT_TRUE(sent.sent);
    EXPECT_TRUE(
        test::sameItemJson(sent.itemJson, Json::parse(R"({"id": "x", "type": "canva", "canva": {
            "connection": "c1", "portrait": false, "design": "A", "title": "Design A",
            "kind": "images", "pageCount": 2, "perPage": 10, "auto": true},
            "durationSec": 20})")));
}

} // namespace
} // namespace vp
