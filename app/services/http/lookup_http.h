#pragma once

#include "services/http/http_transport.h"
#include "services/http/lookup_answer.h"
#include "utils/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace vp {

// What the lookup clients may be given instead of the defaults (tests shorten the limits and
// trust their own certificate authority).
struct LookupOptions
{
    HttpTimeLimits search = HttpTimeLimits::search();
    HttpTimeLimits photoSearch = HttpTimeLimits::photoSearch();
    HttpTimeLimits downloadNotice = HttpTimeLimits::downloadNotice();
    HttpTimeLimits photoDownload = HttpTimeLimits::photoDownload();
    // Answers of the search services are a few kilobytes.
    qint64 maxAnswerBytes = 4 * 1024 * 1024;
    // A photo is held in memory until the dialog stores it.
    qint64 maxPhotoBytes = 40 * 1024 * 1024;
    // The certificate authorities every request trusts in place of the system's, as PEM text;
    // the system's when empty (tests give the system's and theirs).
    QByteArray trustedAuthorities;

    // Every limit set to `limit`.
    static LookupOptions uniform(std::chrono::milliseconds limit);
};

struct LookupRequest
{
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray contentType;
    QByteArray body;
    HttpTimeLimits limits;
    qint64 maxBytes = 0;
    // The peers the address may resolve to (see HttpPeers).
    HttpPeers peers = HttpPeers::any;
};

// The one way the lookup clients reach their web services: one request at a time per call,
// its own limits, no redirect followed (requests carry keys), TLS errors never ignored, the
// body read up to a size limit, every failure reduced to its kind.
class LookupHttp
{
  public:
    explicit LookupHttp(LookupOptions options = {});
    ~LookupHttp();
    LookupHttp(const LookupHttp &) = delete;
    LookupHttp &operator=(const LookupHttp &) = delete;

    const LookupOptions &options() const { return m_options; }

    // The address of `path` on the service named by a host setting: "host" or "host:port" for
    // https, or an address with its scheme, plain http being accepted for a loopback host only.
    // None when the setting does not name a host that way.
    // The query's values are sent exactly: "+", "&", "#" and "=" are escaped too, so no value
    // can change the meaning of the query or be read as a space.
    static std::optional<QUrl> serviceUrl(const QString &hostSetting, const QString &path,
                                          const QList<QPair<QString, QString>> &query = {});
    // Scheme, host and port of an address, lower-cased, with the scheme's default port filled in.
    static QString origin(const QUrl &url);

    // Runs one exchange. Never throws. A request whose address is not valid fails at once
    // with HttpFailure::badAddress.
    QCoro::Task<LookupAnswer> send(LookupRequest request);

    // The settings file named in the texts that ask the user to check a key.
    static QString settingsFileText();

    // Lenient readers for the services' answers: a missing key, or a value of another type,
    // reads as nothing (json::find gives any type).
    static QString text(const Json &object, std::string_view key);
    static const Json *objectAt(const Json &object, std::string_view key);
    static const Json *arrayAt(const Json &object, std::string_view key);

  private:
    LookupOptions m_options;
    std::unique_ptr<HttpTransport> m_transport;
};

// "Recherche impossible (code 401) : accès refusé. Vérifiez la clé <service> dans <file>.":
// the failure text shared by the searches.
QString searchFailureText(const LookupAnswer &answer, const QString &serviceName);

// "Recherche impossible : la clé <service> manque dans <file>.": a search with no key is not
// sent, it could only fail for a reason that hides the real one.
QString missingKeyText(const QString &serviceName);

} // namespace vp
