/*
 * Checks how ApiKeysFile loads a JSON key file from the path it is given. A missing file is
 * created with default values and owner-only permissions. Values present in the file replace the
 * defaults, while absent or null ones keep them. Any content that cannot be read gives a French
 * failure message containing "illisible" and empty keys, and the file is left byte for byte as it
 * was.
 */
#include "platform/api_keys_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vp;

namespace {

// ASSERT_TRUE here only returns from this void helper when the open fails, so the calling test
// carries on and fails later on its own checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ApiKeysFile, AbsentFileIsCreatedEmptyAndPrivate)
{
    QTemporaryDir dir;
    // The conf subdirectory does not exist yet, so loading has to create the directory as well as
    // the file for the exists check below to pass.
    const QString path = dir.filePath(QStringLiteral("conf/api_keys.json"));
    const ApiKeysFile load(path);
    EXPECT_TRUE(load.failure().isEmpty());
    EXPECT_TRUE(load.keys().googleApiKey.isEmpty());
    // Host defaults are filled in even when there was no file to read.
    EXPECT_EQ(load.keys().openWeatherMapHost, QStringLiteral("api.openweathermap.org"));
    ASSERT_TRUE(QFile::exists(path));
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // No read or write bit may remain for group or others.
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                QFileDevice::ReadOther | QFileDevice::WriteOther));

    // The file we wrote reads back with the same values.
    const ApiKeysFile again(path);
    EXPECT_TRUE(again.failure().isEmpty());
    // A default host compared across both loads shows that the created file round-trips its
    // default values.
    EXPECT_EQ(again.keys().sncfHost, load.keys().sncfHost);
}

TEST(ApiKeysFile, ReadsValuesAndKeepsDefaultsForMissingOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("api_keys.json"));
    writeFile(path, R"({"googleApiKey": "dummy-google", "sncfHost": "127.0.0.1:8080",
                        "unknownKey": 3, "photoApiKey": null})");
    // Left readable by everyone: the keys are taken back to their owner as the file is read.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const ApiKeysFile load(path);
    // ReadUser and WriteUser are masked out because Qt reports them for the running user. What
    // remains must be exactly owner read and write, so the group and other read bits set above
    // have been removed.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(load.failure().isEmpty());
    EXPECT_EQ(load.keys().googleApiKey, QStringLiteral("dummy-google"));
    EXPECT_EQ(load.keys().sncfHost, QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(load.keys().twelveDataHost, QStringLiteral("api.twelvedata.com"));
    // A null value leaves the key empty, and the unknown key is ignored without a failure.
    EXPECT_TRUE(load.keys().photoApiKey.isEmpty());
}

TEST(ApiKeysFile, BrokenFileGivesAFrenchMessageEmptyKeysAndIsKept)
{
    // Not JSON at all, a JSON array instead of an object, a key with a number instead of a string,
    // and an empty file: each must fail.
    const QByteArray broken[] = {"{not json", "[1, 2]", R"({"googleApiKey": 12})", ""};
    for (const QByteArray &bytes : broken) {
        SCOPED_TRACE(bytes.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("api_keys.json"));
        writeFile(path, bytes);
        const ApiKeysFile load(path);
        EXPECT_TRUE(load.failure().contains(QStringLiteral("illisible")));
        EXPECT_TRUE(load.keys().googleApiKey.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Unlike an absent file, a broken one is not rewritten with defaults.
        EXPECT_EQ(file.readAll(), bytes);
    }
}
