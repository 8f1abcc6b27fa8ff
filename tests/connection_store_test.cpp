// The links to outside accounts: records in the preferences, their secrets in the protected
// store only.
#include "platform/sqlite_preferences.h"
#include "services/connection_store.h"
#include "services/meta_api.h"
#include "services/tiktok_api.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/memory_preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::FakeSecretStore;
using vp::test::MemoryPreferences;

namespace vp {
namespace {

const QString kKey = QString::fromLatin1(MetaApi::savedKey);

QCoro::Task<> readSaved(ConnectionStore &store)
{
    co_await MetaApi::saved(store);
}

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
    awaitTask(TikTokApi::savePending(store, account));

    EXPECT_EQ(awaitTask(MetaApi::saved(store)), linked);
    EXPECT_EQ(awaitTask(TikTokApi::pending(store)), account);
    EXPECT_EQ(awaitTask(MetaApi::pending(store)), std::nullopt);
    EXPECT_FALSE(preferences.getString(kKey)->contains(u"s3cr3t"_s));
    EXPECT_TRUE(preferences.getString(kKey)->contains(u"Mairie"_s));
    EXPECT_EQ(secrets.entries.value(ConnectionStore::entryName(kKey, u"c1"_s)), u"s3cr3t-c1"_s);

    // A new link replaces the old one and its entry.
    const MetaConnection relinked{u"c2"_s, u"s3cr3t-c2"_s, std::nullopt};
    awaitTask(MetaApi::save(store, relinked));
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), relinked);
    EXPECT_FALSE(secrets.entries.contains(ConnectionStore::entryName(kKey, u"c1"_s)));

    // None removes the record and its entry.
    awaitTask(MetaApi::save(store, std::nullopt));
    EXPECT_EQ(preferences.getString(kKey), std::nullopt);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), std::nullopt);
    EXPECT_EQ(secrets.entries.size(), 1); // the pending TikTok link
}

TEST_F(ConnectionStoreTest, unreadableOrSecretlessRecordsReadAsNone)
{
    for (const char *stored :
         {"", "pas du JSON", "[]", R"({"secret":"s"})", R"({"id":7})", R"({"id":"c9"})"}) {
        preferences.setString(kKey, QString::fromUtf8(stored));
        EXPECT_EQ(awaitTask(MetaApi::saved(store)), std::nullopt) << stored;
    }
    // A secret found in the protected store but a record that is not a connection.
    preferences.setString(kKey, uR"({"id":"c9"})"_s);
    secrets.entries.insert(ConnectionStore::entryName(kKey, u"c9"_s), u"s"_s);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), (MetaConnection{u"c9"_s, u"s"_s, std::nullopt}));
}

// Older versions kept the secret in the preferences value: it moves at the first read.
TEST_F(ConnectionStoreTest, aSecretInTheClearMovesAtFirstRead)
{
    const QString legacy = uR"({"id":"c1","secret":"old-secret","page":{"id":"p1"}})"_s;
    preferences.setString(kKey, legacy);
    secrets.failure = u"Trousseau verrouillé."_s;
    // The store cannot take it yet: the record reads, and stays as it was.
    EXPECT_EQ(awaitTask(MetaApi::saved(store))->secret, u"old-secret"_s);
    EXPECT_EQ(preferences.getString(kKey), legacy);

    secrets.failure.reset();
    const std::optional<MetaConnection> read = awaitTask(MetaApi::saved(store));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->secret, u"old-secret"_s);
    EXPECT_EQ(read->page->name, u"Page Facebook"_s);
    EXPECT_FALSE(preferences.getString(kKey)->contains(u"old-secret"_s));
    EXPECT_EQ(secrets.entries.value(ConnectionStore::entryName(kKey, u"c1"_s)), u"old-secret"_s);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), read);
}

TEST_F(ConnectionStoreTest, anUnusableSecretStoreFailsAndKeepsTheRecord)
{
    awaitTask(MetaApi::save(store, linked));
    const std::optional<QString> before = preferences.getString(kKey);
    secrets.failure = u"Le trousseau des mots de passe est verrouillé."_s;

    const auto failsWithItsText = [&](QCoro::Task<> task) {
        try {
            awaitTask(std::move(task));
            ADD_FAILURE() << "no failure";
        } catch (const UserError &error) {
            EXPECT_EQ(error.message(), *secrets.failure);
        }
    };
    failsWithItsText(readSaved(store));
    failsWithItsText(MetaApi::save(store, MetaConnection{u"c2"_s, u"s2"_s, std::nullopt}));
    failsWithItsText(MetaApi::save(store, std::nullopt));
    EXPECT_EQ(preferences.getString(kKey), before);

    secrets.failure.reset();
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), linked);
}

// Writes of one key never overlap: started all at once, each ends whole and the last one stays,
// paired with its own secret; writes of other keys lose nothing either.
TEST_F(ConnectionStoreTest, writesStartedTogetherLoseNone)
{
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 20; ++i) {
        const QString id = u"c%1"_s.arg(i);
        writes.push_back(MetaApi::save(store, MetaConnection{id, u"secret-"_s + id, std::nullopt}));
        writes.push_back(
            store.write(u"other_%1"_s.arg(i),
                        Json{{"id", id.toStdString()}, {"secret", "x" + std::to_string(i)}}));
    }
    for (QCoro::Task<> &write : writes) {
        awaitTask(std::move(write));
    }
    EXPECT_EQ(awaitTask(MetaApi::saved(store)),
              (MetaConnection{u"c19"_s, u"secret-c19"_s, std::nullopt}));
    for (int i = 0; i < 20; ++i) {
        const std::optional<Json> other = awaitTask(store.read(u"other_%1"_s.arg(i)));
        ASSERT_TRUE(other) << i;
        EXPECT_EQ((*other)["secret"], "x" + std::to_string(i));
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
        SqlitePreferences preferences(folder.filePath(u"prefs.sqlite"_s));
        ConnectionStore store(preferences, secrets);
        awaitTask(MetaApi::save(store, MetaConnection{u"c1"_s, u"s3cr3t-in-db"_s, std::nullopt}));
        awaitTask(TikTokApi::save(store, TikTokConnection{u"t1"_s, u"s3cr3t-in-db"_s}));
        EXPECT_EQ(awaitTask(MetaApi::saved(store))->secret, u"s3cr3t-in-db"_s);
    }
    int files = 0;
    for (QDirIterator it(folder.path(), QDir::Files); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("s3cr3t-in-db")) << file.fileName().toStdString();
        files += bytes.contains("c1") ? 1 : 0;
    }
    EXPECT_GE(files, 1);
}

} // namespace
} // namespace vp
