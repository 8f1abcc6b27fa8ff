#pragma once

#include "services/http/http_transport.h"
#include "services/http/maker_answer.h"
#include "services/http/service_error.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vp {

// Where a client of the maker's web service sends its calls, and how.
struct MakerServiceOptions
{
    // The setting `makerServiceBaseUrl`: an https origin (plain http only on a loopback address).
    QString baseUrl = {};
    HttpTimeLimits limits = HttpTimeLimits::makerCall();
    HttpTimeLimits upload = HttpTimeLimits::makerUpload();
    // Answers are a few kilobytes. A bigger failed answer keeps its status and loses its body; a
    // bigger success answer is cut (see MakerAnswer::cut).
    qint64 maxAnswerBytes = 1024 * 1024;
    // The certificate authorities every call trusts in place of the system's, as PEM text; the
    // system's when empty (tests give the system's and theirs).
    QByteArray trustedAuthorities = {};
};

// The calls of the maker's web service, shared by its clients. Every call carries the link's
// secret, so: the address must be https (or http on loopback), TLS errors are never ignored, no
// redirect is followed (a 3xx is an answer like any other), and nothing is retried or logged.
// Every HTTP status is an answer; anything that keeps a whole answer from coming (no connection,
// time-out, TLS, a dropped client, a success answer over the size limit) gives status 0 with an
// empty body, never an exception. The one exception is an upload's local file that cannot be
// read: a ServiceError, raised before anything is sent.
class MakerServiceHttp
{
  public:
    static constexpr const char *pathPrefix = "/wp-json/vitrel/v1";

    // Bytes of the form that the service has taken, and the form's size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;
    using Fields = QList<QPair<QString, QString>>;

    explicit MakerServiceHttp(MakerServiceOptions options);
    ~MakerServiceHttp();
    MakerServiceHttp(const MakerServiceHttp &) = delete;
    MakerServiceHttp &operator=(const MakerServiceHttp &) = delete;

    const MakerServiceOptions &options() const { return m_options; }

    // POSTs `body` as JSON to the base address + prefix + `path`.
    QCoro::Task<MakerAnswer> post(QString path, Json body);

    // POSTs a multipart form: the text `fields` in their order, then the part "file" read from
    // `filePath` as the service takes it (never held in memory), under fileNameOf(filePath).
    // A file that cannot be opened raises ServiceError before anything is sent.
    QCoro::Task<MakerAnswer> upload(QString path, Fields fields, QString filePath,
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
