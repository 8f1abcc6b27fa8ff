/*
 * Runs ChunkedCopy::run over a table of source sizes, requested counts and target limits. Each
 * case checks the returned status, the count copied, the bytes the target received and, for
 * completed partial copies, how far the source was read. A second test uses a FailingDevice as the
 * source, built with its content and a byte limit, and expects the copy to stop with ReadFailed
 * after one chunk.
 */
#include "services/chunked_copy.h"
#include "support/failing_device.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace vp {
namespace {

using test::FailingDevice;

// The value i * 7 % 251 changes with position, so a chunk written at the wrong offset shows up in
// the comparison; for example, i = 36 gives 252 % 251 = 1.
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
        // When a write fails, the target also holds the part of the second chunk it accepted. With
        // a limit of mib + 10, copied is mib and the target holds mib + 10 bytes.
        EXPECT_EQ(to.written,
                  source.left(copy.copied +
                              (c.status == Status::WriteFailed ? c.targetLimit - c.copied : 0)));
        // The source is read only as far as asked: what follows stays for the caller.
        if (c.status == Status::Done && c.count >= 0) {
            // pos equal to count shows that no read-ahead consumed bytes past the requested count.
            EXPECT_EQ(from.pos(), c.count);
        }
    }
}

TEST(ChunkedCopy, AFailedReadStopsTheCopy)
{
    // The source holds three chunks and fails after the first one, so exactly one chunk reaches
    // the target.
    FailingDevice from(pattern(3 * ChunkedCopy::chunkSize), ChunkedCopy::chunkSize);
    QByteArray target;
    QBuffer to(&target);
    ASSERT_TRUE(to.open(QIODevice::WriteOnly));
    const ChunkedCopy copy = ChunkedCopy::run(from, to, -1);
    EXPECT_EQ(copy.status, ChunkedCopy::Status::ReadFailed);
    EXPECT_EQ(copy.copied, ChunkedCopy::chunkSize);
    EXPECT_EQ(target.size(), ChunkedCopy::chunkSize);
}

} // namespace
} // namespace vp
