// The Canva client: its records, what each call sends, the design pages, unlinking, and how its
// answers read (gone or not, French texts).
#include "models/accounts/canva_connection.h"
#include "models/accounts/canva_design.h"
#include "services/accounts/canva_api.h"
#include "services/accounts/connection_store.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::FakeMakerService;
using vp::test::FakeSecretStore;
using vp::test::MemoryPreferences;
using vp::test::WebReply;

namespace vp {
namespace {

// Wraps a status and a JSON body, an empty object unless one is given, into a MakerAnswer, so
// isGone and message can be checked without any service answering.
MakerAnswer result(int status, Json body = Json::object())
{
    return MakerAnswer(status, std::move(body));
}

// A record needs a string id and a string secret. The name is optional: in the first case a name
// that is not a string reads as empty and does not reject the record.
TEST(CanvaRecords, connectionReadsWithOrWithoutName)
{
    const std::optional<CanvaConnection> bare =
        CanvaConnection::fromJson({{"id", "c1"}, {"secret", "s1"}, {"name", 4}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (CanvaConnection{u"c1"_s, u"s1"_s, u""_s}));
    // withName returns a renamed copy, and toJson writes the secret beside the id and name, so
    // reading that JSON back must give an equal record.
    const CanvaConnection named = bare->withName(u"Mairie"_s);
    EXPECT_EQ(named.toJson(), (Json{{"id", "c1"}, {"secret", "s1"}, {"name", "Mairie"}}));
    EXPECT_EQ(CanvaConnection::fromJson(named.toJson()), named);
    // Each input lacks something a record needs: a secret, an id that is a string, or an object at
    // all.
    for (const Json &bad : {Json{{"id", "c1"}}, Json{{"id", 1}, {"secret", "s"}}, Json("c1")}) {
        EXPECT_FALSE(CanvaConnection::fromJson(bad)) << bad.dump();
    }
}

// Only the id is required, and it must be a string. Every other field falls back on its own
// default when it is missing or of the wrong type.
TEST(CanvaRecords, designsReadLeniently)
{
    struct Case
    {
        Json json;
        std::optional<CanvaDesign> expected;
    };
    // In the first case the title is trimmed, and 1080.7 and 2.9 come out as 1080 and 2, so they
    // are truncated, not rounded. In the second, a width given as the text "1920" and a null page
    // count read as zero, and a missing title becomes "Sans titre". In the third, a title of
    // spaces also becomes "Sans titre", a numeric thumbnail reads as empty, and the negative
    // updatedAt is kept. The last three have no usable id and read as nothing.
    const Case cases[] = {
        {{{"id", "d1"},
          {"title", "  Menu du jour "},
          {"thumbnail", "https://img.example/d1.png"},
          {"width", 1920},
          {"height", 1080.7},
          {"pages", 2.9},
          {"updatedAt", 1700000000}},
         CanvaDesign{u"d1"_s, u"Menu du jour"_s, u"https://img.example/d1.png"_s, 1920, 1080, 2,
                     1700000000}},
        {{{"id", "d2"}, {"width", "1920"}, {"pages", nullptr}},
         CanvaDesign{u"d2"_s, u"Sans titre"_s}},
        {{{"id", "d3"}, {"title", "   "}, {"thumbnail", 5}, {"updatedAt", -3}},
         CanvaDesign{u"d3"_s, u"Sans titre"_s, u""_s, 0, 0, 0, -3}},
        {{{"id", 7}, {"title", "x"}}, std::nullopt},
        {{{"title", "sans identifiant"}}, std::nullopt},
        {Json("d4"), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CanvaDesign::fromJson(c.json), c.expected) << c.json.dump();
    }
}

TEST(CanvaLimits, giveUpAfterTenSecondsAndThirtyToReceive)
{
    const CanvaApi api(u"https://relais.vitrel.example"_s);
    EXPECT_EQ(api.limits().connect, std::chrono::seconds(10));
    EXPECT_EQ(api.limits().send, std::chrono::seconds(10));
    EXPECT_EQ(api.limits().receive, std::chrono::seconds(30));
}

TEST(CanvaRecords, goneAndMessages)
{
    // The base has a path, yet the expected texts name only its host, so message takes the host
    // out of the URL rather than repeating the base as given.
    const QString base = u"https://relais.vitrel.example/api"_s;
    struct Case
    {
        int status;
        Json body;
        bool gone;
        const char *text;
    };
    // The text follows the error code: a 400 with "revoked" gets the unlinked text, but it counts
    // as gone only under 403. An unknown code such as "forbidden", even under 403, gets the
    // generic text with the status, as does an empty body. Status 0 means no answer came at all.
    const Case cases[] = {
        {0, Json::object(), false,
         "Pas de connexion Internet (ou site relais.vitrel.example "
         "injoignable)."},
        {503,
         {{"error", "not_configured"}},
         false,
         "Le module Canva n’est pas encore activé sur relais.vitrel.example (clé de "
         "l’intégration à coller dans les réglages de l’extension)."},
        {429, {{"error", "too_many_attempts"}}, false, "Trop d’essais : réessayez dans une heure."},
        {403,
         {{"error", "revoked"}},
         true,
         "Le compte Canva n’est plus relié : connectez-le de nouveau."},
        {403,
         {{"error", "not_connected"}},
         true,
         "Le compte Canva n’est plus relié : connectez-le de nouveau."},
        {403,
         {{"error", "unknown_connection"}},
         true,
         "Le compte Canva n’est plus relié : connectez-le de nouveau."},
        {400,
         {{"error", "revoked"}},
         false,
         "Le compte Canva n’est plus relié : connectez-le de nouveau."},
        {502,
         {{"error", "canva_unavailable"}},
         false,
         "Canva ne répond pas pour l’instant : réessayez dans quelques minutes."},
        {413, Json::object(), false, "Erreur du site (413)."},
        {403, {{"error", "forbidden"}}, false, "Erreur du site (403)."},
    };
    for (const Case &c : cases) {
        const MakerAnswer answer = result(c.status, c.body);
        EXPECT_EQ(CanvaApi::isGone(answer), c.gone) << c.body.dump();
        EXPECT_EQ(CanvaApi::message(answer, base), QString::fromUtf8(c.text)) << c.body.dump();
    }
    // On a 200 the "state" field decides instead: these four end the link, while "connected" and
    // "waiting" do not.
    for (const char *state : {"revoked", "denied", "error", "expired"}) {
        EXPECT_TRUE(CanvaApi::isGone(result(200, {{"state", state}}))) << state;
    }
    EXPECT_FALSE(CanvaApi::isGone(result(200, {{"state", "connected"}})));
    EXPECT_FALSE(CanvaApi::isGone(result(200, {{"state", "waiting"}})));
}

// gtest builds a new fixture for each test, so each test gets a new fake service, a client aimed
// at it and a ConnectionStore over in-memory preferences and fake secrets.
class CanvaCalls : public ::testing::Test
{
  protected:
    FakeMakerService service;
    CanvaApi api{service.options()};
    MemoryPreferences preferences;
    FakeSecretStore secrets;
    ConnectionStore store{preferences, secrets};
    const CanvaConnection account{u"c1"_s, u"s1"_s, u"Mairie"_s};
    // The body every account call must post: the connection id and its secret, without the
    // account's name.
    const Json link = {{"connection", "c1"}, {"secret", "s1"}};
};

TEST_F(CanvaCalls, eachCallPostsItsPathAndBody)
{
    const auto with = [this](std::initializer_list<std::pair<const char *, const char *>> extra) {
        Json body = link;
        for (const auto &[key, value] : extra)
            body[key] = value;
        return body;
    };
    struct Case
    {
        const char *path;
        std::function<QCoro::Task<MakerAnswer>()> call;
        Json body;
    };
    // start takes no account and posts an empty object. The query is trimmed and left out when
    // blank, so "   " adds nothing and "  menu  " is sent as "menu". The continuation " p2 " is
    // sent with its spaces.
    const Case cases[] = {
        {"/canva/start", [&] { return api.start(); }, Json::object()},
        {"/canva/status", [&] { return api.status(account); }, link},
        {"/canva/disconnect", [&] { return api.disconnect(account); }, link},
        {"/canva/designs", [&] { return api.designs(account, u""_s, u"   "_s); }, link},
        {"/canva/designs", [&] { return api.designs(account, u""_s, u"  menu  "_s); },
         with({{"query", "menu"}})},
        {"/canva/designs", [&] { return api.designs(account, u" p2 "_s, u""_s); },
         with({{"continuation", " p2 "}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.dump());
        // The unusual status 202, checked below, shows that each call returns the service's own
        // status and not just success or failure.
        service.reply(QLatin1String(c.path), WebReply::json({{"seen", c.path}}, 202));
        const MakerAnswer answer = awaitTask(c.call());
        EXPECT_EQ(answer.status, 202);
        EXPECT_EQ(service.lastPath(), QLatin1String(c.path));
        EXPECT_EQ(service.lastJson(), c.body);
    }
}

TEST_F(CanvaCalls, pagesReadTheirDesignsAndARevokedAnswerForgetsTheAccount)
{
    awaitTask(CanvaApi::save(store, account));
    // Of the three items, the string "x" is not a design and is skipped, so the page holds d1 and
    // d2 in that order.
    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({{{"id", "d1"}}, "x", {{"id", "d2"}}})},
                                  {"continuation", "next"}}));
    const CanvaDesignPage page = awaitTask(api.designPage(store, account, u""_s, u""_s));
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.designs.size(), 2);
    EXPECT_EQ(page.designs[1].id, u"d2"_s);
    EXPECT_EQ(page.continuation, u"next"_s);

    // When "items" is not an array the page has no designs, and with no "continuation" field the
    // continuation reads as empty.
    service.reply("/canva/designs", WebReply::json({{"items", "none"}}));
    const CanvaDesignPage last = awaitTask(api.designPage(store, account, u"next"_s, u""_s));
    EXPECT_TRUE(last.designs.isEmpty());
    EXPECT_TRUE(last.continuation.isEmpty());

    // Other failures keep the account; one that says it is no longer linked does not.
    service.reply("/canva/designs", WebReply::json({{"error", "canva_unavailable"}}, 502));
    awaitTask(api.designPage(store, account, u""_s, u""_s));
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), account);
    // A 403 saying "revoked" counts as gone, so designPage itself erases the saved account.
    service.reply("/canva/designs", WebReply::json({{"error", "revoked"}}, 403));
    awaitTask(api.designPage(store, account, u""_s, u""_s));
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), std::nullopt);
}

// A page over the client's size limit is a failure that says so, never an empty list; a failed
// answer as long keeps its status.
TEST_F(CanvaCalls, anAnswerOverTheSizeLimitIsAFailure)
{
    awaitTask(CanvaApi::save(store, account));
    // The padding alone is maxAnswerBytes long, so the whole body is longer than the limit by the
    // length of the JSON around the padding.
    const QByteArray padding(int(service.options().maxAnswerBytes), ' ');
    // The body would parse and its one item is a valid design, so the failure can come only from
    // the size.
    const auto over = [&](int status) {
        return WebReply::raw(R"({"items":[{"id":"d1"}],"x":")" + padding + R"("})", status,
                             "application/json");
    };
    service.reply("/canva/designs", over(200));
    const CanvaDesignPage cut = awaitTask(api.designPage(store, account, u""_s, u""_s));
    EXPECT_FALSE(cut.ok());
    EXPECT_TRUE(cut.designs.isEmpty());
    EXPECT_EQ(CanvaApi::message(cut.result, api.baseUrl()),
              u"Réponse trop volumineuse du site 127.0.0.1 : elle a été coupée. Réessayez plus "
              u"tard."_s);
    // A cut answer is not a revoked one, so the account stays saved.
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), account);

    // With status 500 the same oversized body gets the plain site error with its status, not the
    // size message.
    service.reply("/canva/designs", over(500));
    const CanvaDesignPage failed = awaitTask(api.designPage(store, account, u""_s, u""_s));
    EXPECT_EQ(CanvaApi::message(failed.result, api.baseUrl()), u"Erreur du site (500)."_s);
}

TEST_F(CanvaCalls, unlinkingWithoutAnAnswerKeepsTheAccount)
{
    awaitTask(CanvaApi::save(store, account));
    // A copy of the options aimed at a port nothing listens on, so the call gets no answer and
    // returns status 0.
    MakerServiceOptions offline = service.options();
    offline.baseUrl = u"https://127.0.0.1:%1"_s.arg(test::closedPort());
    CanvaApi unreachable(offline);
    EXPECT_EQ(awaitTask(unreachable.unlink(store, account)).status, 0);
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), account);

    service.reply("/canva/disconnect", WebReply::json({{"error", "boom"}}, 500));
    EXPECT_EQ(awaitTask(api.unlink(store, account)).status, 500);
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), account);

    // Only an answer saying the connection is unknown removes the account, and its secret entry
    // with it. The store then holds no entries, because this account was the only one saved.
    service.reply("/canva/disconnect", WebReply::json({{"error", "unknown_connection"}}, 403));
    EXPECT_EQ(awaitTask(api.unlink(store, account)).status, 403);
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), std::nullopt);
    EXPECT_TRUE(secrets.entries.isEmpty());
}

TEST_F(CanvaCalls, pendingAndSavedAreKeptApart)
{
    const CanvaConnection waiting{u"c2"_s, u"s2"_s};
    // A pending link is kept apart from the saved one, so saving it leaves saved empty.
    awaitTask(CanvaApi::savePending(store, waiting));
    EXPECT_EQ(awaitTask(CanvaApi::pending(store)), waiting);
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), std::nullopt);
    // The pending record in the preferences does not contain its secret.
    EXPECT_FALSE(preferences.getString(u"canva_pending_v1"_s)->contains(u"s2"_s));
    awaitTask(CanvaApi::savePending(store, std::nullopt));
    EXPECT_EQ(awaitTask(CanvaApi::pending(store)), std::nullopt);
}

} // namespace
} // namespace vp
