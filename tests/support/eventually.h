#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Waits, running events, until a condition holds, and fails the case when it never does.
// QTest's QTRY_* macros report to QTest's own log, which a gtest case never reads: in a gtest case
// they cannot fail. Like them, these end the case at the first failure.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                    \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, timeoutMs))                       \
        << "still not true: " #condition

#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                          \
    do {                                                                                           \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs);                  \
        ASSERT_EQ(actual, expected);                                                               \
    } while (false)
