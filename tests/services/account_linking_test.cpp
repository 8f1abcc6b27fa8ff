// The links of the Facebook Page and of the TikTok account without any widget, against the fake
// maker's service, a browser that may refuse, the fake secret store and a clock moved by hand:
// what each answer leads to, what is posted, in order, and what is left in the store.
#include "services/accounts/connection_store.h"
#include "services/accounts/meta_linking.h"
#include "services/accounts/tiktok_linking.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::WebReply;
using Phase = vp::AccountLinking::Phase;

namespace vp {
namespace {

// Drives MetaLinking and TikTokLinking without widgets through World, which wires a
// ConnectionStore over in-memory preferences and a fake secret store, a FixedClock moved by hand,
// a FakeUrlOpener and a FakeMakerService that answers each path with a canned WebReply. A case
// sets its replies, opens the link (which may send calls on its own), runs one step such as
// connectAccount, checkPending, sendCode, disconnect or choosePage, and then settles: it waits
// until the fake service has seen the expected number of requests and no connection or
// secret-store operation is still open. It then compares the phase, the error, the calls posted in
// order, and what the store keeps as saved or pending. Typed tests run on both links; the others
// cover the Page choice and the TikTok account details.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0));
// The wording expected when the service cannot be reached at all.
const QString kNoInternet = u"Pas de connexion Internet (ou site 127.0.0.1 injoignable)."_s;
// The wording for a link that ended without success: an expired link, or one the service no longer
// knows while waiting.
const QString kFailed = u"La connexion n’a pas abouti : recommencez."_s;
// A start answer the links accept: a connection id, its secret and an https address to open in the
// browser.
const Json kStartReply = {
    {"connection", "c1"}, {"secret", "s1"}, {"authorizeUrl", "https://login.example/go"}};
const MetaPage kPageA{u"A"_s, u"Mairie"_s, u"mairie"_s, true};
// Unlike kPageA, kPageB has an empty instagram value.
const MetaPage kPageB{u"B"_s, u"Médiathèque"_s, {}, false};

// Serialises only id, name and instagram; the fourth MetaPage field is not part of the service's
// JSON.
Json pageJson(const MetaPage &page)
{
    return {{"id", page.id.toStdString()},
            {"name", page.name.toStdString()},
            {"instagram", page.instagram.toStdString()}};
}

// One computer with its store, clock and browser, the maker's service, and the link of one card.
// The poll is slow: every status request a case sees is one it asked for with checkPending().
template <typename Linking> struct World
{
    using Connection = std::remove_cvref_t<decltype(*std::declval<Linking>().connection())>;
    using Api = std::conditional_t<std::is_same_v<Linking, MetaLinking>, MetaApi, TikTokApi>;

    // By default every poll answers "waiting", so an opening on a pending link stays in the
    // waiting phase.
    World() { service.reply(prefix() + u"/status"_s, WebReply::json({{"state", "waiting"}})); }
    ~World()
    {
        // The link is ended before settle(), so whatever its destruction sets off finishes while
        // the fakes are still alive.
        linking.reset();
        EXPECT_TRUE(settle());
    }

    static QString prefix()
    {
        return std::is_same_v<Linking, MetaLinking> ? u"/meta"_s : u"/tiktok"_s;
    }
    void reply(const QString &call, WebReply answer)
    {
        service.reply(prefix() + call, std::move(answer));
    }

    // Opens the link; `requests` is how many calls its opening makes.
    Linking &open(int requests = 0)
    {
        // A poll interval of an hour means the timer never fires during a case; stillWanted reads
        // `wanted`, which a case clears to act as the departed owner.
        AccountLinking::Options options{
            .store = &store,
            .clock = &clock,
            .browser = &browser,
            .clients = MakerClients::withOptions(service.options()),
            .stillWanted = [this] { return wanted; },
            .pollInterval = 1h,
        };
        if constexpr (std::is_same_v<Linking, MetaLinking>) {
            // Only the Meta link takes a Page chooser, which World answers through choose().
            linking = std::make_unique<MetaLinking>(
                options, [this](QList<MetaPage> pages) { return choose(std::move(pages)); });
        } else {
            linking = std::make_unique<TikTokLinking>(options);
        }
        // Waits for the calls made before the opening plus the `requests` the opening itself
        // sends.
        EXPECT_TRUE(settle(service.requestCount() + requests));
        return *linking;
    }
    QCoro::Task<std::optional<MetaPage>> choose(QList<MetaPage> pages)
    {
        offered.append(pages);
        // Each offered list is recorded; an unset chooseIndex answers as a dismissed choice.
        co_return chooseIndex ? std::optional(pages.at(*chooseIndex)) : std::nullopt;
    }
    // Opened on a link that waits in the browser.
    Linking &openWaiting()
    {
        // A pending c1/s1 link in the store makes the opening resume the wait instead of starting
        // anew.
        storePending(link(u"c1"_s, u"s1"_s));
        Linking &opened = open();
        EXPECT_EQ(opened.phase(), Phase::waiting);
        return opened;
    }
    Linking &openAtTheCode()
    {
        // With a "confirm" status, the first poll moves the link to the code step.
        reply(u"/status"_s, WebReply::json({{"state", "confirm"}}));
        Linking &opened = openWaiting();
        run(opened.checkPending());
        EXPECT_EQ(opened.phase(), Phase::confirm);
        return opened;
    }
    // Opened on a saved link, which is refreshed at once (and its Page chosen, for `requests`
    // 2).
    Linking &openLinked(const Connection &linked, int requests = 1)
    {
        // The link is saved before opening, so the opening refreshes it with one status call by
        // default.
        awaitTask(Api::save(store, linked));
        return open(requests);
    }

    // A link with only its identifier and secret.
    static Connection link(const QString &id, const QString &secret)
    {
        // Value-initialised, so every field other than the id and the secret keeps its default.
        Connection connection{};
        connection.id = id;
        connection.secret = secret;
        return connection;
    }

    void storePending(const Connection &pending) { awaitTask(Api::savePending(store, pending)); }
    std::optional<Connection> saved() { return awaitTask(Api::saved(store)); }
    std::optional<Connection> pending() { return awaitTask(Api::pending(store)); }

    // Runs a step of the link, then lets everything it set off end: `requests` calls in all,
    // when it sends one without waiting for it.
    void run(QCoro::Task<> step, int requests = -1)
    {
        awaitTask(std::move(step));
        // A `requests` of −1 skips the wait for a request count and only waits for everything to
        // stop running.
        EXPECT_TRUE(settle(requests));
    }
    // Once `requests` calls have come (a request the link does not wait for is on its way for a
    // while), until nothing is left running.
    bool settle(int requests = -1)
    {
        // Returns false when the count is not reached; the settling itself gives up after 5000 ms.
        if (requests >= 0 && !service.host().waitForRequestCount(requests)) return false;
        return vp::test::runUntilSettled(
            [this] { return service.host().openConnectionCount() == 0 && secrets.waiting() == 0; },
            5000);
    }

    // Each call under the service's prefix with its JSON body, in order.
    QStringList posted()
    {
        QStringList calls;
        for (const vp::test::WebRequest &request : service.host().requests()) {
            // Strips MakerServiceHttp::pathPrefix and appends the raw body, giving entries like
            // "/meta/start {}".
            calls << request.path.mid(QString::fromLatin1(MakerServiceHttp::pathPrefix).size()) +
                         u" "_s + QString::fromUtf8(request.body);
        }
        return calls;
    }

    vp::test::FakeMakerService service;
    vp::test::MemoryPreferences preferences;
    vp::test::FakeSecretStore secrets;
    ConnectionStore store{preferences, secrets};
    vp::test::FixedClock clock{kNow};
    vp::test::FakeUrlOpener browser;
    bool wanted = true;
    QList<QList<MetaPage>> offered;
    std::optional<int> chooseIndex;
    // Declared last, so it is also destroyed before the fakes it uses.
    std::unique_ptr<Linking> linking;
};

template <typename Linking> class SingleAccountLinkingTest : public ::testing::Test
{
};
using BothLinks = ::testing::Types<MetaLinking, TikTokLinking>;
// Every typed test below runs once with each link type.
TYPED_TEST_SUITE(SingleAccountLinkingTest, BothLinks);

TYPED_TEST(SingleAccountLinkingTest, aStartIsFollowedOnlyWhenUsable)
{
    struct Case
    {
        const char *name;
        WebReply answer;
        std::optional<QString> error;
    };
    // Variants of the start answer: an http address, a missing secret, and a reply whose
    // connection is closed before any answer.
    Json http = kStartReply;
    http["authorizeUrl"] = "http://login.example/go";
    Json noSecret = kStartReply;
    noSecret.erase("secret");
    WebReply silent;
    silent.closeBeforeAnswer = true;
    const Case cases[] = {
        {"usable", WebReply::json(kStartReply), std::nullopt},
        {"an address without TLS", WebReply::json(http), u"Erreur du site (200)."_s},
        {"a missing text", WebReply::json(noSecret), u"Erreur du site (200)."_s},
        {"no answer", silent, kNoInternet},
        {"a refusal", WebReply::json({{"error", "too_many_attempts"}}, 429), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<TypeParam> world;
        world.reply(u"/start"_s, c.answer);
        TypeParam &linking = world.open();
        EXPECT_EQ(linking.phase(), Phase::disconnected);
        world.run(linking.connectAccount());
        // Only the usable answer leads to the waiting phase, a stored pending link and one browser
        // opening.
        const bool usable = QLatin1String(c.name) == QLatin1String("usable");
        EXPECT_EQ(linking.phase(), usable ? Phase::waiting : Phase::disconnected);
        EXPECT_FALSE(linking.busy());
        if (c.answer.status == 429) {
            EXPECT_TRUE(linking.error().has_value());
        } else {
            EXPECT_EQ(linking.error(), c.error);
        }
        // In every case exactly one start call is posted, with an empty JSON body.
        EXPECT_EQ(world.posted(), QStringList{World<TypeParam>::prefix() + u"/start {}"_s});
        EXPECT_EQ(world.browser.opened.size(), usable ? 1 : 0);
        EXPECT_EQ(world.pending().has_value(), usable);
        if (usable) {
            EXPECT_EQ(world.browser.opened.first(), QUrl(u"https://login.example/go"_s));
            EXPECT_EQ(world.pending()->id, u"c1"_s);
            // The first poll comes one interval after the start.
            EXPECT_EQ(linking.pollInterval(), std::chrono::milliseconds(1h));
        }
    }
}

TYPED_TEST(SingleAccountLinkingTest, whatAPollAnswerLeadsTo)
{
    const bool meta = std::is_same_v<TypeParam, MetaLinking>;
    // The refusal wording differs between the two links.
    const QString denied = meta ? u"Accès non accordé dans Facebook."_s
                                : u"Accès non accordé dans TikTok (laissez activées les "
                                  "autorisations demandées)."_s;
    struct Case
    {
        const char *name;
        WebReply answer;
        Phase phase;
        std::optional<QString> error;
        // The service is told to forget the link.
        bool forgotten;
    };
    // A 500 keeps the wait going with no error; denied, expired and an unknown connection end the
    // link, clear the pending entry and post a disconnect.
    const Case cases[] = {
        {"the code is awaited", WebReply::json({{"state", "confirm"}}), Phase::confirm, {}, false},
        {"still in progress", WebReply::json({{"state", "waiting"}}), Phase::waiting, {}, false},
        {"a site error", WebReply::json({}, 500), Phase::waiting, {}, false},
        {"refused", WebReply::json({{"state", "denied"}}), Phase::disconnected, denied, true},
        {"expired", WebReply::json({{"state", "expired"}}), Phase::disconnected, kFailed, true},
        {"forgotten by the service", WebReply::json({{"error", "unknown_connection"}}, 403),
         Phase::disconnected, kFailed, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<TypeParam> world;
        TypeParam &linking = world.openWaiting();
        world.reply(u"/status"_s, c.answer);
        // Forgotten cases make two calls: the status request, then the disconnect.
        world.run(linking.checkPending(), c.forgotten ? 2 : 1);
        EXPECT_EQ(linking.phase(), c.phase);
        EXPECT_EQ(linking.error(), c.error);
        const QString credentials = uR"({"connection":"c1","secret":"s1"})"_s;
        QStringList expected{World<TypeParam>::prefix() + u"/status "_s + credentials};
        if (c.forgotten) expected << World<TypeParam>::prefix() + u"/disconnect "_s + credentials;
        EXPECT_EQ(world.posted(), expected);
        EXPECT_EQ(world.pending().has_value(), !c.forgotten);
        // A poll interval is only reported while the link is still waiting.
        EXPECT_EQ(linking.pollInterval().has_value(), c.phase == Phase::waiting);
    }
}

TEST(MetaLinkingTest, aPageRefusedDuringTheWaitIsSaidSo)
{
    World<MetaLinking> world;
    MetaLinking &linking = world.openWaiting();
    // no_page is a Meta-only state with its own explanation.
    world.reply(u"/status"_s, WebReply::json({{"state", "no_page"}}));
    world.run(linking.checkPending());
    EXPECT_EQ(linking.error(), u"Aucune Page Facebook n’a été autorisée : vous devez gérer la Page "
                               "de votre établissement et la cocher pendant la connexion."_s);
}

TYPED_TEST(SingleAccountLinkingTest, aConnectedAnswerDuringTheWaitLinksWithoutTheCode)
{
    World<TypeParam> world;
    TypeParam &linking = world.openWaiting();
    // The name is padded to show that it is trimmed on saving; canUpload false is kept.
    Json body = {{"state", "connected"}, {"name", " Mairie "}, {"canUpload", false}};
    if constexpr (std::is_same_v<TypeParam, MetaLinking>) {
        body["pages"] = Json::array({pageJson(kPageA)});
        body["page"] = "A";
    }
    world.reply(u"/status"_s, WebReply::json(body));
    world.run(linking.checkPending());
    EXPECT_EQ(linking.phase(), Phase::connected);
    EXPECT_FALSE(world.pending());
    // The refresh that follows asks about the saved link.
    EXPECT_EQ(world.posted().size(), 2);
    if constexpr (std::is_same_v<TypeParam, MetaLinking>) {
        EXPECT_EQ(world.saved(), (MetaConnection{u"c1"_s, u"s1"_s, kPageA}));
    } else {
        // The name is trimmed to "Mairie"; the flag absent from the answer is stored as true,
        // canUpload as false.
        EXPECT_EQ(world.saved(), (TikTokConnection{u"c1"_s, u"s1"_s, u"Mairie"_s, true, false}));
    }
    EXPECT_EQ(linking.connection(), world.saved());
}

TYPED_TEST(SingleAccountLinkingTest, theCodeIsSixDigitsWhateverTheirSeparators)
{
    struct Case
    {
        const char *typed;
        // The code posted, if any.
        std::optional<QString> sent;
    };
    // Spaces and hyphens are dropped before the length check; five or seven digits are refused
    // locally.
    const Case cases[] = {
        {"123 456", u"123456"_s},
        {"123-456", u"123456"_s},
        {"12345", {}},
        {"1234567", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        World<TypeParam> world;
        TypeParam &linking = world.openAtTheCode();
        world.reply(u"/confirm"_s, WebReply::json({}));
        const int before = world.service.requestCount();
        world.run(linking.sendCode(QString::fromUtf8(c.typed)));
        if (c.sent) {
            EXPECT_EQ(world.posted().at(before),
                      World<TypeParam>::prefix() +
                          uR"(/confirm {"connection":"c1","secret":"s1","code":")"_s + *c.sent +
                          u"\"}"_s);
            EXPECT_EQ(linking.phase(), Phase::connected);
            EXPECT_TRUE(world.saved().has_value());
            EXPECT_FALSE(world.pending());
        } else {
            // A code of the wrong length sends no request and keeps the code step with an error.
            EXPECT_EQ(world.service.requestCount(), before);
            EXPECT_EQ(linking.phase(), Phase::confirm);
            EXPECT_EQ(linking.error(), u"Le code a 6 chiffres."_s);
        }
    }
}

TYPED_TEST(SingleAccountLinkingTest, aRefusedCodeKeepsTheStepUnlessTheLinkIsOver)
{
    const QString notWaiting =
        u"Cette connexion n’attend plus de code : recommencez la connexion."_s;
    WebReply silent;
    silent.closeBeforeAnswer = true;
    struct Case
    {
        const char *name;
        WebReply answer;
        Phase phase;
        QString error;
    };
    const Case cases[] = {
        {"wrong code", WebReply::json({{"error", "bad_code"}, {"left", 2}}, 400), Phase::confirm,
         u"Code incorrect : vérifiez le code affiché dans le navigateur (2 essais restants)."_s},
        {"no answer", silent, Phase::confirm, kNoInternet},
        {"too many tries", WebReply::json({{"error", "unknown_connection"}}, 403),
         Phase::disconnected, u"Trop d’essais : recommencez la connexion."_s},
        {"no longer waiting", WebReply::json({{"error", "not_waiting"}}, 409), Phase::disconnected,
         notWaiting},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<TypeParam> world;
        TypeParam &linking = world.openAtTheCode();
        world.reply(u"/confirm"_s, c.answer);
        // Calls in all: the status from openAtTheCode and the confirm, plus a disconnect when the
        // link is over.
        world.run(linking.sendCode(u"123456"_s), c.phase == Phase::disconnected ? 3 : 2);
        EXPECT_EQ(linking.phase(), c.phase);
        EXPECT_EQ(linking.error(), c.error);
        EXPECT_FALSE(linking.busy());
        const bool over = c.phase == Phase::disconnected;
        EXPECT_EQ(world.pending().has_value(), !over);
        EXPECT_EQ(world.posted().last().startsWith(World<TypeParam>::prefix() + u"/disconnect"_s),
                  over);
        // No code answer here saves a link.
        EXPECT_FALSE(world.saved());
    }
}

TYPED_TEST(SingleAccountLinkingTest, theWaitEndsOnlyAfterThirtyMinutesCountedFromTheOpening)
{
    World<TypeParam> world;
    world.storePending(World<TypeParam>::link(u"c1"_s, u"s1"_s));
    // The first opening happens an hour earlier and is then closed, so its time must not count.
    world.clock.set(kNow.addSecs(-3600));
    world.open();
    world.linking.reset();
    // Reopened an hour after the wait began: the limit counts from now.
    world.clock.set(kNow);
    TypeParam &linking = world.open();
    EXPECT_EQ(linking.phase(), Phase::waiting);
    EXPECT_EQ(linking.pollInterval(), std::chrono::milliseconds(1h));

    // At exactly thirty minutes after the second opening, the check still polls and keeps waiting.
    world.clock.set(kNow.addSecs(30 * 60));
    world.run(linking.checkPending());
    EXPECT_EQ(linking.phase(), Phase::waiting);
    EXPECT_EQ(world.posted().size(), 1);

    // One millisecond past the limit, the link ends; the last call posted is the disconnect.
    world.clock.set(kNow.addSecs(30 * 60).addMSecs(1));
    world.run(linking.checkPending(), 2);
    EXPECT_EQ(linking.phase(), Phase::disconnected);
    EXPECT_EQ(linking.error(), u"Temps dépassé : recommencez la connexion."_s);
    EXPECT_EQ(world.posted().last(),
              World<TypeParam>::prefix() + uR"(/disconnect {"connection":"c1","secret":"s1"})"_s);
    EXPECT_FALSE(world.pending());
}

TYPED_TEST(SingleAccountLinkingTest, oneStatusRequestAtATime)
{
    World<TypeParam> world;
    TypeParam &linking = world.openWaiting();
    WebReply slow = WebReply::json({{"state", "waiting"}});
    slow.delayMs = 100;
    world.reply(u"/status"_s, slow);
    // The second check comes while the slow first one is still out, and must not send a second
    // request.
    linking.checkPending();
    linking.checkPending();
    EXPECT_TRUE(world.settle(1));
    EXPECT_EQ(world.service.requestCount(), 1);
}

TYPED_TEST(SingleAccountLinkingTest, anAnswerAfterTheOwnerLeftChangesNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(World<TypeParam> &, TypeParam &)> step;
    };
    const Case cases[] = {
        {"poll",
         [](World<TypeParam> &world, TypeParam &linking) {
             WebReply connected = WebReply::json({{"state", "connected"}});
             // The 50 ms delay lets the owner leave before the answer arrives.
             connected.delayMs = 50;
             world.reply(u"/status"_s, connected);
             linking.checkPending();
         }},
        {"code",
         [](World<TypeParam> &world, TypeParam &linking) {
             world.reply(u"/status"_s, WebReply::json({{"state", "confirm"}}));
             world.run(linking.checkPending());
             WebReply accepted = WebReply::json({});
             accepted.delayMs = 50;
             world.reply(u"/confirm"_s, accepted);
             linking.sendCode(u"123456"_s);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<TypeParam> world;
        TypeParam &linking = world.openWaiting();
        c.step(world, linking);
        const Phase before = linking.phase();
        // Cleared after the step has sent its request and before the answer lands.
        world.wanted = false;
        // The code case counts the status call from reaching the code step plus the confirm.
        EXPECT_TRUE(world.settle(before == Phase::confirm ? 2 : 1));
        EXPECT_EQ(linking.phase(), before);
        EXPECT_FALSE(world.saved());
        // Still waiting in the store: the next opening takes it up.
        EXPECT_TRUE(world.pending());
    }
}

TYPED_TEST(SingleAccountLinkingTest, aDisconnectForgetsTheLinkOnlyOnceTheServiceHasDoneIt)
{
    WebReply silent;
    silent.closeBeforeAnswer = true;
    struct Case
    {
        const char *name;
        WebReply answer;
        std::optional<QString> kept;
    };
    const Case cases[] = {
        {"done", WebReply::json({}), {}},
        {"already forgotten", WebReply::json({{"error", "unknown_connection"}}, 403), {}},
        {"a failure of the service", WebReply::json({}, 500),
         u"Le site n’a pas pu faire la déconnexion (erreur 500) : réessayez."_s},
        {"no answer", silent,
         u"Pas de connexion Internet : la déconnexion n’a pas pu être faite. Réessayez."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<TypeParam> world;
        // The refresh at opening fails with 503 and the link stays connected with what the store
        // holds.
        world.reply(u"/status"_s, WebReply::json({}, 503));
        TypeParam &linking = world.openLinked(World<TypeParam>::link(u"k1"_s, u"ks"_s));
        EXPECT_EQ(linking.phase(), Phase::connected);
        world.reply(u"/disconnect"_s, c.answer);
        world.run(linking.disconnect());
        EXPECT_EQ(world.posted().last(), World<TypeParam>::prefix() +
                                             uR"(/disconnect {"connection":"k1","secret":"ks"})"_s);
        EXPECT_EQ(linking.error(), c.kept);
        // A disconnect that fails keeps the link connected and saved, with the error explaining
        // why.
        EXPECT_EQ(linking.phase(), c.kept ? Phase::connected : Phase::disconnected);
        EXPECT_EQ(world.saved().has_value(), c.kept.has_value());
        EXPECT_FALSE(linking.busy());
    }
}

TYPED_TEST(SingleAccountLinkingTest, aPageThatCannotBeOpenedEndsTheStart)
{
    // The browser does not open the page, or the service's https address names no host.
    for (const bool hostless : {false, true}) {
        SCOPED_TRACE(hostless ? "no host" : "no browser");
        World<TypeParam> world;
        Json start = kStartReply;
        if (hostless) start["authorizeUrl"] = "https://";
        world.reply(u"/start"_s, WebReply::json(start));
        world.browser.accepts = hostless;
        TypeParam &linking = world.open();
        // TikTok also posts a disconnect, making two calls; Meta makes only the start call.
        world.run(linking.connectAccount(), std::is_same_v<TypeParam, TikTokLinking> ? 2 : 1);
        EXPECT_EQ(linking.phase(), Phase::disconnected);
        EXPECT_EQ(linking.error(), u"Impossible d’ouvrir le navigateur."_s);
        EXPECT_FALSE(world.pending());
        EXPECT_EQ(world.browser.opened.size(), hostless ? 0 : 1);
        // The Page link is forgotten here only; TikTok's is withdrawn at the service too.
        QStringList expected{World<TypeParam>::prefix() + u"/start {}"_s};
        if constexpr (std::is_same_v<TypeParam, TikTokLinking>) {
            expected << u"/tiktok/disconnect {\"connection\":\"c1\",\"secret\":\"s1\"}"_s;
        }
        EXPECT_EQ(world.posted(), expected);
    }
}

TYPED_TEST(SingleAccountLinkingTest, aLinkGoneAtTheRefreshIsErased)
{
    World<TypeParam> world;
    // A revoked state at the refresh erases the saved link.
    world.reply(u"/status"_s, WebReply::json({{"state", "revoked"}}));
    TypeParam &linking = world.openLinked(World<TypeParam>::link(u"k1"_s, u"ks"_s));
    EXPECT_EQ(linking.phase(), Phase::disconnected);
    EXPECT_EQ(linking.error(),
              (std::is_same_v<TypeParam, MetaLinking> ? u"Facebook"_s : u"TikTok"_s) +
                  u" n’est plus relié (accès retiré ou connexion trop ancienne) : connectez-le "
                  "de nouveau."_s);
    EXPECT_FALSE(world.saved());
}

TEST(MetaLinkingTest, theRefreshKeepsTheChosenPageOrAsksForOne)
{
    struct Case
    {
        const char *name;
        Json pages;
        const char *page;
        std::optional<int> choice;
        std::optional<MetaPage> stored;
        bool asked;
        bool offersChange;
    };
    const Json both = Json::array({pageJson(kPageA), pageJson(kPageB)});
    // asked tells whether the chooser was called; offersChange is false only when exactly one Page
    // is listed; choice is the index the chooser answers, unset to dismiss.
    const Case cases[] = {
        {"one Page, chosen", Json::array({pageJson(kPageA)}), "A", {}, kPageA, false, false},
        {"two Pages, one chosen", both, "B", {}, kPageB, false, true},
        {"none matches, one picked", both, "Z", 0, kPageA, true, true},
        {"none matches, dismissed", both, "Z", {}, std::nullopt, true, true},
        {"one Page, none chosen", Json::array({pageJson(kPageB)}), "", 0, kPageB, true, false},
        {"no Pages", Json::array(), "A", {}, std::nullopt, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<MetaLinking> world;
        world.chooseIndex = c.choice;
        world.reply(u"/status"_s, WebReply::json({{"pages", c.pages}, {"page", c.page}}));
        world.reply(u"/select"_s, WebReply::json({}));
        // A picked Page adds a select call, hence two calls in the opening.
        MetaLinking &linking = world.openLinked({u"k1"_s, u"ks"_s, kPageA}, c.choice ? 2 : 1);
        EXPECT_EQ(world.offered.size(), c.asked ? 1 : 0);
        // A dismissed choice saves the link with no Page, replacing kPageA.
        EXPECT_EQ(world.saved(), (MetaConnection{u"k1"_s, u"ks"_s, c.stored}));
        EXPECT_EQ(linking.connection(), world.saved());
        EXPECT_EQ(linking.offersPageChange(), c.offersChange);
        if (c.choice) {
            EXPECT_EQ(world.posted().last(),
                      uR"(/meta/select {"connection":"k1","secret":"ks","page":")"_s +
                          c.stored->id + u"\"}"_s);
        }
    }
}

TEST(MetaLinkingTest, aRefusedChoiceKeepsThePage)
{
    World<MetaLinking> world;
    world.reply(u"/status"_s,
                WebReply::json(
                    {{"pages", Json::array({pageJson(kPageA), pageJson(kPageB)})}, {"page", "A"}}));
    // The select call is refused as revoked.
    world.reply(u"/select"_s, WebReply::json({{"error", "revoked"}}, 403));
    MetaLinking &linking = world.openLinked({u"k1"_s, u"ks"_s, kPageA});
    // Picks kPageB; after the refusal the link and the store still hold kPageA.
    world.chooseIndex = 1;
    world.run(linking.choosePage());
    EXPECT_EQ(linking.error(),
              u"Facebook n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux »."_s);
    EXPECT_EQ(world.saved()->page, kPageA);
    EXPECT_EQ(linking.connection()->page, kPageA);
}

TEST(TikTokLinkingTest, theRefreshKeepsTheAccountAsTheServiceReportsIt)
{
    struct Case
    {
        const char *name;
        WebReply answer;
        TikTokConnection stored;
    };
    // The name is "Mairie" and both flags are true.
    const TikTokConnection old{u"k1"_s, u"ks"_s, u"Mairie"_s, true, true};
    // A new name is trimmed; a blank name keeps the old one; a flag missing from the answer keeps
    // its old value; a 502 keeps the whole account.
    const Case cases[] = {
        {"new name and rights",
         WebReply::json({{"name", " Ville "}, {"canList", false}, {"canUpload", true}}),
         {u"k1"_s, u"ks"_s, u"Ville"_s, false, true}},
        {"blank name",
         WebReply::json({{"name", "  "}, {"canUpload", false}}),
         {u"k1"_s, u"ks"_s, u"Mairie"_s, true, false}},
        {"no answer worth taking", WebReply::json({}, 502), old},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World<TikTokLinking> world;
        world.reply(u"/status"_s, c.answer);
        TikTokLinking &linking = world.openLinked(old);
        EXPECT_EQ(linking.phase(), Phase::connected);
        EXPECT_EQ(linking.error(), std::nullopt);
        EXPECT_EQ(world.saved(), c.stored);
        EXPECT_EQ(linking.connection(), c.stored);
    }
}

TEST(TikTokLinkingTest, aCodeAcceptedLinksAnUnnamedAccountWithEveryRight)
{
    World<TikTokLinking> world;
    TikTokLinking &linking = world.openAtTheCode();
    world.reply(u"/confirm"_s, WebReply::json({}));
    // After the accepted code, the refresh fails, so the link is saved with an empty name and both
    // flags true.
    world.reply(u"/status"_s, WebReply::json({}, 500));
    world.run(linking.sendCode(u"123456"_s));
    EXPECT_EQ(world.saved(), (TikTokConnection{u"c1"_s, u"s1"_s, QString(), true, true}));
    EXPECT_EQ(world.posted().last(), uR"(/tiktok/status {"connection":"c1","secret":"s1"})"_s);
}

} // namespace
} // namespace vp
