#include "services/maker_service_http.h"

#include "platform/file_failure.h"
#include "services/lookup_http.h"
#include "services/reply_release.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <vector>

namespace vp {

namespace {

using std::chrono::milliseconds;

// The body of an upload: the form's fixed bytes and the file, read from disk as the network
// asks for them. Random access, so the network library knows the size and can start over.
class FormBody : public QIODevice
{
  public:
    // Opens the file; the French reason when it cannot be read.
    std::optional<QString> prepare(const QByteArray &head, const QString &filePath,
                                   const QByteArray &tail)
    {
        m_head = head;
        m_tail = tail;
        m_file.setFileName(filePath);
        clearSystemError();
        if (!m_file.open(QIODevice::ReadOnly)) return systemFailureReason(lastSystemError());
        m_fileSize = m_file.size();
        if (!open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            return frenchSystemError(0);
        }
        return std::nullopt;
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_head.size() + m_fileSize + m_tail.size(); }

    bool seek(qint64 position) override
    {
        if (position < 0 || position > size()) return false;
        QIODevice::seek(position);
        m_offset = position;
        return true;
    }

  protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize && m_offset < size()) {
            const qint64 fileStart = m_head.size();
            const qint64 tailStart = fileStart + m_fileSize;
            qint64 count = 0;
            if (m_offset < fileStart) {
                count = qMin(maxSize - done, fileStart - m_offset);
                memcpy(data + done, m_head.constData() + m_offset, size_t(count));
            } else if (m_offset < tailStart) {
                if (m_file.pos() != m_offset - fileStart && !m_file.seek(m_offset - fileStart)) {
                    return -1;
                }
                count = m_file.read(data + done, qMin(maxSize - done, tailStart - m_offset));
                // A file that shrank after its size was announced cannot complete the form.
                if (count <= 0) return done > 0 ? done : -1;
            } else {
                count = qMin(maxSize - done, size() - m_offset);
                memcpy(data + done, m_tail.constData() + (m_offset - tailStart), size_t(count));
            }
            m_offset += count;
            done += count;
        }
        return done;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    QByteArray m_head;
    QByteArray m_tail;
    QFile m_file;
    qint64 m_fileSize = 0;
    qint64 m_offset = 0;
};

// A quoted parameter of a part head: quotes, backslashes and line breaks cannot end it early.
QByteArray quoted(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + '"';
}

struct Call
{
    QUrl url = {};
    QByteArray contentType = {};
    QByteArray body = {};
    std::unique_ptr<QIODevice> device = {};
    MakerServiceLimits limits = {};
    MakerServiceHttp::Progress onProgress = {};
    qint64 maxBytes = 0;
    const std::optional<QSslConfiguration> *tls = nullptr;
};

// One exchange, awaited by a coroutine of MakerServiceHttp. It says it is over from the event
// loop, never from inside a reply's signal, so the coroutine may drop it and its reply at once.
class Exchange : public QObject
{
    Q_OBJECT

  public:
    Exchange(QNetworkAccessManager &manager, Call call)
        : m_limits(call.limits), m_onProgress(std::move(call.onProgress)), m_maxBytes(call.maxBytes)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(false); });
        connect(&manager, &QObject::destroyed, this, [this] { finish(false); });

        QNetworkRequest request(call.url);
        // Every call carries the link's secret: an answer that points elsewhere is not followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        if (*call.tls) request.setSslConfiguration(**call.tls);
        request.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);
        request.setRawHeader("Accept", "application/json");
        m_streamed = call.device != nullptr;
        if (call.device) {
            request.setHeader(QNetworkRequest::ContentLengthHeader, call.device->size());
            m_reply = manager.post(request, call.device.get());
            // The network library reads the body until the reply is gone.
            call.device.release()->setParent(m_reply);
        } else {
            m_reply = manager.post(request, call.body);
        }
        connect(m_reply, &QNetworkReply::encrypted, this, [this] { arm(m_limits.send); });
        connect(m_reply, &QNetworkReply::uploadProgress, this,
                [this](qint64 sent, qint64 total) { onProgress(sent, total); });
        connect(m_reply, &QNetworkReply::requestSent, this, [this] { onRequestSent(); });
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { onReadable(); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { onReadable(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
        arm(m_limits.connect);
    }

    ~Exchange() override { release(); }

    bool isOver() const { return m_done; }
    MakerServiceReply takeReply() { return std::move(m_result); }

  signals:
    void over();

  private:
    void arm(milliseconds limit)
    {
        if (!m_done) m_timer.start(limit);
    }

    void onProgress(qint64 sent, qint64 total)
    {
        if (m_done || m_sent || total <= 0 || sent <= m_progress) return;
        m_progress = sent;
        if (m_onProgress) m_onProgress(sent, total);
        if (sent >= total) {
            onBodySent();
        } else {
            arm(m_limits.send);
        }
    }

    // The library says "sent" once the request's head is out; only the progress tells when a
    // body that is read as it goes has gone.
    void onRequestSent()
    {
        if (!m_streamed) onBodySent();
    }

    void onBodySent()
    {
        if (m_done || m_sent) return;
        m_sent = true;
        arm(m_limits.receive);
    }

    void onReadable()
    {
        if (m_done) return;
        arm(m_limits.receive);
        if (m_overflow) {
            m_reply->skip(m_reply->bytesAvailable());
            return;
        }
        m_bytes += m_reply->readAll();
        if (m_bytes.size() > m_maxBytes) {
            m_overflow = true;
            m_bytes.clear();
        }
    }

    void onFinished()
    {
        if (m_done) return;
        onReadable();
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = m_reply->error();
        // Errors below 200 are those of the connection (refused, dropped, time-out, TLS,
        // cancelled): the answer, if one was starting, is incomplete. From 200 on they only
        // restate the status.
        if (!status.isValid() || (error != QNetworkReply::NoError && int(error) < 200)) {
            finish(false);
            return;
        }
        m_result.status = status.toInt();
        if (std::optional<Json> parsed = json::parse(m_bytes); parsed && parsed->is_object()) {
            m_result.body = std::move(*parsed);
        }
        finish(true);
    }

    void finish(bool answered)
    {
        if (m_done) return;
        m_done = true;
        if (!answered) m_result = {};
        m_timer.stop();
        release();
        QMetaObject::invokeMethod(this, &Exchange::over, Qt::QueuedConnection);
    }

    void release() { releaseReply(m_reply, this); }

    MakerServiceLimits m_limits;
    MakerServiceHttp::Progress m_onProgress;
    qint64 m_maxBytes;
    QTimer m_timer;
    QPointer<QNetworkReply> m_reply;
    MakerServiceReply m_result;
    QByteArray m_bytes;
    qint64 m_progress = 0;
    bool m_streamed = false;
    bool m_sent = false;
    bool m_overflow = false;
    bool m_done = false;
};

std::optional<QUrl> callUrl(const QString &baseUrl, const QString &path)
{
    return LookupHttp::serviceUrl(baseUrl, QLatin1String(MakerServiceHttp::pathPrefix) + path);
}

QCoro::Task<MakerServiceReply> perform(QNetworkAccessManager &manager, Call call)
{
    // The exchange starts before the first suspension, while the caller still holds the client.
    auto exchange = std::make_unique<Exchange>(manager, std::move(call));
    if (!exchange->isOver()) co_await qCoro(exchange.get(), &Exchange::over);
    co_return exchange->takeReply();
}

} // namespace

MakerServiceHttp::MakerServiceHttp(MakerServiceOptions options)
    : m_options(std::move(options)), m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setAutoDeleteReplies(false);
}

MakerServiceHttp::~MakerServiceHttp() = default;

QCoro::Task<MakerServiceReply> MakerServiceHttp::post(QString path, Json body)
{
    const std::optional<QUrl> url = callUrl(m_options.baseUrl, path);
    // An address that is not https (nor http on loopback) would send the secret in the clear.
    if (!url) co_return MakerServiceReply{};
    Call call{.url = *url,
              .contentType = "application/json",
              .body = QByteArray::fromStdString(body.dump()),
              .limits = m_options.limits,
              .maxBytes = m_options.maxAnswerBytes,
              .tls = &m_options.tls};
    co_return co_await perform(*m_manager, std::move(call));
}

QCoro::Task<MakerServiceReply> MakerServiceHttp::upload(QString path, Fields fields,
                                                        QString filePath, Progress onProgress)
{
    const QByteArray boundary = "----vitrel" +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray head;
    for (const auto &[name, value] : fields) {
        head += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name) +
                "\r\n\r\n" + value.toUtf8() + "\r\n";
    }
    head += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=" +
            quoted(fileNameOf(filePath)) + "\r\nContent-Type: application/octet-stream\r\n\r\n";
    auto body = std::make_unique<FormBody>();
    if (const std::optional<QString> failure =
            body->prepare(head, filePath, "\r\n--" + boundary + "--\r\n")) {
        throw UnreadableFileError(cannotReadFile(fileNameOf(filePath), *failure));
    }
    const std::optional<QUrl> url = callUrl(m_options.baseUrl, path);
    if (!url) co_return MakerServiceReply{};
    Call call{.url = *url,
              .contentType = "multipart/form-data; boundary=" + boundary,
              .device = std::move(body),
              .limits = {m_options.limits.connect, m_options.uploadSend, m_options.uploadReceive},
              .onProgress = std::move(onProgress),
              .maxBytes = m_options.maxAnswerBytes,
              .tls = &m_options.tls};
    co_return co_await perform(*m_manager, std::move(call));
}

QString MakerServiceHttp::fileNameOf(const QString &path)
{
    const qsizetype cut =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString MakerServiceHttp::hostName(const QString &baseUrl)
{
    const QString setting = baseUrl.trimmed();
    const QUrl url(setting.contains(QLatin1String("://")) ? setting
                                                          : QStringLiteral("https://") + setting);
    return url.host();
}

} // namespace vp

#include "maker_service_http.moc"
