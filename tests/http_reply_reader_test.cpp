/*
 * Tests HttpReplyReader, which reads an HTTP/1.x reply from bytes fed in pieces and reports its
 * state, error, status, headers and body. The table test runs each case twice, once whole and once
 * a byte at a time, closes the connection when the case asks, and compares the outcome. The limits
 * of 100 head bytes and 16 body bytes are kept small, so the limit cases can sit exactly on each
 * bound and one byte past it.
 */
#include "services/http_reply_reader.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vp;

namespace {

using State = HttpReplyReader::State;
using Error = HttpReplyReader::Error;

constexpr HttpReplyReader::Limits kLimits{.maxHead = 100, .maxBody = 16};

const QByteArray kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The announced length and the body are given apart, so cases can send more or fewer bytes than
// announced.
QByteArray withLength(qint64 length, const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n" + body;
}

// The defaults describe a complete 200 reply with an empty body, so each case sets only what
// differs.
struct Case
{
    const char *what;
    QByteArray input;
    bool closed = false;
    State state = State::done;
    Error error = Error::none;
    // Not looked at when nullopt.
    std::optional<int> status = 200;
    QByteArray body = {};
};

// Failed cases skip the status, which such replies may not have, and expect an empty body even
// when some body bytes came in first.
Case failing(const char *what, QByteArray input, Error error, bool closed = false)
{
    return {what, std::move(input), closed, State::failed, error, std::nullopt, {}};
}

} // namespace

// Every reply is given whole, then one byte at a time: where the pieces of a reply are cut must
// not change what is read.
TEST(HttpReplyReader, ReadsRepliesAndRefusesBrokenOnes)
{
    // Bytes beyond Content-Length are ignored, and a 204 has no body whatever its length says. 1xx
    // replies are skipped, so the status is the final one. A folded line belongs to the header
    // above it. Chunked framing, in any case, wins over Content-Length. A reply with neither reads
    // to the close and stays in body until then. The head limit counts everything through the
    // blank line: 17 + 7 + 72 + 4 bytes make exactly 100, and one more x fails.
    const Case cases[] = {
        // Status lines and framing.
        {.what = "Content-Length", .input = withLength(5, "hello"), .body = "hello"},
        {.what = "bytes after the reply", .input = withLength(2, "hello"), .body = "he"},
        {.what = "empty body", .input = withLength(0, "xyz"), .body = ""},
        {.what = "head in, body to come",
         .input = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nabc",
         .state = State::body,
         .status = 404,
         .body = "abc"},
        {.what = "no body after 204",
         .input = "HTTP/1.1 204 No Content\r\nContent-Length: 4\r\n\r\nabcd",
         .status = 204},
        {.what = "interim replies passed over",
         .input = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
                  "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
         .status = 201,
         .body = "ok"},
        {.what = "HTTP/1.0 without reason, bare line feed",
         .input = "HTTP/1.0 503\nContent-Length: 1\r\n\r\nx",
         .status = 503,
         .body = "x"},
        {.what = "folded line is no header of its own",
         .input = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nX-Note: a\r\n Content-Length: 1\r\n"
                  "\r\nabcdef",
         .body = "abc"},
        {.what = "close-delimited",
         .input = "HTTP/1.0 200 OK\r\n\r\nall of it",
         .closed = true,
         .body = "all of it"},
        {.what = "close-delimited, still open",
         .input = "HTTP/1.0 200 OK\r\n\r\nall of it",
         .state = State::body,
         .body = "all of it"},
        {.what = "chunked with extensions and trailers",
         .input = kChunked + "3;name=\"v\"\r\nabc\r\nA \r\n0123456789\r\n0\r\nX-Sum: 1\r\n\r\n",
         .body = "abc0123456789"},
        {.what = "chunked wins over Content-Length",
         .input = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: Chunked\r\n\r\n"
                  "2\r\nok\r\n0\r\n\r\n",
         .body = "ok"},
        {.what = "last chunk awaited",
         .input = kChunked + "2\r\nok\r\n",
         .state = State::body,
         .body = "ok"},

        failing("HTTP/2", "HTTP/2 200 OK\r\n\r\n", Error::malformed),
        failing("two-digit status", "HTTP/1.1 20 OK\r\n\r\n", Error::malformed),
        failing("four-digit status", "HTTP/1.1 2000\r\n\r\n", Error::malformed),
        failing("letter in status", "HTTP/1.1 2x0 OK\r\n\r\n", Error::malformed),
        failing("not HTTP", "ICY 200 OK\r\n\r\n", Error::malformed),
        failing("no status line", "\r\n\r\n", Error::malformed),

        failing("negative Content-Length", withLength(-1, ""), Error::malformed),
        failing("Content-Length with letters", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n",
                Error::malformed),
        failing("empty Content-Length", "HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n",
                Error::malformed),
        failing("Content-Length overflow",
                "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
                Error::malformed),
        failing("chunk size not hex", kChunked + "zz\r\n", Error::malformed),
        failing("negative chunk size", kChunked + "-1\r\nx\r\n", Error::malformed),
        failing("empty chunk size", kChunked + "\r\n", Error::malformed),
        failing("chunk size overflow", kChunked + "fffffffffffffffff\r\n", Error::malformed),
        failing("chunk not followed by its line end", kChunked + "3\r\nabcX\r\n0\r\n\r\n",
                Error::malformed),
        failing("endless chunk line", kChunked + "1;" + QByteArray(1100, 'x'), Error::malformed),

        // Limits: head 100 bytes with its blank line, body 16 bytes.
        {.what = "head at its limit",
         .input = "HTTP/1.1 204 OK\r\nX-Pad: " + QByteArray(72, 'x') + "\r\n\r\n",
         .status = 204},
        failing("head over its limit",
                "HTTP/1.1 204 OK\r\nX-Pad: " + QByteArray(73, 'x') + "\r\n\r\n",
                Error::headTooLarge),
        failing("head that never ends", "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(200, 'x'),
                Error::headTooLarge),
        {.what = "Content-Length at the limit",
         .input = withLength(16, QByteArray(16, 'b')),
         .body = QByteArray(16, 'b')},
        failing("Content-Length over the limit", withLength(17, QByteArray(17, 'b')),
                Error::bodyTooLarge),
        {.what = "chunks up to the limit",
         .input = kChunked + "8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n",
         .body = "1234567812345678"},
        failing("chunks over the limit", kChunked + "8\r\n12345678\r\n9\r\n123456789\r\n0\r\n\r\n",
                Error::bodyTooLarge),
        failing("one huge chunk announced", kChunked + "7fffffffffffffff\r\n", Error::bodyTooLarge),
        {.what = "close-delimited at the limit",
         .input = "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(16, 'c'),
         .closed = true,
         .body = QByteArray(16, 'c')},
        failing("close-delimited over the limit, before the close",
                "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(17, 'c'), Error::bodyTooLarge),

        failing("nothing before the close", "", Error::truncated, true),
        failing("head cut", "HTTP/1.1 200 OK\r\nContent-Le", Error::truncated, true),
        failing("body shorter than announced", withLength(5, "hel"), Error::truncated, true),
        failing("chunk cut", kChunked + "5\r\nab", Error::truncated, true),
        failing("last chunk missing", kChunked + "2\r\nok\r\n", Error::truncated, true),
    };
    for (const Case &c : cases) {
        // Feeding byte by byte splits every line ending, chunk size and header name, so the reader
        // must be able to resume anywhere.
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ", whole"));
            HttpReplyReader reader(kLimits);
            if (byteByByte) {
                for (qsizetype i = 0; i < c.input.size(); ++i)
                    reader.feed(QByteArrayView(c.input).sliced(i, 1));
            } else {
                reader.feed(c.input);
            }
            // Closing ends a close-delimited body as done, while a reply still unfinished at the
            // close fails as truncated.
            if (c.closed) reader.close();
            EXPECT_EQ(reader.state(), c.state);
            EXPECT_EQ(reader.error(), c.error);
            if (c.status) {
                EXPECT_EQ(reader.status(), *c.status);
            }
            EXPECT_EQ(reader.body(), c.body);
        }
    }
}

TEST(HttpReplyReader, HeadersAreFoundWhateverTheirCaseAndFolding)
{
    // The limits are larger than in the table test, so every header below fits.
    HttpReplyReader reader(HttpReplyReader::Limits{.maxHead = 1024, .maxBody = 1024});
    // Names match in any case. A line starting with a space or tab continues the previous value,
    // joined by one space with outer whitespace trimmed, so "a" followed by a tab and " b " gives
    // "a b". A repeated name keeps its last value. A line without a colon is no header, and its
    // continuation goes with it.
    reader.feed("HTTP/1.1 200 OK\r\n"
                "cOnTeNt-LeNgTh: 3\r\n"
                "X-Note: a\r\n\t b \r\n"
                "X-Empty:\r\n c\r\n"
                "Set: 1\r\nSET: 2\r\n"
                "not a header\r\n continued\r\n"
                "\r\nabc");
    EXPECT_EQ(reader.state(), State::done);
    EXPECT_EQ(reader.header("Content-Length"), "3");
    EXPECT_EQ(reader.header("x-note"), "a b");
    EXPECT_EQ(reader.header("X-EMPTY"), "c");
    EXPECT_EQ(reader.header("set"), "2");
    EXPECT_EQ(reader.header("not a header"), std::nullopt);
    EXPECT_EQ(reader.header("Missing"), std::nullopt);
    EXPECT_EQ(reader.takeBody(), "abc");
}
