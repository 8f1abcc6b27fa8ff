// The linking of Microsoft 365 organisations without any widget: what each answer of the maker's
// service leads to while a link waits, at the code step, at the start of a link and at opening,
// and what is left in the store.
#include "services/accounts/connection_store.h"
#include "services/accounts/ms365_api.h"
#include "services/accounts/ms365_linking.h"
#include "support/await_task.h"
#include "support/fake_clipboard.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/fake_url_opener.h"
#include "support/fixed_clock.h"
#include "support/memory_preferences.h"
#include "support/ms365_organisations.h"
#include "support/qstring_printers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vp::test::awaitTask;
using vp::test::connected;
using vp::test::org;
using vp::test::WebReply;
using Phase = vp::Ms365Linking::Phase;

namespace vp {
namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0));
const Ms365Connection kPending{u"p1"_s, u"ps"_s};

// One computer: its store, clock, browser and clipboard, the maker's service, and the linking
// of one room dialog. Polls are far apart: every request a case makes is one it asked for.
struct World
{
    World()
    {
        // Without a script the service answers "waiting" to every status request.
        service.reply("/ms365/status", WebReply::json({{"state", "waiting"}}));
    }

    // Builds a new linking, destroying any earlier one. Both poll intervals are an hour, so no
    // timer fires during a case. chosenChanged adds the chosen id, or "none", to reports, and
    // unlinked adds "unlinked" followed by the id.
    Ms365Linking &open(std::optional<QString> initial = {}, QString address = {})
    {
        Ms365Linking::Options options{
            .store = &store,
            .clock = &clock,
            .browser = &browser,
            .clipboard = &clipboard,
            .makeClient = MakerClients::withOptions(service.options()).ms365,
            .stillWanted = [this] { return wanted; },
            .fastPoll = 1h,
            .slowPoll = 1h,
        };
        linking = std::make_unique<Ms365Linking>(options, std::move(initial), std::move(address));
        QObject::connect(linking.get(), &Ms365Linking::chosenChanged,
                         [this](const std::optional<Ms365Connection> &chosen) {
                             reports << (chosen ? chosen->id : u"none"_s);
                         });
        QObject::connect(linking.get(), &Ms365Linking::unlinked,
                         [this](const QString &id) { reports << u"unlinked "_s + id; });
        return *linking;
    }
    // A link started now, waiting for consent; opening checks it at once.
    Ms365Linking &openWaiting()
    {
        // The stored link starts at kNow, the clock's own time.
        awaitTask(Ms365Api::savePending(
            store, Ms365Pending{kPending, u"https://login.example/c"_s, kNow}));
        Ms365Linking &opened = open();
        // The case starts only after the linking is waiting and its first status request has
        // reached the fake host.
        EXPECT_TRUE(waitFor([&] { return opened.phase() == Phase::waiting; }));
        EXPECT_TRUE(service.host().waitForRequestCount(1));
        return opened;
    }

    void keep(const Ms365Connection &organisation)
    {
        awaitTask(Ms365Api::keep(store, organisation));
    }
    QList<Ms365Connection> saved() { return awaitTask(Ms365Api::saved(store)); }
    // True only when both the preference key and the secret entry named from that key and the
    // pending id are absent.
    bool pendingGone()
    {
        return !preferences.getString(QLatin1String(Ms365Api::pendingKey)) &&
               !secrets.entries.contains(
                   ConnectionStore::entryName(QLatin1String(Ms365Api::pendingKey), kPending.id));
    }
    // Counts every request whose path ends with the given path, over the whole life of this world.
    int calls(const QString &path)
    {
        int count = 0;
        for (const auto &request : service.host().requests()) {
            if (request.path.endsWith(path)) ++count;
        }
        return count;
    }
    static bool waitFor(const std::function<bool()> &condition)
    {
        // Runs the event loop while waiting, for at most 5000 ms.
        return QTest::qWaitFor(condition, 5000);
    }

    test::FakeMakerService service;
    test::MemoryPreferences preferences;
    test::FakeSecretStore secrets;
    ConnectionStore store{preferences, secrets};
    test::FixedClock clock{kNow};
    test::FakeUrlOpener browser;
    test::FakeClipboard clipboard;
    QStringList reports;
    // What the owner's stillWanted() answers.
    bool wanted = true;
    std::unique_ptr<Ms365Linking> linking;
};

TEST(Ms365Linking, whatTheServiceSaysOfAWaitingLinkDecidesWhatComesNext)
{
    const QString notAdmin = u"Ce compte n’est pas administrateur Microsoft 365. Copiez le lien "
                             "et envoyez-le à votre service informatique : il vous donnera le "
                             "code affiché à la fin."_s;
    const QString failed = u"La connexion n’a pas abouti : recommencez."_s;
    struct Case
    {
        const char *name;
        WebReply answer;
        Phase phase;
        QString hint;
        std::optional<QString> error;
        // The link is still stored, and no organisation is.
        bool stillPending;
    };
    // "confirm", "not_admin" and "denied" keep the link stored; the last two only set a hint while
    // still waiting. "unknown_connection" with 403, and "expired", drop to disconnected with an
    // error, remove the stored link and tell the service once.
    const Case cases[] = {
        {"consent given", WebReply::json({{"state", "confirm"}}), Phase::confirm, {}, {}, true},
        {"not an administrator",
         WebReply::json({{"state", "not_admin"}}),
         Phase::waiting,
         notAdmin,
         {},
         true},
        {"refused",
         WebReply::json({{"state", "denied"}}),
         Phase::waiting,
         u"Autorisation refusée dans Microsoft 365. Rouvrez le lien pour recommencer."_s,
         {},
         true},
        {"unknown link",
         WebReply::json({{"error", "unknown_connection"}}, 403),
         Phase::disconnected,
         {},
         failed,
         false},
        {"expired at the service",
         WebReply::json({{"state", "expired"}}),
         Phase::disconnected,
         {},
         failed,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.service.reply("/ms365/status", c.answer);
        Ms365Linking &linking = world.openWaiting();
        // Ends on whichever comes first: the phase leaves waiting, or a hint appears while it
        // still waits.
        ASSERT_TRUE(World::waitFor(
            [&] { return linking.phase() != Phase::waiting || !linking.hint().isEmpty(); }));
        EXPECT_EQ(linking.phase(), c.phase);
        EXPECT_EQ(linking.hint(), c.hint);
        EXPECT_EQ(linking.error(), c.error);
        // Only a link that still waits is still asked about.
        EXPECT_EQ(linking.pollInterval().has_value(), c.phase == Phase::waiting);
        if (c.stillPending) {
            EXPECT_FALSE(world.pendingGone());
        } else {
            // The stored link is removed after the phase changes, so the case waits for it.
            ASSERT_TRUE(World::waitFor([&] { return world.pendingGone(); }));
            // The service is told that the attempt is over.
            EXPECT_TRUE(World::waitFor([&] { return world.calls(u"/ms365/disconnect"_s) == 1; }));
        }
        EXPECT_TRUE(world.saved().isEmpty());
        // Only the choice made at opening was told: none, for a new item.
        EXPECT_EQ(world.reports, QStringList{u"none"_s});
    }
}

TEST(Ms365Linking, aConnectedAnswerWhileWaitingLinksTheOrganisation)
{
    World world;
    // The saved organisation keeps the waiting link's id and secret, and takes its other fields
    // from the answer.
    world.service.reply("/ms365/status", WebReply::json(connected("K7", "Mairie.Example")));
    Ms365Linking &linking = world.openWaiting();
    ASSERT_TRUE(World::waitFor([&] { return linking.resting(); }));
    const Ms365Connection linked{u"p1"_s, u"ps"_s, u"K7"_s, u"Mairie"_s, {u"mairie.example"_s}};
    EXPECT_EQ(linking.chosen(), linked);
    EXPECT_EQ(world.saved(), QList{linked});
    EXPECT_TRUE(world.pendingGone());
    // "none" is reported at opening, then "p1" once the organisation is linked.
    EXPECT_EQ(world.reports, (QStringList{u"none"_s, u"p1"_s}));
    // No more polling once linked.
    EXPECT_EQ(linking.pollInterval(), std::nullopt);
}

// While the protected store refuses to delete, a link given up and an organisation unlinked stay
// stored, and the linking says why.
TEST(Ms365Linking, whatCannotLoseItsSecretStaysAndSaysSo)
{
    const QString cause = u"Trousseau verrouillé."_s;
    // The expected error is a prefix naming what stays, then this tail, then the store's own
    // cause.
    const QString tail = u" : sa clé n’a pas pu être effacée du trousseau des mots de passe. "_s;
    struct Case
    {
        const char *name;
        std::function<void(World &)> act;
        QString error;
        bool pendingKept;
        int organisations;
    };
    const Case cases[] = {
        {"link given up",
         [](World &world) {
             world.openWaiting();
             // The failure is set only after the waiting link is stored, so that storing it
             // succeeds.
             world.secrets.removalFailure = u"Trousseau verrouillé."_s;
             world.linking->cancelWaiting();
         },
         u"La connexion en cours reste enregistrée sur cet ordinateur"_s + tail + cause, true, 0},
        {"organisation unlinked",
         [](World &world) {
             world.keep(org("o1", "mairie.example", "K1"));
             Ms365Linking &linking = world.open(u"o1"_s, u"salle@mairie.example"_s);
             ASSERT_TRUE(World::waitFor([&] { return linking.resting(); }));
             ASSERT_TRUE(World::waitFor([&] { return world.calls(u"/ms365/status"_s) == 1; }));
             // The opening status check and all pending secret-store work must finish first, so
             // that only the unlink's deletion meets the failure.
             ASSERT_TRUE(World::waitFor([&] { return world.secrets.waiting() == 0; }));
             world.secrets.removalFailure = u"Trousseau verrouillé."_s;
             linking.unlink(*linking.chosen());
         },
         u"L’organisation reste reliée sur cet ordinateur"_s + tail + cause, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        c.act(world);
        ASSERT_TRUE(World::waitFor([&] { return world.linking->error().has_value(); }));
        EXPECT_EQ(world.linking->error(), c.error);
        EXPECT_EQ(world.preferences.getString(QLatin1String(Ms365Api::pendingKey)).has_value(),
                  c.pendingKept);
        EXPECT_EQ(world.saved().size(), c.organisations);
        // The service is still told once, although the local deletion failed.
        EXPECT_TRUE(World::waitFor([&] { return world.calls(u"/ms365/disconnect"_s) == 1; }));
    }
}

TEST(Ms365Linking, whatACodeBrings)
{
    const QString unanswered = u"Organisation reliée, mais le site n’a pas répondu : fermez et "
                               "rouvrez cette fenêtre."_s;
    struct Case
    {
        const char *name;
        QString typed;
        std::optional<WebReply> confirmAnswer; // none: nothing is sent
        WebReply statusAnswer;
        Phase phase;
        std::optional<QString> error;
        QList<Ms365Connection> saved;
        bool pendingGone;
    };
    const Ms365Connection linked{u"p1"_s, u"ps"_s, u"K7"_s, u"Mairie"_s, {u"mairie.example"_s}};
    const WebReply accepted = WebReply::json(Json::object());
    const WebReply waiting = WebReply::json({{"state", "waiting"}});
    // Five digits are refused locally and nothing is sent. A dash between the two groups is
    // accepted. When a code is accepted but the status has no key, the waiting link is saved as an
    // organisation holding only its id and secret, and the phase stays confirm with an error. A
    // wrong code reports the tries left. A 403 "unknown_connection" disconnects and removes the
    // link without saving anything.
    const Case cases[] = {
        {"five digits",
         u"12345"_s,
         std::nullopt,
         waiting,
         Phase::confirm,
         u"Le code a 6 chiffres."_s,
         {},
         false},
        {"accepted",
         u"123-456"_s,
         accepted,
         WebReply::json(connected("K7", "mairie.example")),
         Phase::connected,
         std::nullopt,
         {linked},
         true},
        {"accepted, then no screen key",
         u"123456"_s,
         accepted,
         WebReply::json({{"state", "connected"}}),
         Phase::confirm,
         unanswered,
         {kPending},
         true},
        {"wrong code",
         u"111111"_s,
         WebReply::json({{"error", "bad_code"}, {"left", 2}}, 400),
         waiting,
         Phase::confirm,
         u"Code incorrect : vérifiez le code affiché dans le navigateur (2 essais restants)."_s,
         {},
         false},
        {"too many tries",
         u"111111"_s,
         WebReply::json({{"error", "unknown_connection"}}, 403),
         waiting,
         Phase::disconnected,
         u"Trop d’essais : recommencez la connexion."_s,
         {},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Ms365Linking &linking = world.openWaiting();
        // askForCode moves to confirm at once, without waiting for the service.
        linking.askForCode();
        ASSERT_EQ(linking.phase(), Phase::confirm);
        // These replies are set after the opening status check, so they answer only what sendCode
        // asks.
        world.service.reply("/ms365/status", c.statusAnswer);
        if (c.confirmAnswer) world.service.reply("/ms365/confirm", *c.confirmAnswer);
        linking.sendCode(c.typed);
        ASSERT_TRUE(World::waitFor([&] {
            return !linking.busy() && (linking.error() || linking.phase() != Phase::confirm);
        }));
        EXPECT_EQ(linking.phase(), c.phase);
        EXPECT_EQ(linking.error(), c.error);
        EXPECT_EQ(world.calls(u"/ms365/confirm"_s), c.confirmAnswer ? 1 : 0);
        // Store updates can end after busy clears, so both checks wait.
        ASSERT_TRUE(World::waitFor([&] { return world.pendingGone() == c.pendingGone; }));
        ASSERT_TRUE(World::waitFor([&] { return world.saved() == c.saved; }));
    }
}

TEST(Ms365Linking, startingALink)
{
    struct Case
    {
        const char *name;
        WebReply answer;
        Phase phase;
        std::optional<QString> error;
        QList<QUrl> opened;
    };
    // An https authorizeUrl is opened in the browser and the link is stored. An http one is
    // refused with the generic site error carrying status 200, and nothing is opened or stored. A
    // 503 "not_configured" names the fake service's host in its message.
    const Case cases[] = {
        {"accepted",
         WebReply::json(
             {{"connection", "p1"}, {"secret", "ps"}, {"authorizeUrl", "https://login.example/c"}}),
         Phase::waiting, std::nullopt, QList{QUrl(u"https://login.example/c"_s)}},
        {"link that is not https",
         WebReply::json(
             {{"connection", "p1"}, {"secret", "ps"}, {"authorizeUrl", "http://login.example/c"}}),
         Phase::disconnected,
         u"Erreur du site (200)."_s,
         {}},
        {"not configured",
         WebReply::json({{"error", "not_configured"}}, 503),
         Phase::disconnected,
         u"Microsoft 365 n’est pas encore activé sur 127.0.0.1 : réessayez plus tard."_s,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Ms365Linking &linking = world.open();
        ASSERT_TRUE(World::waitFor([&] { return linking.resting(); }));
        world.service.reply("/ms365/start", c.answer);
        linking.connectAccount();
        // connectAccount marks the linking busy before any answer arrives.
        EXPECT_TRUE(linking.busy());
        ASSERT_TRUE(World::waitFor([&] { return !linking.busy(); }));
        EXPECT_EQ(linking.phase(), c.phase);
        EXPECT_EQ(linking.error(), c.error);
        EXPECT_EQ(world.browser.opened, c.opened);
        const std::optional<Ms365Pending> pending = awaitTask(Ms365Api::pending(world.store));
        EXPECT_EQ(pending.has_value(), c.phase == Phase::waiting);
        if (pending) {
            EXPECT_EQ(pending->connection, kPending);
            EXPECT_EQ(pending->started, kNow);
            // A newly started link is polled at fastPoll.
            EXPECT_EQ(linking.pollInterval(), std::optional(std::chrono::milliseconds(1h)));
        }
    }
}

TEST(Ms365Linking, openingRefreshesTheChosenOrganisation)
{
    Json withdrawn = connected("K2", "mairie.example");
    withdrawn["consent"] = false;
    struct Case
    {
        const char *name;
        WebReply answer;
        std::optional<QString> chosen;
        std::optional<QString> error;
        QStringList reports;
        QList<Ms365Connection> saved;
    };
    const Ms365Connection refreshed{
        u"o1"_s, u"secret-o1"_s, u"K2"_s, u"Mairie"_s, {u"mairie.example"_s}};
    // Still linked: the stored record is refreshed from the answer while its secret is kept, and
    // "o1" is reported twice. Consent withdrawn: the same refresh, plus an error. Gone: the
    // organisation is unlinked, "unlinked o1" and then "none" are reported, and the store is
    // emptied.
    const Case cases[] = {
        {"still linked",
         WebReply::json(connected("K2", "mairie.example")),
         u"o1"_s,
         std::nullopt,
         {u"o1"_s, u"o1"_s},
         {refreshed}},
        {"consent withdrawn",
         WebReply::json(withdrawn),
         u"o1"_s,
         u"L’administrateur Microsoft 365 de « Mairie (mairie.example) » a retiré l’autorisation "
         "de Vitrel Pannex : les écrans n’ont plus l’agenda. Reliez l’organisation de nouveau."_s,
         {u"o1"_s, u"o1"_s},
         {refreshed}},
        {"gone",
         WebReply::json({{"error", "unknown_connection"}}, 403),
         std::nullopt,
         u"L’organisation « Org o1 (mairie.example) » n’est plus reliée : reliez-la de nouveau."_s,
         {u"o1"_s, u"unlinked o1"_s, u"none"_s},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.keep(org("o1", "mairie.example"));
        world.service.reply("/ms365/status", c.answer);
        Ms365Linking &linking = world.open(u"o1"_s, u"salle@mairie.example"_s);
        ASSERT_TRUE(World::waitFor([&] { return world.reports.size() == c.reports.size(); }));
        EXPECT_EQ(world.reports, c.reports);
        EXPECT_EQ(linking.chosen() ? std::optional(linking.chosen()->id) : std::nullopt, c.chosen);
        EXPECT_EQ(linking.error(), c.error);
        EXPECT_EQ(world.saved(), c.saved);
    }
}

// An owner closed but not yet deleted (a panel hidden on its way out) takes no more answers:
// a refresh that ends then neither changes the store nor tells anything.
TEST(Ms365Linking, anAnswerThatComesOnceTheOwnerLetGoChangesNothing)
{
    struct Case
    {
        const char *name;
        WebReply answer;
    };
    const Case cases[] = {
        {"still linked", WebReply::json(connected("K2", "mairie.example"))},
        {"gone", WebReply::json({{"error", "unknown_connection"}}, 403)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        const Ms365Connection stored = org("o1", "mairie.example");
        world.keep(stored);
        world.service.reply("/ms365/status", c.answer);
        int changes = 0;
        // The owner lets go while the question is at the service.
        QObject::connect(&world.service.host(), &test::FakeWebHost::requestReceived, [&] {
            world.wanted = false;
            changes = 0;
        });
        Ms365Linking &linking = world.open(u"o1"_s, u"salle@mairie.example"_s);
        QObject::connect(&linking, &Ms365Linking::changed, [&] { ++changes; });
        ASSERT_TRUE(world.service.host().waitForRequestCount(1));
        ASSERT_TRUE(world.service.host().waitUntilIdle());
        // One answer did arrive, and it must have changed nothing: no signal, no error, and the
        // stored record untouched.
        EXPECT_EQ(world.service.host().answeredCount(), 1);
        EXPECT_EQ(changes, 0);
        // Only the choice made at opening was told.
        EXPECT_EQ(world.reports, QStringList{u"o1"_s});
        EXPECT_EQ(linking.error(), std::nullopt);
        EXPECT_EQ(linking.chosen(), stored);
        EXPECT_EQ(world.saved(), QList{stored});
    }
}

} // namespace
} // namespace vp
