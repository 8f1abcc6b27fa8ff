/*
 * Parses an HTTP/1.x reply incrementally: feed appends bytes to m_input, and parse drives a step
 * machine from the head, through one of three body framings, to done or failed. Each step consumes
 * what it can from m_input and returns when it needs more, so a reply split anywhere across feeds
 * parses the same. readHead chooses the framing from the headers, take moves body bytes out of the
 * input, and fail drops everything buffered. Only close can end a body delimited by the end of the
 * connection, so it must be called when the peer hangs up.
 */
#include "services/http_reply_reader.h"

#include <algorithm>

namespace vp {

namespace {

// A chunk-size line is a few hex digits and perhaps an extension; a longer one is not HTTP.
constexpr qsizetype kMaxChunkLine = 1024;

// "HTTP/1.0" or "HTTP/1.1", one space, three digits, then the end or a space and the reason.
std::optional<int> statusOf(QByteArrayView line)
{
    // The code is the three bytes after the 9-byte "HTTP/1.x " prefix. "HTTP/1.1 200" and
    // "HTTP/1.1 200 OK" pass, while "HTTP/1.1 2000" fails because byte 12 is not a space.
    if (!line.startsWith("HTTP/1.0 ") && !line.startsWith("HTTP/1.1 ")) return std::nullopt;
    if (line.size() < 12 || (line.size() > 12 && line[12] != ' ')) return std::nullopt;
    int status = 0;
    for (const char c : line.sliced(9, 3)) {
        if (c < '0' || c > '9') return std::nullopt;
        status = status * 10 + (c - '0');
    }
    return status;
}

} // namespace

HttpReplyReader::HttpReplyReader(Limits limits) : m_limits(limits)
{}

HttpReplyReader::State HttpReplyReader::feed(QByteArrayView bytes)
{
    // Once the reply is finished, later bytes are not even buffered.
    if (m_step == Step::done || m_step == Step::failed) return state();
    m_input.append(bytes);
    parse();
    return state();
}

HttpReplyReader::State HttpReplyReader::close()
{
    // Only a close-delimited body is complete at close; a reply already done or failed keeps its
    // state and error.
    if (m_step == Step::untilClose) {
        m_step = Step::done;
    } else if (m_step != Step::done && m_step != Step::failed) {
        fail(Error::truncated);
    }
    return state();
}

HttpReplyReader::State HttpReplyReader::state() const
{
    switch (m_step) {
    case Step::head:
        return State::head;
    case Step::done:
        return State::done;
    case Step::failed:
        return State::failed;
    default:
        return State::body;
    }
}

std::optional<QByteArray> HttpReplyReader::header(QByteArrayView name) const
{
    const QByteArray wanted = name.toByteArray().toLower();
    for (auto it = m_headers.crbegin(); it != m_headers.crend(); ++it) {
        if (it->first == wanted) return it->second;
    }
    return std::nullopt;
}

void HttpReplyReader::parse()
{
    while (true) {
        switch (m_step) {
        case Step::head: {
            const qsizetype end = m_input.indexOf("\r\n\r\n", m_searchFrom);
            // The same limit however the head is cut into pieces.
            if ((end < 0 ? m_input.size() : end + 4) > m_limits.maxHead) {
                return fail(Error::headTooLarge);
            }
            if (end < 0) {
                // Searching resumes three bytes back, so a "\r\n\r\n" split across feeds is still
                // found: if the input ends in "\r\n\r", the next search starts at that "\r".
                m_searchFrom = std::max<qsizetype>(0, m_input.size() - 3);
                return;
            }
            const QByteArray head = m_input.left(end);
            m_input.remove(0, end + 4);
            m_searchFrom = 0;
            readHead(head);
            break;
        }
        case Step::length:
        case Step::chunkData:
            // Takes as much of the remaining length or chunk as has arrived. A fixed-length body
            // is done when m_left reaches 0; a chunk then expects its closing CRLF.
            take(std::min<qint64>(m_left, m_input.size()));
            if (m_left > 0) return;
            m_step = m_step == Step::length ? Step::done : Step::chunkEnd;
            break;
        case Step::chunkSize: {
            const qsizetype end = m_input.indexOf("\r\n", m_searchFrom);
            // An unfinished line may already hold the "\r" of its end.
            if (end < 0 ? m_input.size() > kMaxChunkLine + 1 : end > kMaxChunkLine) {
                return fail(Error::malformed);
            }
            if (end < 0) {
                // Searching resumes one byte back, so a "\r" at the end of this feed can pair with
                // a "\n" in the next.
                m_searchFrom = std::max<qsizetype>(0, m_input.size() - 1);
                return;
            }
            QByteArray sizeText = m_input.left(end);
            m_input.remove(0, end + 2);
            m_searchFrom = 0;
            if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0) {
                sizeText.truncate(semicolon);
            }
            bool ok = false;
            // The size is hex, read after any extension is dropped: "1a;name=x" gives 26.
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) return fail(Error::malformed);
            // Each chunk is checked against the room still left under maxBody, so the limit bounds
            // the sum of all chunks, not each one alone.
            if (size > m_limits.maxBody - m_body.size()) return fail(Error::bodyTooLarge);
            // The trailers that may follow the last chunk say nothing a client here needs.
            if (size == 0) {
                m_step = Step::done;
                return;
            }
            m_left = size;
            m_step = Step::chunkData;
            break;
        }
        case Step::chunkEnd:
            // Waits until both bytes of the CRLF that closes a chunk's data have arrived.
            if (m_input.size() < 2) return;
            if (!m_input.startsWith("\r\n")) return fail(Error::malformed);
            m_input.remove(0, 2);
            m_step = Step::chunkSize;
            break;
        case Step::untilClose:
            // In this step everything received is body, so the whole input is checked against the
            // remaining room and then moved.
            if (m_input.size() > m_limits.maxBody - m_body.size()) {
                return fail(Error::bodyTooLarge);
            }
            m_left = m_input.size();
            take(m_left);
            return;
        case Step::done:
        case Step::failed:
            return;
        }
    }
}

void HttpReplyReader::readHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    // Lines are split on "\n" and trimmed where they are read, so "\r\n" and bare "\n" endings
    // both parse.
    const std::optional<int> status = statusOf(lines.first().trimmed());
    if (!status) return fail(Error::malformed);
    // An interim answer: the real one follows.
    if (*status >= 100 && *status < 200) return;
    // Only a final status is recorded. After the interim return above, m_step is still head, so
    // parse reads the next head from the same input, and the interim reply's headers are not
    // stored.
    m_status = *status;

    // A line that starts with a space or a tab continues the header above it.
    bool continues = false;
    // A continuation line after a line without a colon, or before any header, is dropped because
    // continues is false.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.startsWith(' ') || line.startsWith('\t')) {
            if (continues) {
                QByteArray &value = m_headers.last().second;
                value = (value + ' ' + line.trimmed()).trimmed();
            }
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        continues = colon >= 0;
        if (colon < 0) continue;
        m_headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }

    std::optional<qint64> length;
    bool chunked = false;
    // When a header repeats, each Content-Length must parse on its own and the last one sets the
    // length; the last Transfer-Encoding decides chunking.
    for (const auto &[name, value] : std::as_const(m_headers)) {
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || *length < 0) return fail(Error::malformed);
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        }
    }
    // 204 and 304 carry no body whatever the headers say. Otherwise chunking wins over
    // Content-Length, and with neither the body runs until close.
    if (m_status == 204 || m_status == 304) {
        m_step = Step::done;
    } else if (chunked) {
        m_step = Step::chunkSize;
    } else if (!length) {
        m_step = Step::untilClose;
    } else if (*length > m_limits.maxBody) {
        fail(Error::bodyTooLarge);
    } else {
        m_left = *length;
        m_step = *length == 0 ? Step::done : Step::length;
    }
}

// Moves `count` received bytes into the body.
void HttpReplyReader::take(qint64 count)
{
    // count never exceeds m_input.size(): callers pass min(m_left, size) or the whole input.
    m_body.append(QByteArrayView(m_input).first(count));
    m_input.remove(0, count);
    m_left -= count;
}

void HttpReplyReader::fail(Error error)
{
    m_step = Step::failed;
    m_error = error;
    // Buffered input and any partial body are dropped, so body() of a failed reply is empty;
    // headers and status stay.
    m_input.clear();
    m_body.clear();
}

} // namespace vp
