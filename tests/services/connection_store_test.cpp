// The links to outside accounts: records in the preferences, their secrets in the protected
// store only.
#include "platform/sqlite_preferences.h"
#include "services/accounts/canva_api.h"
#include "services/accounts/connection_store.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/ms365_api.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/memory_preferences.h"
#include "support/numbered.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::FakeSecretStore;
using vp::test::MemoryPreferences;

namespace vp {
namespace {

// The preferences key of the Meta record; together with an id it also names that record's secret
// entry.
const QString kKey = QString::fromLatin1(MetaApi::savedKey);

// Wraps saved in a task with no result, which is the form failsWithItsText takes.
QCoro::Task<> readSaved(ConnectionStore &store)
{
    co_await MetaApi::saved(store);
}

// Each test starts with empty in-memory preferences and a fake secret store whose entries can be
// read and whose failures can be set.
class ConnectionStoreTest : public ::testing::Test
{
  protected:
    MemoryPreferences preferences;
    FakeSecretStore secrets;
    ConnectionStore store{preferences, secrets};

    const MetaConnection linked{u"c1"_s, u"s3cr3t-c1"_s,
                                MetaPage{u"p1"_s, u"Mairie"_s, u"mairie"_s, true}};
};

TEST_F(ConnectionStoreTest, recordsRoundTripWithTheirSecretsApart)
{
    awaitTask(MetaApi::save(store, linked));
    const TikTokConnection account{u"t1"_s, u"s3cr3t-t1"_s, u"Mairie"_s, true, false};
    // A TikTok link under way is kept alongside, so the test can show that removing the Meta
    // record later leaves the TikTok entry alone.
    awaitTask(TikTokApi::savePending(store, account));

    EXPECT_EQ(awaitTask(MetaApi::saved(store)), linked);
    EXPECT_EQ(awaitTask(TikTokApi::pending(store)), account);
    EXPECT_EQ(awaitTask(MetaApi::pending(store)), std::nullopt);
    // The preferences value keeps the page's name but never the secret. The secret lives only
    // under the entry named from the key and the id.
    EXPECT_FALSE(preferences.getString(kKey)->contains(u"s3cr3t"_s));
    EXPECT_TRUE(preferences.getString(kKey)->contains(u"Mairie"_s));
    EXPECT_EQ(secrets.entries.value(ConnectionStore::entryName(kKey, u"c1"_s)), u"s3cr3t-c1"_s);

    // A new link replaces the old one and its entry.
    const MetaConnection relinked{u"c2"_s, u"s3cr3t-c2"_s, std::nullopt};
    // Saving a link with another id removes the entry of the link it replaces.
    awaitTask(MetaApi::save(store, relinked));
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), relinked);
    EXPECT_FALSE(secrets.entries.contains(ConnectionStore::entryName(kKey, u"c1"_s)));

    // None removes the record and its entry.
    awaitTask(MetaApi::save(store, std::nullopt));
    // Saving none removes the key itself, not just its content, and also removes the Meta entry.
    EXPECT_EQ(preferences.getString(kKey), std::nullopt);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), std::nullopt);
    EXPECT_EQ(secrets.entries.size(), 1); // the pending TikTok link
}

TEST_F(ConnectionStoreTest, unreadableOrSecretlessRecordsReadAsNone)
{
    // Empty text, text that is not JSON, an array, a record with no id or a numeric id, and an id
    // with no entry in the secret store all read as none.
    for (const char *stored :
         {"", "pas du JSON", "[]", R"({"secret":"s"})", R"({"id":7})", R"({"id":"c9"})"}) {
        preferences.setString(kKey, QString::fromUtf8(stored));
        EXPECT_EQ(awaitTask(MetaApi::saved(store)), std::nullopt) << stored;
    }
    // A secret found in the protected store but a record that is not a connection.
    preferences.setString(kKey, uR"({"id":"c9"})"_s);
    // With the entry present the same record reads, and the missing page becomes none.
    secrets.entries.insert(ConnectionStore::entryName(kKey, u"c9"_s), u"s"_s);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), (MetaConnection{u"c9"_s, u"s"_s, std::nullopt}));
}

// Older versions kept the secret in the preferences value: it moves at the first read.
TEST_F(ConnectionStoreTest, aSecretInTheClearMovesAtFirstRead)
{
    // The legacy record has its secret inline and a page with only an id.
    const QString legacy = uR"({"id":"c1","secret":"old-secret","page":{"id":"p1"}})"_s;
    preferences.setString(kKey, legacy);
    // While the secret store fails, the secret cannot move: the read still returns the inline
    // secret, and the preferences value is left untouched.
    secrets.failure = u"Trousseau verrouillé."_s;
    // The store cannot take it yet: the record reads, and stays as it was.
    EXPECT_EQ(awaitTask(MetaApi::saved(store))->secret, u"old-secret"_s);
    EXPECT_EQ(preferences.getString(kKey), legacy);

    secrets.failure.reset();
    const std::optional<MetaConnection> read = awaitTask(MetaApi::saved(store));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->secret, u"old-secret"_s);
    // A page stored with no name reads with the name "Page Facebook".
    EXPECT_EQ(read->page->name, u"Page Facebook"_s);
    // Once the store works, the read moves the secret into its entry and rewrites the value
    // without it. A second read then gives the same record from the new form.
    EXPECT_FALSE(preferences.getString(kKey)->contains(u"old-secret"_s));
    EXPECT_EQ(secrets.entries.value(ConnectionStore::entryName(kKey, u"c1"_s)), u"old-secret"_s);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), read);
}

TEST_F(ConnectionStoreTest, anUnusableSecretStoreFailsAndKeepsTheRecord)
{
    // After a successful save the store is made to fail. Every read or write must then throw and
    // leave the preferences value as it was.
    awaitTask(MetaApi::save(store, linked));
    const std::optional<QString> before = preferences.getString(kKey);
    secrets.failure = u"Le trousseau des mots de passe est verrouillé."_s;

    // Passes only if the task throws a UserError whose text ends with the store's own failure
    // text; a task that finishes without throwing counts as a test failure.
    const auto failsWithItsText = [&](QCoro::Task<> task) {
        try {
            awaitTask(std::move(task));
            ADD_FAILURE() << "no failure";
        } catch (const UserError &error) {
            EXPECT_TRUE(error.message().endsWith(*secrets.failure))
                << error.message().toStdString();
        }
    };
    failsWithItsText(readSaved(store));
    failsWithItsText(MetaApi::save(store, MetaConnection{u"c2"_s, u"s2"_s, std::nullopt}));
    failsWithItsText(MetaApi::save(store, std::nullopt));
    EXPECT_EQ(preferences.getString(kKey), before);

    secrets.failure.reset();
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), linked);
}

// A record that goes or is replaced stays, and the user reads why, as long as the protected store
// cannot remove its entry: an entry never outlives the record that names it. Once the store
// works again, the same change leaves nothing behind.
TEST_F(ConnectionStoreTest, aRecordStaysUntilItsSecretIsGone)
{
    const QString cause = u"Le trousseau des mots de passe est verrouillé."_s;
    // A failed change has the message kept + tail + cause: for example "L’organisation reste
    // reliée sur cet ordinateur", then this tail, then the store's text.
    const QString tail = u" : sa clé n’a pas pu être effacée du trousseau des mots de passe. "_s;
    const QDateTime started(QDate(2026, 3, 2), QTime(9, 15));
    const Ms365Connection organisation{u"o1"_s, u"s-o1"_s, u"K1"_s, u"Mairie"_s, {}};
    const Ms365Pending waiting{Ms365Connection{u"p1"_s, u"s-p1"_s}, u"https://l.example"_s,
                               started};
    const Ms365Pending other{Ms365Connection{u"p2"_s, u"s-p2"_s}, u"https://l.example"_s, started};
    struct Case
    {
        const char *name;
        // keep stores the record to start from; change then removes or replaces it.
        std::function<QCoro::Task<>()> keep;
        std::function<QCoro::Task<>()> change;
        // What reads back, as JSON, before and after the change.
        std::function<QCoro::Task<std::string>()> read;
        QString kept;
        // Entries left once the store works again and the change is made.
        QStringList entries;
    };
    const auto pendingText = [&]() -> QCoro::Task<std::string> {
        const std::optional<Ms365Pending> read = co_await Ms365Api::pending(store);
        // Only the connection is compared; the pending record's link and start time are left out.
        co_return read ? read->connection.toJson().dump() : "none";
    };
    const QString ms365 = QLatin1String(Ms365Api::savedKey);
    const QString pendingKey = QLatin1String(Ms365Api::pendingKey);
    // In the expected entries, a removal leaves none and a replacement leaves only the new
    // record's entry.
    const Case cases[] = {
        {"account removed",
         [&] { return MetaApi::save(store, linked); },
         [&] { return MetaApi::save(store, std::nullopt); },
         [&]() -> QCoro::Task<std::string> {
             const std::optional<MetaConnection> read = co_await MetaApi::saved(store);
             co_return read ? read->toJson().dump() : "none";
         },
         u"Le compte relié reste enregistré sur cet ordinateur"_s,
         {}},
        {"account replaced",
         [&] { return MetaApi::save(store, linked); },
         [&] {
             return MetaApi::save(store, MetaConnection{u"c2"_s, u"s2"_s, std::nullopt});
         },
         [&]() -> QCoro::Task<std::string> {
             const std::optional<MetaConnection> read = co_await MetaApi::saved(store);
             co_return read ? read->toJson().dump() : "none";
         },
         u"Le compte relié reste enregistré sur cet ordinateur"_s,
         {ConnectionStore::entryName(kKey, u"c2"_s)}},
        {"organisation removed",
         [&] { return Ms365Api::keep(store, organisation); },
         [&] { return Ms365Api::remove(store, u"o1"_s); },
         [&]() -> QCoro::Task<std::string> {
             const QList<Ms365Connection> read = co_await Ms365Api::saved(store);
             co_return read.isEmpty() ? "none" : read.first().toJson().dump();
         },
         u"L’organisation reste reliée sur cet ordinateur"_s,
         {}},
        {"link under way given up",
         [&] { return Ms365Api::savePending(store, waiting); },
         [&] { return Ms365Api::savePending(store, std::nullopt); },
         pendingText,
         u"La connexion en cours reste enregistrée sur cet ordinateur"_s,
         {}},
        {"link under way replaced",
         [&] { return Ms365Api::savePending(store, waiting); },
         [&] { return Ms365Api::savePending(store, other); },
         pendingText,
         u"La connexion en cours reste enregistrée sur cet ordinateur"_s,
         {ConnectionStore::entryName(pendingKey, u"p2"_s)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every key and entry is cleared, so each case starts from nothing, whatever the case
        // before it left.
        for (const QString &key : {kKey, ms365, pendingKey})
            preferences.remove(key);
        secrets.entries.clear();
        awaitTask(c.keep());
        const std::string before = awaitTask(c.read());
        ASSERT_NE(before, "none");

        // Only removals fail here, so the change throws with the composed text and the record
        // still reads exactly as before.
        secrets.removalFailure = cause;
        try {
            awaitTask(c.change());
            ADD_FAILURE() << "no failure";
        } catch (const UserError &error) {
            EXPECT_EQ(error.message(), c.kept + tail + cause);
        }
        EXPECT_EQ(awaitTask(c.read()), before);

        secrets.removalFailure.reset();
        // Made again once removals work, the same change leaves exactly the listed entries.
        awaitTask(c.change());
        EXPECT_EQ(secrets.entries.keys(), c.entries);
    }
}

// Writes of one key never overlap: started all at once, each ends whole and the last one stays,
// paired with its own secret; writes of other keys lose nothing either.
TEST_F(ConnectionStoreTest, writesStartedTogetherLoseNone)
{
    // All forty tasks are created before any is awaited: twenty saves of the Meta key interleaved
    // with twenty writes of other keys.
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 20; ++i) {
        const QString id = u"c%1"_s.arg(i);
        writes.push_back(MetaApi::save(store, MetaConnection{id, u"secret-"_s + id, std::nullopt}));
        writes.push_back(
            store.write(u"other_%1"_s.arg(i),
                        Json{{"id", id.toStdString()}, {"secret", test::numbered("x", i)}}));
    }
    for (QCoro::Task<> &write : writes) {
        awaitTask(std::move(write));
    }
    // The save created last, c19, is the one that stays, paired with its own secret.
    EXPECT_EQ(awaitTask(MetaApi::saved(store)),
              (MetaConnection{u"c19"_s, u"secret-c19"_s, std::nullopt}));
    for (int i = 0; i < 20; ++i) {
        const std::optional<Json> other = awaitTask(store.read(u"other_%1"_s.arg(i)));
        ASSERT_TRUE(other) << i;
        // Read back through the store, each other key still holds the secret written for it.
        EXPECT_EQ((*other)["secret"], test::numbered("x", i));
    }
    // One entry per stored record: the replaced links left none behind.
    EXPECT_EQ(secrets.entries.size(), 21);
}

// The preferences database on disk never holds a secret.
TEST(ConnectionStoreFile, theSecretIsNotInTheDatabase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakeSecretStore secrets;
    {
        // The preferences and the store end with this block, before the folder's files are
        // scanned.
        SqlitePreferences preferences(folder.filePath(u"prefs.sqlite"_s));
        ConnectionStore store(preferences, secrets);
        awaitTask(MetaApi::save(store, MetaConnection{u"c1"_s, u"s3cr3t-in-db"_s, std::nullopt}));
        awaitTask(TikTokApi::save(store, TikTokConnection{u"t1"_s, u"s3cr3t-in-db"_s}));
        EXPECT_EQ(awaitTask(MetaApi::saved(store))->secret, u"s3cr3t-in-db"_s);
    }
    int files = 0;
    // Every file in the folder is scanned, so anything written beside the database file is checked
    // too.
    for (QDirIterator it(folder.path(), QDir::Files); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("s3cr3t-in-db")) << file.fileName().toStdString();
        // Counting the files that hold "c1" shows that the scan reached the record, so a passing
        // check cannot come from an empty folder.
        files += bytes.contains("c1") ? 1 : 0;
    }
    EXPECT_GE(files, 1);
}

// What the program stores today keeps reading, whichever account it links, and a record read and
// written back is the same bytes.
TEST_F(ConnectionStoreTest, recordsOfTodaysFormatStillReadAndWriteBackTheSame)
{
    // Each case reads its record as JSON with the secrets put back, and writes it back.
    using Dump = std::function<QCoro::Task<std::string>()>;
    using WriteBack = std::function<QCoro::Task<>()>;
    // The values read are kept outside the cases, so each writeBack saves what its own readBack
    // just read; readBack must therefore run first.
    std::optional<MetaConnection> meta;
    std::optional<TikTokConnection> tiktok;
    std::optional<CanvaConnection> canva;
    QList<Ms365Connection> organisations;
    std::optional<Ms365Pending> pending;
    struct Case
    {
        const char *key;
        const char *stored;
        QList<QPair<const char *, const char *>> secrets; // by record
        Dump readBack;
        WriteBack writeBack;
        const char *expected;
    };
    const auto dumped = [](const std::optional<Json> &json) {
        return json ? json->dump() : std::string("none");
    };
    // The stored records hold no secret. Each expected text is the record as the program sees it,
    // with the secret from its entry placed right after the id.
    const Case cases[] = {
        {"meta_connection_v1",
         R"({"id":"c1","page":{"id":"p1","name":"Mairie","instagram":"mairie","hasInstagram":true}})",
         {{"c1", "s-c1"}},
         [&]() -> QCoro::Task<std::string> {
             meta = co_await MetaApi::saved(store);
             co_return dumped(meta ? std::optional(meta->toJson()) : std::nullopt);
         },
         [&] { return MetaApi::save(store, meta); },
         R"({"id":"c1","secret":"s-c1","page":{"id":"p1","name":"Mairie","instagram":"mairie","hasInstagram":true}})"},
        {"tiktok_connection_v1",
         R"({"id":"t1","name":"Mairie","canList":true,"canUpload":false})",
         {{"t1", "s-t1"}},
         [&]() -> QCoro::Task<std::string> {
             tiktok = co_await TikTokApi::saved(store);
             co_return dumped(tiktok ? std::optional(tiktok->toJson()) : std::nullopt);
         },
         [&] { return TikTokApi::save(store, tiktok); },
         R"({"id":"t1","secret":"s-t1","name":"Mairie","canList":true,"canUpload":false})"},
        {"canva_connection_v1",
         R"({"id":"v1","name":"Studio"})",
         {{"v1", "s-v1"}},
         [&]() -> QCoro::Task<std::string> {
             canva = co_await CanvaApi::saved(store);
             co_return dumped(canva ? std::optional(canva->toJson()) : std::nullopt);
         },
         [&] { return CanvaApi::save(store, canva); },
         R"({"id":"v1","secret":"s-v1","name":"Studio"})"},
        {"ms365_connections_v1",
         R"([{"id":"o1","screenKey":"K1","name":"Mairie","domains":["mairie.example"]},{"id":"o2","screenKey":"","name":"","domains":[]}])",
         {{"o1", "s-o1"}, {"o2", "s-o2"}},
         [&]() -> QCoro::Task<std::string> {
             organisations = co_await Ms365Api::saved(store);
             Json list = Json::array();
             for (const Ms365Connection &organisation : organisations)
                 list.push_back(organisation.toJson());
             co_return list.dump();
         },
         [&]() -> QCoro::Task<> {
             for (const Ms365Connection &organisation : organisations)
                 co_await Ms365Api::keep(store, organisation);
         },
         R"([{"id":"o1","secret":"s-o1","screenKey":"K1","name":"Mairie","domains":["mairie.example"]},{"id":"o2","secret":"s-o2","screenKey":"","name":"","domains":[]}])"},
        {"ms365_pending_v1",
         R"({"connection":{"id":"p1","screenKey":"","name":"","domains":[]},"link":"https://login.example/c","started":"2026-03-02T09:15:30.250"})",
         {{"p1", "s-p1"}},
         [&]() -> QCoro::Task<std::string> {
             // The start time is formatted back with milliseconds, so the expected text shows that
             // the fraction read from the record survives.
             pending = co_await Ms365Api::pending(store);
             if (!pending) co_return std::string("none");
             co_return pending->connection.toJson().dump() + " " + pending->link.toStdString() +
                 " " + pending->started.toString(Qt::ISODateWithMs).toStdString();
         },
         [&] { return Ms365Api::savePending(store, pending); },
         R"({"id":"p1","secret":"s-p1","screenKey":"","name":"","domains":[]} https://login.example/c 2026-03-02T09:15:30.250)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        const QString stored = QString::fromUtf8(c.stored);
        preferences.setString(key, stored);
        // Each secret goes straight into the fake store under the entry name built from the key
        // and the record's id.
        for (const auto &[id, secret] : c.secrets) {
            secrets.entries.insert(ConnectionStore::entryName(key, QString::fromLatin1(id)),
                                   QString::fromLatin1(secret));
        }
        EXPECT_EQ(awaitTask(c.readBack()), c.expected);
        awaitTask(c.writeBack());
        // The whole string is compared, so field order, spacing and empty fields must all survive
        // a read and a write.
        EXPECT_EQ(preferences.getString(key), stored);
    }
}

} // namespace
} // namespace vp
