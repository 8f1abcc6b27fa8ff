#include "services/device_api.h"

#include "services/http_reply_reader.h"
#include "utils/player_address.h"
#include "utils/player_file_name.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <coroutine>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vp {

namespace {

using std::chrono::milliseconds;

// Messages shown to the user.
const QString kTimeout = QStringLiteral("L'écran ne répond pas (délai dépassé). Vérifiez que le "
                                        "téléphone et l'écran sont sur le même réseau.");
const QString kUnreachable = QStringLiteral("Impossible de joindre l'écran à cette adresse. "
                                            "Vérifiez l'IP/le port et que l'écran est allumé.");
const QString kCancelled = QStringLiteral("Envoi annulé.");
const QString kUnexpected = QStringLiteral("Réponse inattendue de l'écran.");
const QString kUnexpectedDoor = QStringLiteral("Réponse inattendue de l’écran.");
const QString kUnreadable = QStringLiteral("Réponse illisible de l'écran (JSON invalide).");
const QString kNoDoor =
    QStringLiteral("Cet écran n’a pas encore la plaque de porte : mettez à jour le Player.");
const QString kNoQueue =
    QStringLiteral("Cet écran n’a pas encore la file d’attente : mettez à jour le Player.");
const QString kTooOld = QStringLiteral(
    "Le Player de cet écran est trop ancien pour cette fonction : mettez-le à jour.");
const QString kBadAddress =
    QStringLiteral("Adresse de l'écran invalide : indiquez une adresse IPv4 ou un nom d'hôte, "
                   "et un port de 1 à 65535.");
const QString kClosed = QStringLiteral("la connexion a été fermée par l'écran.");
const QString kGarbled = QStringLiteral("réponse HTTP illisible.");
const QString kTooLarge = QStringLiteral("réponse de l'écran trop volumineuse.");

// Media are read and handed to the socket in pieces of this size, and no more than
// kWriteAhead bytes wait in the socket's buffer: memory stays flat whatever the file size.
constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kWriteAhead = 1024 * 1024;
constexpr qsizetype kMaxReplyHead = 64 * 1024;

enum class Failure { none, timeout, badStatus, cancelled, connection, other, localFile };

// What came of one HTTP exchange.
struct Outcome
{
    Failure failure = Failure::none;
    std::optional<int> status;
    QByteArray body;
    // Failure::other: what went wrong, in French; Failure::localFile: the whole message.
    QString detail;
};

// A piece of a request body: bytes, or `fileSize` bytes of the file at `filePath`.
struct BodySegment
{
    QByteArray bytes = {};
    QString filePath = {};
    QString remoteName = {};
    qint64 fileSize = 0;
};

struct Call
{
    QByteArray method = "GET";
    QUrl url = {};
    QByteArray contentType = {};
    std::vector<BodySegment> body = {};
    milliseconds connect{};
    DeviceApiLimits limits{};
    DeviceApi::ProgressCallback onProgress = {};
    std::optional<CancelToken> cancel = {};
};

// A second handle on a connection. When a write fails because the player has closed, Qt drops
// its own handle at once, and with it whatever the player answered before closing (a refusal
// sent before it read the upload); this handle can still read that answer. On systems without
// such handles (Windows discards what was received once the connection is reset) it reads
// nothing.
class SpareHandle
{
  public:
    SpareHandle() = default;
    SpareHandle(const SpareHandle &) = delete;
    SpareHandle &operator=(const SpareHandle &) = delete;
    ~SpareHandle() { close(); }

    void keep(qintptr descriptor)
    {
        close();
#ifdef Q_OS_UNIX
        if (descriptor >= 0) m_fd = ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, 0);
#else
        Q_UNUSED(descriptor);
#endif
    }

    // Hands `sink` what has arrived and not been read yet, piece by piece, until there is no more
    // or `sink` returns false.
    template <typename Sink> void drain(Sink sink)
    {
#ifdef Q_OS_UNIX
        if (m_fd < 0) return;
        char buffer[16 * 1024];
        while (true) {
            const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count <= 0 || !sink(QByteArrayView(buffer, count))) return;
        }
#else
        Q_UNUSED(sink);
#endif
    }

    void close()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0) ::close(m_fd);
#endif
        m_fd = -1;
    }

  private:
    int m_fd = -1;
};

QString unreadableFileMessage(const QString &remoteName)
{
    return QStringLiteral("Le fichier local de « ") + remoteName +
           QStringLiteral(" » ne peut pas être lu. Vérifiez qu'il est accessible, puis renvoyez "
                          "le programme.");
}

// One HTTP/1.1 request on its own connection, written and read here rather than by
// QNetworkAccessManager: the upload needs to know what the player has really taken (for the
// progress and for the inactivity limit) and must never hold a file in memory. Each phase has its
// own limit: connecting, sending (silence between two accepted writes), receiving (silence
// while waiting for or reading the reply).
//
// The coroutine awaits it through Awaiter and is resumed from the event loop, never from inside
// a socket signal, so it may drop the exchange at once.
class Exchange : public QObject
{
  public:
    Exchange(QObject &client, Call &call)
        : m_connect(call.connect), m_limits(call.limits), m_onProgress(std::move(call.onProgress)),
          m_body(std::move(call.body))
    {
        m_timer.setSingleShot(true);
        // A coarse timer may fire a few percent early and cut a player that is within its limit.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(Failure::timeout); });
        // The DeviceApi that started the request is gone: its screen no longer waits.
        connect(&client, &QObject::destroyed, this, [this] { finish(Failure::cancelled); });
        if (call.cancel) {
            m_cancel = call.cancel;
            if (m_cancel->isCancelled()) {
                finish(Failure::cancelled);
                return;
            }
            m_cancelId = m_cancel->subscribe([this] { finish(Failure::cancelled); });
        }
        start(call);
    }

    ~Exchange() override
    {
        if (m_cancel) m_cancel->unsubscribe(m_cancelId);
        release();
    }

    struct Awaiter
    {
        Exchange *exchange;
        bool await_ready() const noexcept { return exchange->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) { exchange->m_waiter = waiter; }
        Outcome await_resume() { return std::move(exchange->m_outcome); }
    };

  private:
    enum class Phase { connecting, sending, receiving };

    void start(const Call &call)
    {
        for (const BodySegment &segment : m_body) {
            m_bodyTotal += segment.filePath.isEmpty() ? segment.bytes.size() : segment.fileSize;
        }
        QByteArray target = call.url.path(QUrl::FullyEncoded).toUtf8();
        if (call.url.hasQuery()) target += '?' + call.url.query(QUrl::FullyEncoded).toUtf8();
        m_head = call.method + ' ' + target +
                 " HTTP/1.1\r\nHost: " + call.url.host(QUrl::FullyEncoded).toUtf8() + ':' +
                 QByteArray::number(call.url.port()) +
                 "\r\nAccept: application/json\r\nConnection: close\r\n";
        if (call.method != "GET") {
            if (!call.contentType.isEmpty()) m_head += "Content-Type: " + call.contentType + "\r\n";
            m_head += "Content-Length: " + QByteArray::number(m_bodyTotal) + "\r\n";
        }
        m_head += "\r\n";

        m_socket = new QTcpSocket(this);
        m_socket->setProxy(QNetworkProxy::NoProxy);
        connect(m_socket, &QTcpSocket::connected, this, [this] { onConnected(); });
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { onWritten(n); });
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { onReadable(); });
        connect(m_socket, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError error) { onSocketError(error); });
        arm(m_connect);
        m_socket->connectToHost(call.url.host(), static_cast<quint16>(call.url.port()));
    }

    void arm(milliseconds limit)
    {
        if (!m_done) m_timer.start(limit);
    }

    void onConnected()
    {
        m_spare.keep(m_socket->socketDescriptor());
        m_phase = Phase::sending;
        arm(m_limits.send);
        m_socket->write(m_head);
        pump();
    }

    // Tops the socket's buffer up from the body.
    void pump()
    {
        while (!m_done && m_segment < m_body.size() && m_socket->bytesToWrite() < kWriteAhead) {
            const BodySegment &segment = m_body[m_segment];
            if (segment.filePath.isEmpty()) {
                m_socket->write(segment.bytes);
                ++m_segment;
                continue;
            }
            if (!m_file.isOpen()) {
                m_file.setFileName(segment.filePath);
                m_fileLeft = segment.fileSize;
                if (!m_file.open(QIODevice::ReadOnly)) {
                    finish(Failure::localFile, unreadableFileMessage(segment.remoteName));
                    return;
                }
            }
            if (m_fileLeft > 0) {
                if (m_chunk.size() != kChunk) m_chunk.resize(kChunk);
                const qint64 read = m_file.read(m_chunk.data(), std::min(kChunk, m_fileLeft));
                if (read <= 0) {
                    // Shorter than when the form was made, or a read error.
                    finish(Failure::localFile, unreadableFileMessage(segment.remoteName));
                    return;
                }
                m_socket->write(m_chunk.constData(), read);
                m_fileLeft -= read;
            }
            if (m_fileLeft == 0) {
                m_file.close();
                ++m_segment;
            }
        }
    }

    void onWritten(qint64 count)
    {
        if (m_done) return;
        m_written += count;
        const qint64 bodySent = std::clamp<qint64>(m_written - m_head.size(), 0, m_bodyTotal);
        if (bodySent > m_reported) {
            m_reported = bodySent;
            if (m_onProgress) m_onProgress(bodySent, m_bodyTotal);
        }
        if (m_phase != Phase::sending) return;
        if (m_written >= m_head.size() + m_bodyTotal) {
            m_phase = Phase::receiving;
            arm(m_limits.receive);
            return;
        }
        arm(m_limits.send);
        pump();
    }

    void onReadable()
    {
        if (m_done) return;
        // A player may answer before it has read the whole body (a refusal); the answer counts.
        if (m_phase == Phase::receiving) arm(m_limits.receive);
        m_reply.feed(m_socket->readAll());
        settle();
    }

    void onSocketError(QAbstractSocket::SocketError error)
    {
        if (m_done) return;
        if (m_phase != Phase::connecting) {
            // A player that refuses an upload may answer and close before it has read the body:
            // our next write then fails, but its answer is what the user must see.
            readWhatArrived();
            if (m_reply.state() == HttpReplyReader::State::done ||
                m_reply.state() == HttpReplyReader::State::failed) {
                settle();
                return;
            }
        }
        if (error == QAbstractSocket::RemoteHostClosedError) {
            // A reply without a length ends here; any other is cut short.
            m_reply.close();
            settle();
            return;
        }
        switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
        case QAbstractSocket::HostNotFoundError:
        case QAbstractSocket::NetworkError:
        case QAbstractSocket::SocketAccessError:
            if (m_phase == Phase::connecting) {
                finish(Failure::connection);
                return;
            }
            break;
        case QAbstractSocket::SocketTimeoutError:
            finish(Failure::timeout);
            return;
        default:
            break;
        }
        finish(Failure::other, QStringLiteral("échec de l'échange (code %1).").arg(int(error)));
    }

    void readWhatArrived()
    {
        if (m_socket && m_socket->isOpen()) m_reply.feed(m_socket->readAll());
        m_spare.drain([this](QByteArrayView bytes) {
            return m_reply.feed(bytes) == HttpReplyReader::State::head ||
                   m_reply.state() == HttpReplyReader::State::body;
        });
    }

    // Hands the reply to the waiting coroutine once it is whole, or the reason it cannot be read.
    void settle()
    {
        switch (m_reply.state()) {
        case HttpReplyReader::State::head:
        case HttpReplyReader::State::body:
            return;
        case HttpReplyReader::State::done:
            m_outcome.status = m_reply.status();
            m_outcome.body = m_reply.takeBody();
            complete();
            return;
        case HttpReplyReader::State::failed:
            break;
        }
        switch (m_reply.error()) {
        case HttpReplyReader::Error::bodyTooLarge:
            finish(Failure::other, kTooLarge);
            return;
        case HttpReplyReader::Error::truncated:
            finish(Failure::other, kClosed);
            return;
        default:
            finish(Failure::other, kGarbled);
            return;
        }
    }

    void complete()
    {
        const int status = m_outcome.status.value_or(0);
        finish(status >= 200 && status <= 299 ? Failure::none : Failure::badStatus);
    }

    void finish(Failure failure, QString detail = {})
    {
        if (m_done) return;
        m_done = true;
        m_outcome.failure = failure;
        m_outcome.detail = std::move(detail);
        if (failure != Failure::badStatus && failure != Failure::none) {
            m_outcome.status.reset();
            m_outcome.body.clear();
        }
        m_timer.stop();
        release();
        if (m_waiter) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter = m_waiter] { waiter.resume(); },
                Qt::QueuedConnection);
            m_waiter = {};
        }
    }

    // Closes the connection; the socket goes with this object or on the event loop.
    void release()
    {
        m_file.close();
        m_spare.close();
        if (!m_socket) return;
        QTcpSocket *socket = m_socket;
        m_socket = nullptr;
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }

    milliseconds m_connect;
    DeviceApiLimits m_limits;
    DeviceApi::ProgressCallback m_onProgress;
    std::vector<BodySegment> m_body;
    std::optional<CancelToken> m_cancel;
    int m_cancelId = 0;
    QTimer m_timer;
    QTcpSocket *m_socket = nullptr;
    SpareHandle m_spare;
    Phase m_phase = Phase::connecting;

    QByteArray m_head;
    qint64 m_bodyTotal = 0;
    size_t m_segment = 0;
    QFile m_file;
    qint64 m_fileLeft = 0;
    QByteArray m_chunk;
    qint64 m_written = 0;
    qint64 m_reported = 0;

    HttpReplyReader m_reply{{.maxHead = kMaxReplyHead, .maxBody = DeviceApi::maxReplyBytes}};

    bool m_done = false;
    Outcome m_outcome;
    std::coroutine_handle<> m_waiter;
};

QCoro::Task<Outcome> perform(QObject &client, Call call)
{
    // The exchange starts before the first suspension, while the caller still holds `client`.
    auto exchange = std::make_unique<Exchange>(client, call);
    co_return co_await Exchange::Awaiter{exchange.get()};
}

// The player's URL for `path`, built from parts so that no address text can change its meaning.
QUrl playerUrl(const QString &ip, int port, const QString &path,
               const std::optional<QString> &face = std::nullopt)
{
    // A stored address is read as decimal whatever zeros it carries: the URL's own reader would
    // take "010" for octal and reach another host.
    const std::optional<QString> host = requestHost(ip);
    if (!isPlayerPort(port) || !host) throw DeviceApiException(kBadAddress);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(*host);
    url.setPort(port);
    url.setPath(path);
    if (face) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("face"), *face);
        url.setQuery(query);
    }
    return url;
}

QByteArray jsonBytes(const Json &value)
{
    // Text from our records is valid UTF-8; anything else is replaced rather than thrown.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

enum class BodyForm { object, notObject, invalid };

struct ParsedBody
{
    BodyForm form = BodyForm::notObject;
    Json object;
};

ParsedBody parseBody(const QByteArray &body)
{
    if (body.isEmpty()) return {};
    std::optional<Json> parsed = json::parse(body, 64);
    if (!parsed) return {BodyForm::invalid, {}};
    if (!parsed->is_object()) return {};
    return {BodyForm::object, std::move(*parsed)};
}

// The reply as a JSON object, or the failure the user sees.
Json asJsonMap(const QByteArray &body)
{
    ParsedBody parsed = parseBody(body);
    if (parsed.form == BodyForm::invalid) throw DeviceApiException(kUnreadable);
    if (parsed.form == BodyForm::notObject) throw DeviceApiException(kUnexpected);
    return std::move(parsed.object);
}

// `text` cut to `limit` characters followed by "…", never splitting a surrogate pair.
QString cutText(const QString &text, int limit)
{
    if (text.size() <= limit) return text;
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end) + QStringLiteral("…");
}

std::optional<QString> messageOf(const Json &object)
{
    const auto it = object.find("message");
    if (it == object.end() || !it->is_string()) return std::nullopt;
    QString message = json::toQString(it->get<std::string>());
    // An empty message says nothing; our own text says more.
    if (message.trimmed().isEmpty()) return std::nullopt;
    return cutText(message, DeviceApi::maxPlayerMessage);
}

// The "message" text of an error reply, if it has one.
std::optional<QString> extractServerMessage(const QByteArray &body)
{
    const ParsedBody parsed = parseBody(body);
    if (parsed.form != BodyForm::object) return std::nullopt;
    return messageOf(parsed.object);
}

QString friendlyMessage(const Outcome &outcome)
{
    switch (outcome.failure) {
    case Failure::timeout:
        return kTimeout;
    case Failure::cancelled:
        return kCancelled;
    case Failure::connection:
        return kUnreachable;
    case Failure::badStatus: {
        const int status = outcome.status.value_or(0);
        const std::optional<QString> message = extractServerMessage(outcome.body);
        if (status == 400) {
            return message ? QStringLiteral("L'écran a rejeté la playlist : ") + *message
                           : QStringLiteral("L'écran a rejeté la playlist (format invalide).");
        }
        if (status == 500) {
            return message
                       ? QStringLiteral("Erreur sur l'écran lors de l'écriture du programme : ") +
                             *message
                       : QStringLiteral("Erreur sur l'écran lors de l'écriture du programme.");
        }
        const QString head =
            QStringLiteral("L'écran a répondu avec une erreur (code %1)").arg(status);
        return message ? head + QStringLiteral(" : ") + *message : head + QLatin1Char('.');
    }
    case Failure::localFile:
        return outcome.detail;
    case Failure::other:
    case Failure::none:
        break;
    }
    return QStringLiteral("Erreur réseau : ") + outcome.detail;
}

DeviceApiException generalFailure(const Outcome &outcome)
{
    return DeviceApiException(friendlyMessage(outcome), outcome.status);
}

// Failures of the kiosk settings: an old player lacks the routes, a newer one explains itself.
DeviceApiException legalMailFailure(const Outcome &outcome)
{
    if (outcome.failure != Failure::badStatus) return generalFailure(outcome);
    const int status = outcome.status.value_or(0);
    if (status == 404) return DeviceApiException(kTooOld, 404);
    if (std::optional<QString> message = extractServerMessage(outcome.body)) {
        return DeviceApiException(*message, status);
    }
    return DeviceApiException(
        QStringLiteral("L'écran a répondu avec une erreur (code %1).").arg(status), status);
}

std::optional<Json> objectAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return std::nullopt;
    return *it;
}

QString cutForEcho(const QByteArray &body)
{
    return cutText(QString::fromUtf8(body), DeviceApi::maxEchoedReply);
}

// Headers of one form part, opening it.
QByteArray partHead(const QByteArray &boundary, const QString &name, const QString &fileName,
                    const QByteArray &contentType)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() +
           "\"; filename=\"" + fileName.toUtf8() + "\"\r\nContent-Type: " + contentType +
           "\r\n\r\n";
}

QByteArray newBoundary()
{
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray boundary = "vitrel-pannex-";
    for (int i = 0; i < 32; ++i) {
        boundary += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)];
    }
    return boundary;
}

QString missingFileMessage(const QString &remoteName)
{
    return QStringLiteral("Le fichier local de « ") + remoteName +
           QStringLiteral(" » est introuvable (a-t-il été déplacé ou supprimé depuis ?). "
                          "Ré-ouvrez le programme et remplacez ce média.");
}

QCoro::Task<> postCommand(QObject &http, DeviceApiTimeouts timeouts, QUrl url, Json body)
{
    Call call{.method = "POST",
              .url = std::move(url),
              .contentType = "application/json",
              .body = {{.bytes = jsonBytes(body)}},
              .connect = timeouts.connect,
              .limits = timeouts.command};
    const Outcome outcome = co_await perform(http, std::move(call));
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
}

QCoro::Task<std::optional<Json>> infoObject(QObject &http, DeviceApiTimeouts timeouts, QUrl url,
                                            const char *key)
{
    Call call{.url = std::move(url), .connect = timeouts.connect, .limits = timeouts.info};
    const Outcome outcome = co_await perform(http, std::move(call));
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    co_return objectAt(asJsonMap(outcome.body), key);
}

// `key`: the reply's object to return; nullptr when the reply does not matter.
QCoro::Task<std::optional<Json>> postLegal(QObject &http, milliseconds connect,
                                           DeviceApiLimits limits, QUrl url, Json body,
                                           const char *key)
{
    Call call{.method = "POST",
              .url = std::move(url),
              .contentType = "application/json",
              .body = {{.bytes = jsonBytes(body)}},
              .connect = connect,
              .limits = limits};
    const Outcome outcome = co_await perform(http, std::move(call));
    if (outcome.failure != Failure::none) throw legalMailFailure(outcome);
    if (!key) co_return std::nullopt;
    co_return objectAt(asJsonMap(outcome.body), key);
}

// A GET without body, or a POST with the body.
Call readOrPost(QUrl url, const std::optional<Json> &body, milliseconds connect,
                DeviceApiLimits limits)
{
    Call call{.url = std::move(url), .connect = connect, .limits = limits};
    if (body) {
        call.method = "POST";
        call.contentType = "application/json";
        call.body.push_back({.bytes = jsonBytes(*body)});
    }
    return call;
}

} // namespace

DeviceApiTimeouts DeviceApiTimeouts::uniform(std::chrono::milliseconds limit)
{
    const DeviceApiLimits limits{limit, limit};
    return {limit, limits, limits, limits, limits, limits, limits};
}

DeviceApi::DeviceApi() : DeviceApi(Timeouts{})
{}

DeviceApi::DeviceApi(Timeouts timeouts)
    : m_lifetime(std::make_unique<QObject>()), m_timeouts(timeouts)
{}

DeviceApi::~DeviceApi() = default;

QString DeviceApi::guessContentType(const QString &remoteName)
{
    const qsizetype dot = remoteName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QStringLiteral("application/octet-stream");
    const QString extension = remoteName.mid(dot + 1).toLower();
    static const std::pair<const char *, const char *> known[] = {
        {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"}, {"png", "image/png"},
        {"gif", "image/gif"},       {"webp", "image/webp"}, {"mp4", "video/mp4"},
        {"mov", "video/quicktime"}, {"m4v", "video/x-m4v"}, {"webm", "video/webm"},
    };
    for (const auto &[ext, type] : known) {
        if (extension == QLatin1String(ext)) return QLatin1String(type);
    }
    // By the name alone: the remote name is not a file on this computer.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(remoteName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return QStringLiteral("application/octet-stream");
    return type.name();
}

QCoro::Task<DeviceInfo> DeviceApi::getInfo(QString ip, int port)
{
    Call call{.url = playerUrl(ip, port, QStringLiteral("/info")),
              .connect = m_timeouts.connect,
              .limits = m_timeouts.info};
    const Outcome outcome = co_await perform(*m_lifetime, std::move(call));
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    const Json reply = asJsonMap(outcome.body);
    try {
        co_return DeviceInfo::fromJson(reply);
    } catch (const JsonTypeError &error) {
        throw DeviceApiException(error.message());
    }
}

QCoro::Task<> DeviceApi::sendCommand(QString ip, int port, PlayerCommand command)
{
    // Arguments are built before the co_await: GCC 12 destroys temporaries made inside one
    // twice.
    QUrl url = playerUrl(ip, port, QStringLiteral("/command"));
    Json body = Json::object();
    body["action"] = json::toStd(wireName(command));
    co_await postCommand(*m_lifetime, m_timeouts, std::move(url), std::move(body));
}

QCoro::Task<> DeviceApi::setOrientation(QString ip, int port, ScreenOrientationMode mode)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/command"));
    Json body = Json::object();
    body["action"] = "set_orientation";
    body["orientation"] = json::toStd(wireName(mode));
    co_await postCommand(*m_lifetime, m_timeouts, std::move(url), std::move(body));
}

QCoro::Task<> DeviceApi::setScreenType(QString ip, int port, ScreenType type)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/command"));
    Json body = Json::object();
    body["action"] = "set_screen_type";
    body["screenType"] = json::toStd(wireName(type));
    co_await postCommand(*m_lifetime, m_timeouts, std::move(url), std::move(body));
}

QCoro::Task<> DeviceApi::sendManifest(QString ip, int port, std::optional<QString> face,
                                      QList<PlaylistUploadFile> uploads, Json manifest,
                                      ProgressCallback onProgress,
                                      std::optional<CancelToken> cancelToken)
{
    const QUrl url = playerUrl(ip, port, QStringLiteral("/playlist"), face);

    // Every file is looked for before a byte leaves: half a programme on a player is worse
    // than the old one.
    for (const PlaylistUploadFile &upload : uploads) {
        if (!isSafePlayerFileName(upload.remoteName)) {
            throw DeviceApiException(
                QStringLiteral("Le nom « %1 » ne peut pas être envoyé à l'écran (caractères "
                               "interdits). Ré-ouvrez le programme et remplacez ce média.")
                    .arg(upload.remoteName.simplified()));
        }
        if (!QFileInfo(upload.localPath).isFile()) {
            throw DeviceApiException(missingFileMessage(upload.remoteName));
        }
    }
    // One part per remote name: a later upload under a name already taken replaces the content
    // and keeps the earlier place.
    QList<PlaylistUploadFile> parts;
    for (const PlaylistUploadFile &upload : uploads) {
        const auto same = std::find_if(parts.begin(), parts.end(), [&](const auto &part) {
            return part.remoteName == upload.remoteName;
        });
        if (same != parts.end()) {
            same->localPath = upload.localPath;
        } else {
            parts.append(upload);
        }
    }

    // The form is written here, part by part, so that each file is read from disk as the
    // player takes it. Each file's length is fixed now; a file that then shrinks fails the upload.
    const QByteArray boundary = newBoundary();
    Call call{.method = "POST",
              .url = url,
              .contentType = "multipart/form-data; boundary=" + boundary,
              .connect = m_timeouts.connect,
              .limits = m_timeouts.upload,
              .onProgress = std::move(onProgress),
              .cancel = std::move(cancelToken)};
    call.body.push_back(
        {.bytes = partHead(boundary, QStringLiteral("manifest"), QStringLiteral("manifest.json"),
                           "application/json; charset=utf-8") +
                  jsonBytes(manifest) + "\r\n"});
    for (const PlaylistUploadFile &upload : parts) {
        QFile file(upload.localPath);
        if (!file.open(QIODevice::ReadOnly)) {
            throw DeviceApiException(unreadableFileMessage(upload.remoteName));
        }
        call.body.push_back({.bytes = partHead(boundary, upload.remoteName, upload.remoteName,
                                               guessContentType(upload.remoteName).toUtf8())});
        call.body.push_back({.filePath = upload.localPath,
                             .remoteName = upload.remoteName,
                             .fileSize = file.size()});
        call.body.push_back({.bytes = "\r\n"});
    }
    call.body.push_back({.bytes = "--" + boundary + "--\r\n"});

    const Outcome outcome = co_await perform(*m_lifetime, std::move(call));
    // Cancelled by the caller, or the DeviceApi dropped by its screen: either way nobody waits
    // for a message.
    if (outcome.failure == Failure::cancelled) throw UploadCancelled();
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    const Json reply = asJsonMap(outcome.body);
    const auto status = reply.find("status");
    if (status == reply.end() || *status != "ok") {
        throw DeviceApiException(QStringLiteral("L'écran a répondu sans confirmer l'envoi (") +
                                 cutForEcho(outcome.body) + QStringLiteral(")."));
    }
}

QCoro::Task<Json> DeviceApi::door(QString ip, int port, std::optional<Json> body)
{
    Call call = readOrPost(playerUrl(ip, port, QStringLiteral("/door")), body, m_timeouts.connect,
                           m_timeouts.doorAndQueue);
    const Outcome outcome = co_await perform(*m_lifetime, std::move(call));
    if (outcome.failure == Failure::badStatus && outcome.status == 404) {
        // Players without the door plate answer "Route inconnue …"; any other message is the
        // door plate explaining itself.
        const ParsedBody parsed = parseBody(outcome.body);
        const std::optional<QString> message =
            parsed.form == BodyForm::object ? messageOf(parsed.object) : std::nullopt;
        if (message && !message->startsWith(QLatin1String("Route inconnue"))) {
            throw DeviceApiException(*message, 404);
        }
        throw DeviceApiException(kNoDoor, 404);
    }
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    std::optional<Json> door = objectAt(asJsonMap(outcome.body), "door");
    if (!door) throw DeviceApiException(kUnexpectedDoor);
    co_return std::move(*door);
}

QCoro::Task<Json> DeviceApi::queue(QString ip, int port, std::optional<Json> body)
{
    Call call = readOrPost(playerUrl(ip, port, QStringLiteral("/queue")), body, m_timeouts.connect,
                           m_timeouts.doorAndQueue);
    const Outcome outcome = co_await perform(*m_lifetime, std::move(call));
    if (outcome.failure == Failure::badStatus) {
        if (outcome.status == 404) throw DeviceApiException(kNoQueue, 404);
        const ParsedBody parsed = parseBody(outcome.body);
        // An empty or non-object error body is a reply we cannot use at all; invalid JSON falls
        // through to the general message, which at least gives the status.
        if (parsed.form == BodyForm::notObject) throw DeviceApiException(kUnexpected);
        if (parsed.form == BodyForm::object) {
            if (std::optional<QString> message = messageOf(parsed.object)) {
                throw DeviceApiException(*message, outcome.status);
            }
        }
    }
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    co_return asJsonMap(outcome.body);
}

QCoro::Task<std::optional<Json>> DeviceApi::getLegalAlertState(QString ip, int port)
{
    // objectAt hands back a copy, which the caller may change freely.
    QUrl url = playerUrl(ip, port, QStringLiteral("/info"));
    co_return co_await infoObject(*m_lifetime, m_timeouts, std::move(url), "legalAlerts");
}

QCoro::Task<std::optional<Json>> DeviceApi::getLegalMailState(QString ip, int port)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/info"));
    co_return co_await infoObject(*m_lifetime, m_timeouts, std::move(url), "legalMail");
}

QCoro::Task<std::optional<Json>> DeviceApi::sendLegalAlertSettings(QString ip, int port, Json body)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/legal/alert-settings"));
    co_return co_await postLegal(*m_lifetime, m_timeouts.connect, m_timeouts.legalSettings,
                                 std::move(url), std::move(body), "legalAlerts");
}

QCoro::Task<std::optional<Json>> DeviceApi::sendLegalMailSettings(QString ip, int port, Json body)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/legal/mail-settings"));
    co_return co_await postLegal(*m_lifetime, m_timeouts.connect, m_timeouts.legalSettings,
                                 std::move(url), std::move(body), "legalMail");
}

QCoro::Task<> DeviceApi::sendLegalMailTest(QString ip, int port, QString to)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/legal/mail-test"));
    Json body = Json::object();
    body["to"] = json::toStd(to);
    co_await postLegal(*m_lifetime, m_timeouts.connect, m_timeouts.mailTest, std::move(url),
                       std::move(body), nullptr);
}

} // namespace vp
