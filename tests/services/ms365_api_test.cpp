// The Microsoft 365 client: its records, the credentials text of room items, what each call
// sends, how answers read, and the store of several organisations with one secret each.
#include "models/accounts/ms365_connection.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/ms365_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::FakeMakerService;
using vp::test::FakeSecretStore;
using vp::test::MemoryPreferences;
using vp::test::WebReply;

namespace vp {
namespace {

// Each test organisation gets the secret "secret-" plus its id, so every organisation's secret
// differs and can be traced in the stores. The key, name and domains default to empty.
Ms365Connection org(const char *id, QStringList domains = {}, const char *key = "",
                    const char *name = "")
{
    return Ms365Connection{QString::fromUtf8(id), u"secret-"_s + QString::fromUtf8(id),
                           QString::fromUtf8(key), QString::fromUtf8(name), std::move(domains)};
}

// fromJson refuses a record without a secret. A non-string screenKey reads as empty, a "domains"
// array keeps only its strings with their case unchanged, and a non-array "domains" gives an empty
// list.
TEST(Ms365Records, readWriteAndStatus)
{
    const std::optional<Ms365Connection> read = Ms365Connection::fromJson(
        {{"id", "o1"},
         {"secret", "s"},
         {"screenKey", 5},
         {"name", "Mairie"},
         {"domains", Json::array({"mairie.example", 3, "Ville.Example"})}});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read,
              (Ms365Connection{
                  u"o1"_s, u"s"_s, u""_s, u"Mairie"_s, {u"mairie.example"_s, u"Ville.Example"_s}}));
    // Writing and reading back gives the same record.
    EXPECT_EQ(Ms365Connection::fromJson(read->toJson()), read);
    EXPECT_EQ(Ms365Connection::fromJson({{"id", "o1"}, {"secret", "s"}, {"domains", "x"}})->domains,
              QStringList());
    EXPECT_FALSE(Ms365Connection::fromJson({{"id", "o1"}}));

    struct Case
    {
        Json status;
        const char *key;
        const char *name;
        QStringList domains;
    };
    // Each case updates the same `read` record. screenKey is replaced by any string, even an empty
    // one. The name is trimmed and kept from before when blank or not a string. A non-empty
    // domains array replaces the list, lowercased and with non-strings dropped, while an empty
    // array or a non-array keeps the old list.
    const Case cases[] = {
        {{{"screenKey", "K9"}, {"name", "  Ville  "}, {"domains", Json::array({"NEW.Example", 2})}},
         "K9",
         "Ville",
         {u"new.example"_s}},
        {{{"screenKey", ""}, {"name", "  "}, {"domains", Json::array()}},
         "",
         "Mairie",
         {u"mairie.example"_s, u"Ville.Example"_s}},
        {{{"screenKey", 1}, {"name", 2}, {"domains", "a.example"}},
         "",
         "Mairie",
         {u"mairie.example"_s, u"Ville.Example"_s}},
    };
    for (const Case &c : cases) {
        const Ms365Connection updated = read->withStatus(c.status);
        EXPECT_EQ(updated, (Ms365Connection{u"o1"_s, u"s"_s, QString::fromUtf8(c.key),
                                            QString::fromUtf8(c.name), c.domains}))
            << c.status.dump();
    }
}

// owns takes the text after the last '@', trims it and compares it with the domains without regard
// to case. An address with no '@' or nothing after it owns nothing.
TEST(Ms365Records, ownsLabelsAndCredentials)
{
    const Ms365Connection mairie = org("o1", {u"mairie.example"_s}, "K", "Mairie");
    struct Owns
    {
        const char *address;
        bool owned;
    };
    for (const Owns &c : std::initializer_list<Owns>{{"salle@mairie.example", true},
                                                     {"a@b@ MAIRIE.Example  ", true},
                                                     {"salle@ville.example", false},
                                                     {"mairie.example", false},
                                                     {"salle@", false},
                                                     {"", false}}) {
        EXPECT_EQ(mairie.owns(QString::fromUtf8(c.address)), c.owned) << c.address;
    }

    // label joins the name and the first domain in parentheses, uses whichever one exists alone,
    // and falls back to a fixed text when both are missing.
    EXPECT_EQ(mairie.label(), u"Mairie (mairie.example)"_s);
    EXPECT_EQ(org("o", {}, "", "Mairie").label(), u"Mairie"_s);
    EXPECT_EQ(org("o", {u"a.example"_s, u"b.example"_s}).label(), u"a.example"_s);
    EXPECT_EQ(org("o").label(), u"Organisation Microsoft 365"_s);
    EXPECT_EQ(mairie.credentials(), u"ms365site:o1"_s);

    struct IdOf
    {
        std::optional<QString> credentials;
        std::optional<QString> id;
    };
    // ms365ConnectionIdOf trims the text, requires the "ms365site:" prefix and trims the rest. An
    // empty id, another prefix, a mail address or no credentials at all gives nullopt.
    const IdOf ids[] = {
        {u"ms365site:o1"_s, u"o1"_s},
        {u"  ms365site:  o1  "_s, u"o1"_s},
        {u"ms365site:"_s, std::nullopt},
        {u"ms365site:   "_s, std::nullopt},
        {u"salle@mairie.example"_s, std::nullopt},
        {u"ms365:o1"_s, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const IdOf &c : ids) {
        EXPECT_EQ(ms365ConnectionIdOf(c.credentials), c.id)
            << c.credentials.value_or(u"-"_s).toStdString();
    }
}

// Microsoft 365 reads answers differently from Meta and TikTok. A 403 is gone only for
// "unknown_connection"; "revoked" gives the generic text. A 200 state is gone only for "error" and
// "expired". "not_waiting" comes with 400 here and means the code is not ready yet.
TEST(Ms365Records, goneAndMessages)
{
    const QString base = u"https://relais.vitrel.example"_s;
    struct Case
    {
        int status;
        Json body;
        bool gone;
        const char *text;
    };
    const Case cases[] = {
        {0, Json::object(), false,
         "Pas de connexion Internet (ou site relais.vitrel.example injoignable)."},
        {503,
         {{"error", "not_configured"}},
         false,
         "Microsoft 365 n’est pas encore activé sur relais.vitrel.example : réessayez plus tard."},
        {429,
         {{"error", "too_many_attempts"}},
         false,
         "Trop de demandes : réessayez dans une heure."},
        {403,
         {{"error", "unknown_connection"}},
         true,
         "Cette connexion n’existe plus : recommencez."},
        {403, {{"error", "revoked"}}, false, "Erreur du site (403)."},
        {400,
         {{"error", "not_waiting"}},
         false,
         "Le code n’est pas encore prêt : terminez d’abord la connexion dans le navigateur."},
        {413, Json::object(), false, "Erreur du site (413)."},
    };
    for (const Case &c : cases) {
        const MakerAnswer answer(c.status, c.body);
        EXPECT_EQ(Ms365Api::isGone(answer), c.gone) << c.body.dump();
        EXPECT_EQ(Ms365Api::message(answer, base), QString::fromUtf8(c.text)) << c.body.dump();
    }
    // Only the count of remaining tries is checked, not the whole sentence.
    EXPECT_TRUE(Ms365Api::message(MakerAnswer(400, {{"error", "bad_code"}, {"left", 2}}), base)
                    .contains(u"2"_s));
    for (const char *state : {"error", "expired"}) {
        EXPECT_TRUE(Ms365Api::isGone(MakerAnswer(200, {{"state", state}}))) << state;
    }
    for (const char *state : {"revoked", "denied", "not_admin", "confirm", "connected"}) {
        EXPECT_FALSE(Ms365Api::isGone(MakerAnswer(200, {{"state", state}}))) << state;
    }
}

// Four calls: start posts an empty object, and the others post the id and the secret, with the
// code added for confirm.
TEST(Ms365Calls, eachCallPostsItsPathAndBody)
{
    FakeMakerService service;
    Ms365Api api(service.options());
    const Ms365Connection o1 = org("o1");
    const Json link = {{"connection", "o1"}, {"secret", "secret-o1"}};
    Json withCode = link;
    withCode["code"] = "123456";
    struct Case
    {
        const char *path;
        std::function<QCoro::Task<MakerAnswer>()> call;
        Json body;
    };
    const Case cases[] = {
        {"/ms365/start", [&] { return api.start(); }, Json::object()},
        {"/ms365/status", [&] { return api.status(o1); }, link},
        {"/ms365/confirm", [&] { return api.confirm(o1, u"123456"_s); }, withCode},
        {"/ms365/disconnect", [&] { return api.disconnect(o1); }, link},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        service.reply(QLatin1String(c.path), WebReply::json({{"seen", c.path}}, 202));
        EXPECT_EQ(awaitTask(c.call()).status, 202);
        EXPECT_EQ(service.lastPath(), QLatin1String(c.path));
        EXPECT_EQ(service.lastJson(), c.body);
    }
}

// The limits come from the base address alone: 15 seconds each to connect and to send, and 30
// seconds to receive.
TEST(Ms365Calls, giveUpAfterFifteenSecondsAndThirtyToReceive)
{
    const Ms365Api api(u"https://relais.vitrel.example"_s);
    EXPECT_EQ(api.limits().connect, std::chrono::seconds(15));
    EXPECT_EQ(api.limits().send, std::chrono::seconds(15));
    EXPECT_EQ(api.limits().receive, std::chrono::seconds(30));
}

// The fixture stores connections in memory: preferences hold the list and the fake secret store
// holds the secrets. The helpers wait for each task to finish. store is declared last because it
// takes references to the two members above, which must be constructed first.
class Ms365Store : public ::testing::Test
{
  protected:
    QList<Ms365Connection> saved() { return awaitTask(Ms365Api::saved(store)); }
    void keep(const Ms365Connection &connection) { awaitTask(Ms365Api::keep(store, connection)); }

    MemoryPreferences preferences;
    FakeSecretStore secrets;
    ConnectionStore store{preferences, secrets};
};

TEST_F(Ms365Store, keepReplacesAndMovesToTheEnd)
{
    // Keeping an id that is already stored replaces that entry and moves it to the end: o1 kept
    // again comes after o2 and o3.
    keep(org("o1"));
    keep(org("o2"));
    keep(org("o3"));
    keep(org("o1", {u"mairie.example"_s}, "K1"));
    EXPECT_EQ(saved(), (QList{org("o2"), org("o3"), org("o1", {u"mairie.example"_s}, "K1")}));
    // Secrets stay out of the preferences, one protected entry per organisation.
    EXPECT_FALSE(preferences.getString(u"ms365_connections_v1"_s)->contains(u"secret-"_s));
    EXPECT_EQ(secrets.entries.size(), 3);

    // remove drops both the list entry and its secret, leaving two entries.
    awaitTask(Ms365Api::remove(store, u"o2"_s));
    EXPECT_EQ(saved(), (QList{org("o3"), org("o1", {u"mairie.example"_s}, "K1")}));
    EXPECT_EQ(secrets.entries.size(), 2);

    // An entry whose secret is gone, or that does not read, is left out.
    secrets.entries.remove(ConnectionStore::entryName(u"ms365_connections_v1"_s, u"o3"_s));
    // o3 is still in the list but is left out of saved() once its secret entry is removed.
    EXPECT_EQ(saved(), (QList{org("o1", {u"mairie.example"_s}, "K1")}));
    // A single object instead of an array reads as no connections at all.
    preferences.setString(u"ms365_connections_v1"_s, u"{\"id\":\"o1\"}"_s);
    EXPECT_TRUE(saved().isEmpty());
}

TEST_F(Ms365Store, changesMadeSideBySideAreAllKept)
{
    keep(org("o1"));
    keep(org("o2"));
    keep(org("o3"));
    // Three refreshes at once: each store change waits on the protected store before writing.
    auto all = [&]() -> QCoro::Task<> {
        auto a = Ms365Api::keep(store, org("o1", {}, "K1"));
        auto b = Ms365Api::remove(store, u"o2"_s);
        auto c = Ms365Api::keep(store, org("o3", {}, "K3"));
        co_await a;
        co_await b;
        co_await c;
    };
    awaitTask(all());
    // All three changes take effect: o1 and o3 get their keys and o2 is gone, so no write
    // overwrote another.
    EXPECT_EQ(saved(), (QList{org("o1", {}, "K1"), org("o3", {}, "K3")}));
}

// Older versions wrote each organisation's secret into the list: any write of the list moves them
// all to the protected store, not only the one of the organisation written.
TEST_F(Ms365Store, secretsLeftInTheListMoveOutAtTheNextWrite)
{
    const QString key = QLatin1String(Ms365Api::savedKey);
    // The list is written in the form that still holds each secret inline, with "clear-" secrets
    // that differ from those of org().
    Json old = Json::array();
    for (const char *id : {"o1", "o2", "o9"}) {
        old.push_back({{"id", id}, {"secret", std::string("clear-") + id}, {"name", id}});
    }
    // Expected form of an organisation read back with its inline secret.
    const auto clear = [](const char *id) {
        return Ms365Connection{
            QString::fromUtf8(id), u"clear-"_s + QString::fromUtf8(id), {}, QString::fromUtf8(id)};
    };
    struct Case
    {
        const char *name;
        std::function<QCoro::Task<>()> write;
        QList<Ms365Connection> expected;
    };
    // Keeping o9 adds it at the end, and removing it leaves o1 and o2. In both cases the secrets
    // of o1 and o2 move to the protected store although neither was written.
    const Case cases[] = {
        {"keep",
         [&] { return Ms365Api::keep(store, org("o9", {}, "K9")); },
         {clear("o1"), clear("o2"), org("o9", {}, "K9")}},
        {"remove", [&] { return Ms365Api::remove(store, u"o9"_s); }, {clear("o1"), clear("o2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from an empty secret store and the inline list, so the two cases
        // do not depend on each other.
        secrets.entries.clear();
        preferences.setString(key, QString::fromStdString(old.dump()));
        awaitTask(c.write());
        EXPECT_FALSE(preferences.getString(key)->contains(u"secret"_s))
            << preferences.getString(key)->toStdString();
        for (const char *id : {"o1", "o2"}) {
            EXPECT_EQ(secrets.entries.value(ConnectionStore::entryName(key, QString::fromUtf8(id))),
                      u"clear-"_s + QString::fromUtf8(id));
        }
        EXPECT_EQ(saved(), c.expected);
    }

    // A protected store that cannot be used leaves them where they are, still readable.
    secrets.entries.clear();
    preferences.setString(key, QString::fromStdString(old.dump()));
    secrets.failure = u"Trousseau verrouillé"_s;
    awaitTask(Ms365Api::remove(store, u"o9"_s));
    // The removal of o9 still takes effect; only the moving of the secrets is left undone.
    EXPECT_EQ(saved(), (QList{clear("o1"), clear("o2")}));
}

// savePending writes the time with milliseconds and no offset, and keeps the secret out of the
// preference. pending reads the record back only when every field reads.
TEST_F(Ms365Store, pendingRecordReadsOnlyWhenWhole)
{
    const QDateTime started(QDate(2026, 3, 2), QTime(9, 15, 30, 250));
    awaitTask(Ms365Api::savePending(
        store, Ms365Pending{org("p1"), u"https://login.example/x"_s, started}));
    const QString stored = *preferences.getString(u"ms365_pending_v1"_s);
    EXPECT_TRUE(stored.contains(u"\"started\":\"2026-03-02T09:15:30.250\""_s))
        << stored.toStdString();
    EXPECT_FALSE(stored.contains(u"secret-p1"_s));
    const std::optional<Ms365Pending> pending = awaitTask(Ms365Api::pending(store));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->connection, org("p1"));
    EXPECT_EQ(pending->link, u"https://login.example/x"_s);
    EXPECT_EQ(pending->started, started);

    const Json connection = {{"id", "p1"}};
    // Each bad record is wrong in one place: a time that does not parse, a non-string link, a
    // connection that is not an object, or an array instead of an object.
    for (const Json &bad :
         {Json{{"connection", connection}, {"link", "l"}, {"started", "hier"}},
          Json{{"connection", connection}, {"link", 3}, {"started", "2026-03-02T09:15:30.250"}},
          Json{{"connection", "p1"}, {"link", "l"}, {"started", "2026-03-02T09:15:30.250"}},
          Json::array()}) {
        preferences.setString(u"ms365_pending_v1"_s, QString::fromStdString(bad.dump()));
        EXPECT_EQ(awaitTask(Ms365Api::pending(store)), std::nullopt) << bad.dump();
    }

    // Saving nullopt removes the preference key rather than writing an empty value.
    awaitTask(Ms365Api::savePending(store, std::nullopt));
    EXPECT_EQ(preferences.getString(u"ms365_pending_v1"_s), std::nullopt);
}

} // namespace
} // namespace vp
