#pragma once

#include "models/accounts/meta_target.h"
#include "services/http/maker_service_http.h"
#include "services/http/service_answer.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>
#include <span>
#include <utility>

namespace vp {

class ConnectionStore;

// A code of the service and its French text.
using CodeText = std::pair<const char *, const char *>;

// What one social network's account does differently in the frame of SocialAccountApi: where its
// calls go, and the words its texts put in their common shape.
struct SocialNetwork
{
    // Below the service's prefix: "/meta" gives "/meta/start".
    const char *path;
    // The network as the texts name it: "Facebook".
    const char *name;
    // Said of the network while the service has no key for it, and the app whose key is missing:
    // "TikTok n’est pas encore activé", "TikTok".
    const char *notEnabled;
    const char *appName;
    // When to try again after too many requests, and what the service allows a day:
    // "dans une heure", "50 publications".
    const char *retryAfter;
    const char *dailyLimit;
    // A file too heavy for the site, of a kind the network does not take, or that the site could
    // not store.
    const char *tooBig;
    const char *badMedia;
    const char *notStored;
    // The failure codes only this network's calls give.
    std::span<const CodeText> ownFailures;
    // What follows "Accès non accordé dans <name>" when the user refused the link; may be empty.
    const char *deniedHint;
    // The states of a waiting link that only this network reports as refused, with their texts;
    // each also ends a saved link for good.
    std::span<const CodeText> refusedStates;
    // The words after a failed destination's name, by its code, and when the service gave neither
    // a known code nor words of its own: "erreur de Meta".
    std::span<const CodeText> targetFailures;
    const char *targetFallback;
};

// The client of the maker's web service for one social network's account of the establishment:
// linking (with the 6-digit code step), following a publication, and the records of the link.
// `Network` gives its `network` (above) and the keys of its records (`savedKey`, `pendingKey`);
// `Connection` is its link's record.
//
// Each screen makes its own and drops it when it closes; dropping it ends its calls with status
// 0. No call throws for an answer of any status or for a transport failure; a file to send that
// cannot be read raises ServiceError, before anything is sent: the user is told about the file
// on this computer, not about the site.
template <typename Network, typename Connection> class SocialAccountApi
{
  public:
    using Result = MetaResult;

    using Progress = MakerServiceHttp::Progress;

    // Connect and send limits of 15 s, receive 60 s.
    explicit SocialAccountApi(QString baseUrl);
    explicit SocialAccountApi(MakerServiceOptions options);

    // The service's address setting, as the failure texts name its host.
    const QString &baseUrl() const { return m_http.options().baseUrl; }

    QCoro::Task<MetaResult> start() { return post("start", Json::object()); }
    QCoro::Task<MetaResult> status(Connection connection)
    {
        return post("status", credentials(connection));
    }
    QCoro::Task<MetaResult> confirm(Connection connection, QString code)
    {
        return post("confirm", credentials(connection, "code", code));
    }
    QCoro::Task<MetaResult> disconnect(Connection connection)
    {
        return post("disconnect", credentials(connection));
    }
    QCoro::Task<MetaResult> job(Connection connection, QString jobId)
    {
        return post("job", credentials(connection, "job", jobId));
    }

    // The saved link and the one being set up; none when not stored or unreadable.
    static QCoro::Task<std::optional<Connection>> saved(ConnectionStore &store);
    static QCoro::Task<std::optional<Connection>> pending(ConnectionStore &store);
    // Given none, removes the record.
    static QCoro::Task<> save(ConnectionStore &store, std::optional<Connection> connection);
    static QCoro::Task<> savePending(ConnectionStore &store, std::optional<Connection> connection);

    // The link is over for good.
    static bool isGone(const MetaResult &result);
    // The French text of a failed result; `baseUrl` is the service's address setting.
    static QString message(const MetaResult &result, const QString &baseUrl);
    // The French words placed after a failed destination's name.
    static QString targetMessage(const MetaTarget &target);
    // Said when the saved link is found gone, and when the service reports the waiting one
    // refused or over, by its "state".
    static QString goneText();
    static QString refusedText(const QString &state);

  protected:
    // Posts `body` to the network's `action` ("start", "status" ...).
    QCoro::Task<MetaResult> post(const char *action, Json body);
    // {"connection": id, "secret": secret}, and `value` under `key` when one is given.
    static Json credentials(const Connection &connection, const char *key = nullptr,
                            const QString &value = {});
    // Sends the file with the link's credentials and then `fields`.
    QCoro::Task<MetaResult> send(const char *action, Connection connection,
                                 MakerServiceHttp::Fields fields, QString filePath,
                                 Progress onProgress);

  private:
    static QString pathOf(const char *action);

    MakerServiceHttp m_http;
};

} // namespace vp
