#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

namespace vp {

// Reads one HTTP/1.x reply from the bytes of a connection as they come: the status line and
// headers, then a body delimited by Content-Length, by chunks, or by the end of the connection.
// Interim (1xx) replies are passed over. It owns no socket and no timer, so each client keeps its
// own time limits; the size limits are its, so that a peer cannot make it hold more than the
// client allows.
class HttpReplyReader
{
  public:
    struct Limits
    {
        // Status line and headers of one reply, blank line included.
        qsizetype maxHead = 0;
        // The body, once unchunked.
        qint64 maxBody = 0;
    };

    // `body`: status and headers are known, the body is still coming.
    enum class State { head, body, done, failed };
    enum class Error { none, malformed, headTooLarge, bodyTooLarge, truncated };

    explicit HttpReplyReader(Limits limits);

    // Takes the next bytes of the connection. Bytes after the end of the reply, and any bytes
    // once the reply has failed, are ignored.
    State feed(QByteArrayView bytes);
    // The peer has closed the connection: a body delimited by the close ends there, any other
    // unfinished reply is truncated.
    State close();

    State state() const;
    Error error() const { return m_error; }
    // Known from State::body on; 0 before.
    int status() const { return m_status; }
    // The last value of a header of the final reply, whatever the case of `name`; folded lines
    // are joined with a space.
    std::optional<QByteArray> header(QByteArrayView name) const;
    const QByteArray &body() const { return m_body; }
    QByteArray takeBody() { return std::exchange(m_body, {}); }

  private:
    enum class Step { head, length, chunkSize, chunkData, chunkEnd, untilClose, done, failed };

    void parse();
    void readHead(const QByteArray &head);
    void take(qint64 count);
    void fail(Error error);

    Limits m_limits;
    Step m_step = Step::head;
    Error m_error = Error::none;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    // Received and not read yet.
    QByteArray m_input;
    // Where to look for the end of the head or of a chunk line: the bytes before were searched.
    qsizetype m_searchFrom = 0;
    // Bytes still to come of the Content-Length body or of the current chunk.
    qint64 m_left = 0;
    QByteArray m_body;
};

} // namespace vp
