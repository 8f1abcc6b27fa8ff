#pragma once

// Root passes file and folder permissions, so a test that a read-only file or folder is refused
// proves nothing when it runs as root, as the CI does. As root, such a test runs again in a child
// copy of this test program that has given up, for good, the capabilities that let it pass them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER): permissions bind that child as they bind
// any user, and the program under test is left as it is. The child's result is the test's.
//
//     TEST_F(StoreTest, AReadOnlyFileIsSaidSo)
//     {
//         if (test::rerunBoundByPermissions()) return;
//         ... // as for any user
//     }

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vp::test {

#ifdef Q_OS_LINUX
inline const QString kBoundByPermissionsVariable = QStringLiteral("VP_TEST_BOUND_BY_PERMISSIONS");

// Gives up the capabilities that pass permissions, in every set of this process: dropped from the
// permitted set, they cannot come back. False when the system refuses.
inline bool dropPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const __u32 bit = __u32(1) << capability; // all three are in the first word
        data[0].effective &= ~bit;
        data[0].permitted &= ~bit;
        data[0].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}
#endif

// True when the current test ran in a child bound by permissions, its failures reported here: the
// caller returns at once. False when the test is to run here: for an ordinary user, or in that
// child, which has then given up its overrides.
inline bool rerunBoundByPermissions()
{
#ifdef Q_OS_LINUX
    if (geteuid() != 0) return false;
    if (qEnvironmentVariableIsSet(kBoundByPermissionsVariable.toLatin1().constData())) {
        if (!dropPermissionOverrides()) ADD_FAILURE() << "could not give up root's overrides";
        return false;
    }
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                         QString::fromUtf8(info->name());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kBoundByPermissionsVariable, QStringLiteral("1"));
    // The child runs this one test, whatever share of the suite this process was dealt.
    for (const char *variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER"})
        environment.remove(QString::fromLatin1(variable));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + name});
    const bool finished = child.waitForFinished(300000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A child that skipped the test, or found none to run, also exits with 0.
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit &&
                        child.exitCode() == 0 &&
                        output.contains(QStringLiteral("[       OK ] ") + name);
    EXPECT_TRUE(passed) << "run bound by permissions:\n" << output.toStdString();
    return true;
#else
    return false;
#endif
}

} // namespace vp::test
