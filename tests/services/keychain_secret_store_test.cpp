// The computer's real protected store. It needs a Secret Service with an unlocked keyring:
// scripts/test runs this test alone under its own session bus with a keyring daemon of its own
// (VP_REAL_KEYRING=1); elsewhere it is skipped, so no test touches the user's keyring.
#include "platform/keychain_secret_store.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;

namespace vp {
namespace {

TEST(KeychainSecretStore, roundTripInTheRealKeyring)
{
    if (qEnvironmentVariable("VP_REAL_KEYRING") != u"1"_s) {
        GTEST_SKIP() << "needs the keyring that scripts/test starts (VP_REAL_KEYRING=1)";
    }
    KeychainSecretStore store(u"Vitrel Pannex Tests"_s);
    const QString name =
        u"meta_connection_v1/"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);

    EXPECT_EQ(awaitTask(store.read(name)), std::nullopt);
    awaitTask(store.write(name, u"s3cr3t é « »"_s));
    EXPECT_EQ(awaitTask(store.read(name)), u"s3cr3t é « »"_s);
    awaitTask(store.write(name, u"second"_s));
    EXPECT_EQ(awaitTask(store.read(name)), u"second"_s);
    awaitTask(store.remove(name));
    EXPECT_EQ(awaitTask(store.read(name)), std::nullopt);
    // Removing what is not there is not a failure.
    awaitTask(store.remove(name));
}

} // namespace
} // namespace vp
