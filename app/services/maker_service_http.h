#pragma once

#include "services/http_transport.h"
#include "services/maker_service_reply.h"
#include "utils/user_error.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vp {

// Limits of the calls of one client. `connect` bounds the wait for the connection (TLS
// included); `send` the silence while the request goes out, so an upload that keeps moving is
// never cut however long it takes; `receive` the silence while waiting for and reading the answer.
struct MakerServiceLimits
{
    std::chrono::milliseconds connect;
    std::chrono::milliseconds send;
    std::chrono::milliseconds receive;
};

// Where a client of the maker's web service sends its calls, and how.
struct MakerServiceOptions
{
    // The setting `makerServiceBaseUrl`: an https origin (plain http only on a loopback address).
    QString baseUrl = {};
    MakerServiceLimits limits{std::chrono::seconds(15), std::chrono::seconds(15),
                              std::chrono::seconds(60)};
    // The file uploads keep the connect limit and replace the other two.
    std::chrono::milliseconds uploadSend{std::chrono::seconds(600)};
    std::chrono::milliseconds uploadReceive{std::chrono::seconds(300)};
    // Answers are a few kilobytes; a bigger one keeps its status and loses its body.
    qint64 maxAnswerBytes = 1024 * 1024;
    // The certificate authorities every call trusts in place of the system's, as PEM text; the
    // system's when empty (tests give the system's and theirs).
    QByteArray trustedAuthorities = {};
};

// The calls of the maker's web service, shared by its clients. Every call carries the link's
// secret, so: the address must be https (or http on loopback), TLS errors are never ignored, no
// redirect is followed (a 3xx is an answer like any other), and nothing is retried or logged.
// Every HTTP status is an answer; anything that keeps an answer from coming (no connection,
// time-out, TLS, a dropped client) gives status 0 with an empty body, never an exception. The one
// exception is an upload's local file that cannot be read.
class MakerServiceHttp
{
  public:
    static constexpr const char *pathPrefix = "/wp-json/vitrel/v1";

    // Bytes of the form that the service has taken, and the form's size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;
    using Fields = QList<QPair<QString, QString>>;

    // A file of this computer that an upload cannot read, raised before anything is sent. Its
    // message names the file and says why, in French.
    class UnreadableFileError : public UserError
    {
      public:
        using UserError::UserError;
    };

    explicit MakerServiceHttp(MakerServiceOptions options);
    ~MakerServiceHttp();
    MakerServiceHttp(const MakerServiceHttp &) = delete;
    MakerServiceHttp &operator=(const MakerServiceHttp &) = delete;

    const MakerServiceOptions &options() const { return m_options; }

    // POSTs `body` as JSON to the base address + prefix + `path`.
    QCoro::Task<MakerServiceReply> post(QString path, Json body);

    // POSTs a multipart form: the text `fields` in their order, then the part "file" read from
    // `filePath` as the service takes it (never held in memory), under fileNameOf(filePath).
    // A file that cannot be opened raises UnreadableFileError before anything is sent.
    QCoro::Task<MakerServiceReply> upload(QString path, Fields fields, QString filePath,
                                          Progress onProgress);

    // The part of a local path after its last "/" or "\".
    static QString fileNameOf(const QString &path);
    // The host name of the service's address, as the failure texts name it.
    static QString hostName(const QString &baseUrl);

  private:
    MakerServiceOptions m_options;
    std::unique_ptr<HttpTransport> m_transport;
};

} // namespace vp
