#pragma once

#include "services/http/http_transport.h"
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

// Why an exchange failed. Only the kind is kept: the network library's own text quotes the
// request's address, and the services' keys travel in addresses.
enum class LookupFailure {
    none,
    badAddress, // the address setting or the address to fetch is not usable
    timeout,
    refused,
    hostNotFound,
    tls,
    closed, // connection dropped before the answer was complete
    tooLarge,
    unreadable, // a body that should be JSON is not
    status,     // the service answered with a status other than 2xx
    cancelled,  // the client was dropped while the request ran
    network,
};

struct LookupAnswer
{
    LookupFailure failure = LookupFailure::none;
    // The status of a failed answer (LookupFailure::status only).
    std::optional<int> status;
    // The body of the answer, also of a failed one when it was within the size limit.
    QByteArray body;
    // The Location header of a redirect (a status failure from 300 to 399), as sent; callers
    // that may follow it decide whether it is safe to.
    QByteArray location{};

    bool ok() const { return failure == LookupFailure::none; }
    // The failure in a few French words, without a final full stop; "erreur réseau" when
    // nothing more precise is known.
    QString description() const;
    // " (code 404)" for a failed answer, else empty.
    QString codePart() const;
    // The body as JSON. A body that does not parse turns the answer into an unreadable failure
    // and gives none.
    std::optional<Json> json();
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
    // with LookupFailure::badAddress.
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
