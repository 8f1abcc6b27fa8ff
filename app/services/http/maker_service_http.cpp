#include "services/http/maker_service_http.h"

#include "platform/file_failure.h"
#include "services/http/lookup_http.h"
#include "services/http/read_body.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <memory>

namespace vp {

namespace {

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

std::optional<QUrl> callUrl(const QString &baseUrl, const QString &path)
{
    return LookupHttp::serviceUrl(baseUrl, QLatin1String(MakerServiceHttp::pathPrefix) + path);
}

// Every HTTP status is an answer; a failed answer too large to read keeps its status, a success
// answer too large to read is no answer at all: an empty list or a lost state would pass for
// what the service said.
MakerAnswer replyOf(const QByteArray &body, int status, HttpFailure failure)
{
    MakerAnswer reply;
    if (failure == HttpFailure::tooLarge && status > 0) {
        if (isSuccessStatus(status)) {
            reply.cut = true;
        } else {
            reply.status = status;
        }
        return reply;
    }
    if (failure != HttpFailure::none) return reply;
    reply.status = status;
    if (std::optional<Json> parsed = json::parse(body); parsed && parsed->is_object()) {
        reply.body = std::move(*parsed);
    }
    return reply;
}

// replyOf, on a worker for a large answer (thousands of Pages or designs).
QCoro::Task<MakerAnswer> readReply(HttpResponse response)
{
    return readBody<MakerAnswer>(std::move(response.body), replyOf, response.status,
                                 response.failure);
}

} // namespace

MakerServiceHttp::MakerServiceHttp(MakerServiceOptions options)
    : m_options(std::move(options)),
      m_transport(std::make_unique<HttpTransport>(m_options.trustedAuthorities))
{}

MakerServiceHttp::~MakerServiceHttp() = default;

QCoro::Task<MakerAnswer> MakerServiceHttp::post(QString path, Json body)
{
    const std::optional<QUrl> url = callUrl(m_options.baseUrl, path);
    // An address that is not https (nor http on loopback) would send the secret in the clear.
    if (!url) co_return MakerAnswer{};
    HttpRequest request{
        .method = "POST",
        .url = *url,
        .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
        .body = {{.bytes = QByteArray::fromStdString(body.dump())}},
        .limits = m_options.limits,
        .maxAnswerBytes = m_options.maxAnswerBytes};
    // The exchange starts before the first suspension, while the caller still holds the client.
    QCoro::Task<HttpResponse> sending = m_transport->send(std::move(request));
    HttpResponse response = co_await sending;
    co_return co_await readReply(std::move(response));
}

QCoro::Task<MakerAnswer> MakerServiceHttp::upload(QString path, Fields fields, QString filePath,
                                                  Progress onProgress)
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
    // Opened now so that a file that cannot be read sends nothing; it is read again, as the
    // service takes it, by the transport.
    QFile file(filePath);
    clearSystemError();
    if (!file.open(QIODevice::ReadOnly)) {
        throw ServiceError(
            cannotReadFile(fileNameOf(filePath), systemFailureReason(lastSystemError())));
    }
    const qint64 fileSize = file.size();
    file.close();
    const std::optional<QUrl> url = callUrl(m_options.baseUrl, path);
    if (!url) co_return MakerAnswer{};
    HttpRequest request{.method = "POST",
                        .url = *url,
                        .headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary},
                                    {"Accept", "application/json"}},
                        .body = {{.bytes = head},
                                 {.filePath = filePath, .fileSize = fileSize},
                                 {.bytes = "\r\n--" + boundary + "--\r\n"}},
                        .limits = m_options.upload,
                        .maxAnswerBytes = m_options.maxAnswerBytes,
                        .onProgress = std::move(onProgress)};
    QCoro::Task<HttpResponse> sending = m_transport->send(std::move(request));
    HttpResponse response = co_await sending;
    co_return co_await readReply(std::move(response));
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
