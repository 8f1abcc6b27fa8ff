/*
 * Checks ChunkedCopy::run, which copies up to a given count of bytes, or everything when the count
 * is negative, from one open device to another in chunks of chunkSize. It returns a status with
 * the number of bytes copied. FailingDevice serves both as a target that takes bytes only up to a
 * limit and as a source whose reads fail past one, so each way a copy can end is reached in
 * memory. The last test copies between real files and checks that the copy starts from each
 * device's current position.
 */
#include "services/storage/chunked_copy.h"
#include "support/failing_device.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace vp {
namespace {

using test::FailingDevice;

// Each byte depends on its offset: offset 40 holds 280 mod 251, which is 29. A copy that skips,
// repeats or shifts bytes therefore no longer compares equal.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

TEST(ChunkedCopy, CopiesExactlyWhatIsAskedOrSaysWhatWentWrong)
{
    constexpr qint64 mib = ChunkedCopy::chunkSize;
    using Status = ChunkedCopy::Status;
    const struct
    {
        const char *name;
        qint64 sourceSize;
        qint64 count; // negative: everything
        qint64 targetLimit;
        Status status;
        qint64 copied;
    } cases[] = {
        {"empty source, everything", 0, -1, 1 << 30, Status::Done, 0},
        {"several chunks and a tail, everything", 2 * mib + 5, -1, 1 << 30, Status::Done,
         2 * mib + 5},
        {"part of the source", 3 * mib, mib + 1, 1 << 30, Status::Done, mib + 1},
        {"nothing asked", 10, 0, 1 << 30, Status::Done, 0},
        {"source shorter than asked", mib + 3, 2 * mib, 1 << 30, Status::SourceEnded, mib + 3},
        {"target full in the second chunk", 2 * mib, -1, mib + 10, Status::WriteFailed, mib},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray source = pattern(c.sourceSize);
        QBuffer from(&source);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly));
        FailingDevice to({}, c.targetLimit);
        const ChunkedCopy copy = ChunkedCopy::run(from, to, c.count);
        EXPECT_EQ(copy.status, c.status);
        EXPECT_EQ(copy.copied, c.copied);
        // When a write fails, copied counts only the chunks before the failing one, yet the target
        // has already taken bytes up to its limit. In the last case copied is mib while the target
        // holds mib + 10 bytes.
        EXPECT_EQ(to.written,
                  source.left(copy.copied +
                              (c.status == Status::WriteFailed ? c.targetLimit - c.copied : 0)));
        // The source is read only as far as asked: what follows stays for the caller.
        if (c.status == Status::Done && c.count >= 0) {
            EXPECT_EQ(from.pos(), c.count);
        }
    }
}

TEST(ChunkedCopy, AFailedReadStopsTheCopy)
{
    // The source gives one chunk and then its reads fail. That first chunk is copied in full
    // before the status becomes ReadFailed.
    FailingDevice from(pattern(3 * ChunkedCopy::chunkSize), ChunkedCopy::chunkSize);
    QByteArray target;
    QBuffer to(&target);
    ASSERT_TRUE(to.open(QIODevice::WriteOnly));
    const ChunkedCopy copy = ChunkedCopy::run(from, to, -1);
    EXPECT_EQ(copy.status, ChunkedCopy::Status::ReadFailed);
    EXPECT_EQ(copy.copied, ChunkedCopy::chunkSize);
    EXPECT_EQ(target.size(), ChunkedCopy::chunkSize);
}

// Between two files the kernel copies; each device's position, and bytes still in the target's
// buffer, are honoured as by the buffered copy.
TEST(ChunkedCopy, BetweenFilesCopiesFromWhereEachDeviceStands)
{
    QTemporaryDir dir;
    const QByteArray source = pattern(3 * ChunkedCopy::chunkSize + 5);
    QFile from(dir.filePath(QStringLiteral("from")));
    ASSERT_TRUE(from.open(QIODevice::WriteOnly));
    from.write(source);
    from.close();
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    QSaveFile to(dir.filePath(QStringLiteral("to")));
    ASSERT_TRUE(to.open(QIODevice::WriteOnly));
    // "head" may still be only in the save file's buffer, and the source is moved to offset 7. The
    // copy must come after the head and start at byte 7.
    to.write("head");
    ASSERT_TRUE(from.seek(7));

    const qint64 first = 2 * ChunkedCopy::chunkSize;
    ChunkedCopy copy = ChunkedCopy::run(from, to, first);
    EXPECT_TRUE(copy.ok());
    EXPECT_EQ(copy.copied, first);
    EXPECT_EQ(from.pos(), 7 + first);
    EXPECT_EQ(to.pos(), 4 + first);
    // Asking for more than remains ends with SourceEnded after copying the rest: 3 chunks + 5
    // bytes, less 7, less the 2 chunks already copied, which is one chunk less 2 bytes.
    copy = ChunkedCopy::run(from, to, source.size());
    EXPECT_EQ(copy.status, ChunkedCopy::Status::SourceEnded);
    EXPECT_EQ(copy.copied, source.size() - 7 - first);
    to.write("tail");
    ASSERT_TRUE(to.commit());

    QFile result(dir.filePath(QStringLiteral("to")));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_TRUE(result.readAll() == "head" + source.mid(7) + "tail");
}

} // namespace
} // namespace vp
