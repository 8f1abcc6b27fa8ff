#pragma once

#include "models/accounts/publish_target.h"
#include "services/http/maker_answer.h"
#include "services/http/maker_service_http.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>
#include <span>
#include <utility>

namespace vp {

// A code of the service and its French text.
using CodeText = std::pair<const char *, const char *>;

// What one linked service (Facebook and Instagram, TikTok, Canva, Microsoft 365) does differently
// in the frame of AccountApi: where its calls go, how long they may last, and the words its texts
// put in their common shape. Each client holds one, made once for the program.
struct LinkedService
{
    // Below the service's prefix: "/meta" gives "/meta/start".
    const char *path;
    // The limits of its calls.
    HttpTimeLimits (*callLimits)();
    // The service as the texts name it: "Facebook".
    const char *name;
    // Said while the maker's service has no key for it: `notEnabled`, " sur ", the host, then
    // `notEnabledEnd`.
    const char *notEnabled;
    const char *notEnabledEnd;
    // Said after too many requests.
    const char *tooManyRequests;
    // The error codes of a 403 that end a link for good, and what a failed call says of them.
    std::span<const char *const> unlinkedErrors;
    const char *unlinkedText;
    // The "state" of a status answer that ends a link for good.
    std::span<const char *const> goneStates;
    // Whether a link ends with the 6-digit code shown in the browser.
    bool codeStep;
    // A file too heavy for the site, of a kind the service does not take, or that the site could
    // not store; none for a service that takes no file.
    const char *tooBig = nullptr;
    const char *badMedia = nullptr;
    const char *notStored = nullptr;
    // The failure codes only this service's calls give.
    std::span<const CodeText> ownFailures = {};
    // What follows "Accès non accordé dans <name>" when the user refused the link.
    const char *deniedHint = "";
    // The states of a waiting link that only this service reports as refused, with their texts;
    // each also ends a saved link for good.
    std::span<const CodeText> refusedStates = {};
    // The words after a failed destination's name, by its code, and when the service gave neither
    // a known code nor words of its own: "erreur de Meta".
    std::span<const CodeText> targetFailures = {};
    const char *targetFallback = "";
};

// The identifier and secret the maker's service issued for a link, as every call names it.
struct LinkKey
{
    QString id;
    QString secret;

    template <typename Link> static LinkKey of(const Link &link) { return {link.id, link.secret}; }
};

// The client of the maker's web service for one linked service: its link (start, status, the
// code, disconnect), and the French texts of its answers. Each client gives its LinkedService and
// its own calls and records.
//
// Each screen makes its own and drops it when it closes; dropping it ends its calls with status
// 0. No call throws for an answer of any status or for a transport failure; a file to send that
// cannot be read raises ServiceError, before anything is sent: the user is told about the file
// on this computer, not about the site.
class AccountApi
{
  public:
    using Progress = MakerServiceHttp::Progress;

    // The address setting, with the service's own limits; or all the options.
    AccountApi(const LinkedService &service, QString baseUrl);
    AccountApi(const LinkedService &service, MakerServiceOptions options);
    virtual ~AccountApi();
    AccountApi(const AccountApi &) = delete;
    AccountApi &operator=(const AccountApi &) = delete;

    const LinkedService &linkedService() const { return m_service; }
    const HttpTimeLimits &limits() const { return m_http.options().limits; }
    // The service's address setting, as the failure texts name its host.
    const QString &baseUrl() const { return m_http.options().baseUrl; }

    QCoro::Task<MakerAnswer> start() { return post("start", Json::object()); }
    template <typename Link> QCoro::Task<MakerAnswer> status(const Link &link)
    {
        return post("status", credentials(LinkKey::of(link)));
    }
    template <typename Link> QCoro::Task<MakerAnswer> confirm(const Link &link, QString code)
    {
        return post("confirm", credentials(LinkKey::of(link), "code", code));
    }
    template <typename Link> QCoro::Task<MakerAnswer> disconnect(const Link &link)
    {
        return post("disconnect", credentials(LinkKey::of(link)));
    }
    // The state of a publication the service goes on with.
    template <typename Link> QCoro::Task<MakerAnswer> job(const Link &link, QString jobId)
    {
        return post("job", credentials(LinkKey::of(link), "job", jobId));
    }

    // {"connection": id, "secret": secret}, and `value` under `key` when one is given.
    static Json credentials(const LinkKey &key, const char *name = nullptr,
                            const QString &value = {});

    // The answer says the link is over for good.
    static bool isGone(const LinkedService &service, const MakerAnswer &answer);
    // Whether `error` is a code of a link the service no longer holds.
    static bool isUnlinked(const LinkedService &service, const QString &error);
    // The French text of a failed answer; `baseUrl` is the service's address setting.
    static QString message(const LinkedService &service, const MakerAnswer &answer,
                           const QString &baseUrl);
    // The French words placed after a failed destination's name.
    static QString targetMessage(const LinkedService &service, const PublishTarget &target);
    // Said when the saved link is found gone, and when the service reports the waiting one
    // refused or over, by its "state".
    static QString goneText(const LinkedService &service);
    static QString refusedText(const LinkedService &service, const QString &state);

    // Why the link is kept after a disconnect answered with `status`; none when it may be
    // forgotten. With no answer, or a failure of the service itself, the access may still be
    // open there, and the secret is what a later try needs to withdraw it.
    static std::optional<QString> disconnectKept(int status);
    // The text of a call that came back with status 0: no answer, or an answer cut (see
    // MakerAnswer::cut).
    static QString noAnswerText(const QString &baseUrl, bool cut = false);
    // The wrong-code text with the tries left (the body's "left").
    static QString badCodeText(const Json &body);
    // "Erreur du site (<status>)."
    static QString siteErrorText(int status);
    // Said when the service has forgotten a link after too many wrong codes.
    static QString tooManyTriesText();

    // The 403 codes of a link the service no longer holds, as most services give them.
    static constexpr const char *commonUnlinked[] = {"unknown_connection", "revoked",
                                                     "not_connected"};
    // The states of a status answer that end a link for good, as most services give them.
    static constexpr const char *commonGoneStates[] = {"revoked", "denied", "error", "expired"};

  protected:
    // Posts `body` to the service's `action` ("start", "status" ...).
    QCoro::Task<MakerAnswer> post(const char *action, Json body);
    // Sends the file with the link's credentials and then `fields`.
    QCoro::Task<MakerAnswer> send(const char *action, LinkKey key, MakerServiceHttp::Fields fields,
                                  QString filePath, Progress onProgress);

  private:
    QString pathOf(const char *action) const;

    const LinkedService &m_service;
    MakerServiceHttp m_http;
};

} // namespace vp
