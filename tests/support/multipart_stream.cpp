/*
 * Parses a multipart/form-data body piece by piece. feed appends each chunk to a buffer and steps
 * through Preamble, AfterDelimiter, Headers and Body, looping back to AfterDelimiter at each
 * delimiter, until the closing "--" leads to Epilogue, where bytes are discarded. startPart turns
 * a header block into a new FakePart at the end of the caller's list. take counts, hashes and may
 * keep the body bytes of that last part, and its hash is written when the next delimiter ends it.
 * The caller must pass the same list to every feed, since both steps work on parts.last().
 */
#include "support/multipart_stream.h"

namespace vp::test {

namespace {

// A header block that grows past this without its blank line stops the parse by moving to
// Epilogue.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
// Content is appended only while the kept total stays within this size.
constexpr qsizetype kMaxKeptBody = 1024 * 1024;

} // namespace

MultipartStream::MultipartStream(const QByteArray &boundary)
    // A leading CRLF lets the first delimiter be found like every other one.
    : m_delimiter("\r\n--" + boundary), m_buffer("\r\n")
{}

// Ignores everything before the first ';'. Each later parameter is a trimmed, lower-cased name up
// to '=' and either a quoted value or the trimmed text up to the next ';'. A repeated name keeps
// its last value. For example, `form-data; name="a"; filename="b"` gives name→a and filename→b.
std::map<QByteArray, QByteArray> MultipartStream::headerParameters(const QByteArray &value)
{
    std::map<QByteArray, QByteArray> result;
    qsizetype i = value.indexOf(';');
    while (i >= 0 && i < value.size()) {
        ++i;
        while (i < value.size() && value[i] == ' ')
            ++i;
        const qsizetype eq = value.indexOf('=', i);
        if (eq < 0) break;
        const QByteArray name = value.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        QByteArray parameter;
        if (i < value.size() && value[i] == '"') {
            ++i;
            while (i < value.size() && value[i] != '"') {
                // A backslash keeps the character after it, so \" stays inside the value.
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                parameter += value[i++];
            }
            ++i;
            // Text between the closing quote and the next ';' is skipped.
            i = value.indexOf(';', i);
        } else {
            const qsizetype end = value.indexOf(';', i);
            parameter = value.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end;
        }
        result[name] = parameter;
    }
    return result;
}

void MultipartStream::feed(QByteArrayView data, QList<FakePart> &parts)
{
    m_buffer.append(data);
    for (;;) {
        if (m_state == State::Preamble || m_state == State::Body) {
            const qsizetype at = m_buffer.indexOf(m_delimiter);
            if (at < 0) {
                // Holds back one byte less than the delimiter, since a delimiter split across
                // feeds could begin there. A boundary "XY" gives the 6-byte delimiter "\r\n--XY",
                // so 5 bytes wait for the next chunk.
                const qsizetype safe = m_buffer.size() - (m_delimiter.size() - 1);
                if (safe > 0) {
                    take(QByteArrayView(m_buffer).first(safe), parts);
                    m_buffer.remove(0, safe);
                }
                return;
            }
            take(QByteArrayView(m_buffer).first(at), parts);
            if (m_state == State::Body) {
                parts.last().sha256Hex = m_hash.result().toHex();
            }
            m_buffer.remove(0, at + m_delimiter.size());
            m_state = State::AfterDelimiter;
        } else if (m_state == State::AfterDelimiter) {
            // Two bytes are needed to tell the closing "--" from the end of an ordinary delimiter
            // line.
            if (m_buffer.size() < 2) return;
            if (m_buffer.startsWith("--")) {
                m_closed = true;
                m_state = State::Epilogue;
                continue;
            }
            // The rest of the delimiter line, up to its CRLF, is dropped.
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0) return;
            m_buffer.remove(0, end + 2);
            m_state = State::Headers;
        } else if (m_state == State::Headers) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHeaderBytes) m_state = State::Epilogue;
                return;
            }
            startPart(m_buffer.left(end), parts);
            m_buffer.remove(0, end + 4);
            m_state = State::Body;
        } else {
            m_buffer.clear();
            return;
        }
    }
}

void MultipartStream::startPart(const QByteArray &headers, QList<FakePart> &parts)
{
    FakePart part;
    // Lines split on '\n' keep their '\r', which trimmed removes.
    for (const QByteArray &line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            const auto parameters = headerParameters(value);
            if (auto it = parameters.find("name"); it != parameters.end()) {
                part.name = QString::fromUtf8(it->second);
            }
            if (auto it = parameters.find("filename"); it != parameters.end()) {
                part.fileName = QString::fromUtf8(it->second);
            }
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    // Keeps JSON parts and text fields, meaning parts without a file name.
    m_keepContent = part.contentType.startsWith("application/json") || part.fileName.isEmpty();
    m_hash.reset();
    parts.append(part);
}

void MultipartStream::take(QByteArrayView bytes, QList<FakePart> &parts)
{
    // Preamble bytes, and empty runs, are ignored.
    if (m_state != State::Body || bytes.isEmpty()) return;
    FakePart &part = parts.last();
    part.length += bytes.size();
    m_hash.addData(bytes);
    if (m_keepContent && part.content.size() + bytes.size() <= kMaxKeptBody) {
        part.content.append(bytes);
    }
}

} // namespace vp::test
