#include "services/players/device_api.h"

#include "models/legal/kiosk_date_text.h"
#include "models/queue/queue_state.h"
#include "platform/worker_job.h"
#include "services/http/http_transport.h"
#include "services/http/read_body.h"
#include "utils/json_parse_filter.h"
#include "utils/player_address.h"
#include "utils/player_file_name.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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
const QString kFailed = QStringLiteral("échec de l'échange.");

enum class Failure { none, timeout, badStatus, cancelled, connection, other, localFile };

enum class BodyForm { object, notObject, invalid };

// What a player's error reply says: its form, and its "message" when it has one, cut as it is
// shown.
struct ErrorReply
{
    BodyForm form = BodyForm::notObject;
    std::optional<QString> message;
};

// What came of one HTTP exchange.
struct Outcome
{
    Failure failure = Failure::none;
    std::optional<int> status;
    // Empty for Failure::badStatus, whose reply is read as `error`.
    QByteArray body;
    // Failure::other: what went wrong, in French; Failure::localFile: the whole message.
    QString detail;
    ErrorReply error = {};
};

ErrorReply readErrorReply(const QByteArray &body);

struct Call
{
    QByteArray method = "GET";
    QUrl url = {};
    QByteArray contentType = {};
    std::vector<HttpBodyPart> body = {};
    // The name on the player of each file of the body, by its part's index.
    std::map<size_t, QString> fileNames = {};
    HttpTimeLimits limits{};
    DeviceApi::ProgressCallback onProgress = {};
    std::optional<CancelToken> cancel = {};
};

QString unreadableFileMessage(const QString &remoteName)
{
    return QStringLiteral("Le fichier local de « ") + remoteName +
           QStringLiteral(" » ne peut pas être lu. Vérifiez qu'il est accessible, puis renvoyez "
                          "le programme.");
}

Outcome outcomeOf(HttpResponse response, const std::map<size_t, QString> &fileNames)
{
    Outcome outcome;
    switch (response.failure) {
    case HttpFailure::none:
        outcome.status = response.status;
        outcome.body = std::move(response.body);
        outcome.failure =
            response.status >= 200 && response.status <= 299 ? Failure::none : Failure::badStatus;
        break;
    case HttpFailure::timeout:
        outcome.failure = Failure::timeout;
        break;
    case HttpFailure::cancelled:
        outcome.failure = Failure::cancelled;
        break;
    case HttpFailure::unreachable:
    case HttpFailure::hostNotFound:
        outcome.failure = Failure::connection;
        break;
    case HttpFailure::noAnswer:
    case HttpFailure::cutShort:
        outcome = {Failure::other, std::nullopt, {}, kClosed};
        break;
    case HttpFailure::malformed:
        outcome = {Failure::other, std::nullopt, {}, kGarbled};
        break;
    case HttpFailure::tooLarge:
        outcome = {Failure::other, std::nullopt, {}, kTooLarge};
        break;
    case HttpFailure::localFile:
        outcome = {Failure::localFile,
                   std::nullopt,
                   {},
                   unreadableFileMessage(
                       fileNames.at(static_cast<size_t>(std::max(0, response.unreadablePart))))};
        break;
    case HttpFailure::badAddress:
    case HttpFailure::tls:
    case HttpFailure::network:
        outcome = {Failure::other, std::nullopt, {}, kFailed};
        break;
    }
    return outcome;
}

// One request on its own connection, sent once, through no proxy, following no redirect. Each
// phase has its own limit: connecting, sending (silence between two pieces taken by the player),
// receiving (the whole reply, from the end of the request, as the limits say).
QCoro::Task<Outcome> perform(HttpTransport &transport, Call call)
{
    const QByteArray host =
        call.url.host(QUrl::FullyEncoded).toUtf8() + ':' + QByteArray::number(call.url.port());
    HttpRequest request{
        .method = call.method,
        .url = call.url,
        .headers = {{"Host", host}, {"Accept", "application/json"}, {"Connection", "close"}},
        .limits = call.limits,
        .maxAnswerBytes = DeviceApi::maxReplyBytes,
        .plainHttpAnywhere = true,
        .onProgress = std::move(call.onProgress),
        .cancel = std::move(call.cancel)};
    if (call.method != "GET" && !call.contentType.isEmpty()) {
        request.headers.append({"Content-Type", call.contentType});
    }
    request.body = std::move(call.body);
    // The exchange starts before the first suspension, while the caller still holds the client.
    QCoro::Task<HttpResponse> sending = transport.send(std::move(request));
    Outcome outcome = outcomeOf(co_await sending, call.fileNames);
    if (outcome.failure == Failure::badStatus) {
        // Of an error reply only its message is shown, however long the reply: a player gone
        // wrong answers megabytes, read on a worker.
        QCoro::Task<ErrorReply> reading =
            readBody<ErrorReply>(std::exchange(outcome.body, {}), readErrorReply);
        outcome.error = co_await std::move(reading);
    }
    co_return outcome;
}

// `call` on the transport of a client that may have been dropped while the request was being
// made: it ends as cancelled then. Held only while the exchange starts, the transport still goes
// with its client, and the exchange with it.
QCoro::Task<Outcome> performIfAlive(const std::weak_ptr<HttpTransport> &client, Call call)
{
    const std::shared_ptr<HttpTransport> transport = client.lock();
    if (!transport) throw UploadCancelled();
    return perform(*transport, std::move(call));
}

// The player's URL for `path`, built from parts so that no address text can change its meaning.
QUrl playerUrl(const QString &ip, int port, const QString &path,
               const std::optional<QString> &face = std::nullopt)
{
    // A stored address is read as decimal whatever zeros it carries: the URL's own reader would
    // take "010" for octal and reach another host.
    const std::optional<QString> host = requestHost(ip);
    if (!isPlayerPort(port) || !host) throw ServiceError(kBadAddress);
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

struct ParsedBody
{
    BodyForm form = BodyForm::notObject;
    Json object;
};

ParsedBody parseBody(const QByteArray &body, const json::ParseFilter &filter = {})
{
    if (body.isEmpty()) return {};
    std::optional<Json> parsed = json::parse(body, json::ParseLimits{.maxDepth = 64}, filter);
    if (!parsed) return {BodyForm::invalid, {}};
    if (!parsed->is_object()) return {};
    return {BodyForm::object, std::move(*parsed)};
}

// The object of a parsed reply, or the failure the user sees.
Json objectOf(ParsedBody parsed)
{
    if (parsed.form == BodyForm::invalid) throw ServiceError(kUnreadable);
    if (parsed.form == BodyForm::notObject) throw ServiceError(kUnexpected);
    return std::move(parsed.object);
}

// The reply as a JSON object, or the failure the user sees.
Json asJsonMap(const QByteArray &body)
{
    return objectOf(parseBody(body));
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

// The UTF-8 bytes of a player's message that may be shown: enough for maxPlayerMessage
// characters and the one that tells it was cut.
constexpr std::size_t kMessageBytes = 4 * (DeviceApi::maxPlayerMessage + 1);

ErrorReply readErrorReply(const QByteArray &body)
{
    // Only the reply's own "message" is kept, and only its start: whatever else the reply holds
    // is skipped as it is read.
    const ParsedBody parsed = parseBody(
        body, {.keepKey = [](json::KeyPath path,
                             std::string_view key) { return path.empty() && key == "message"; },
               .keepElement = [](json::KeyPath, Json::value_t) { return false; },
               .boundText =
                   [](json::KeyPath, std::string &text) {
                       if (text.size() <= kMessageBytes) return;
                       std::size_t end = kMessageBytes;
                       // Not inside a character.
                       while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                           --end;
                       text.resize(end);
                   }});
    ErrorReply reply{parsed.form, std::nullopt};
    if (parsed.form == BodyForm::object) reply.message = messageOf(parsed.object);
    return reply;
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
        const std::optional<QString> &message = outcome.error.message;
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

ServiceError generalFailure(const Outcome &outcome)
{
    return ServiceError(friendlyMessage(outcome), outcome.status);
}

// Failures of the kiosk settings: an old player lacks the routes, a newer one explains itself.
ServiceError legalMailFailure(const Outcome &outcome)
{
    if (outcome.failure != Failure::badStatus) return generalFailure(outcome);
    const int status = outcome.status.value_or(0);
    if (status == 404) return ServiceError(kTooOld, 404);
    if (const std::optional<QString> &message = outcome.error.message) {
        return ServiceError(*message, status);
    }
    return ServiceError(QStringLiteral("L'écran a répondu avec une erreur (code %1).").arg(status),
                        status);
}

std::optional<Json> objectAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return std::nullopt;
    return *it;
}

QString cutForEcho(const QByteArray &body)
{
    // Enough bytes for the characters shown and the one that tells the reply was cut.
    return cutText(QString::fromUtf8(body.left(4 * (DeviceApi::maxEchoedReply + 1))),
                   DeviceApi::maxEchoedReply);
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

// The multipart form of a send, or the French message of the reason it cannot go.
struct UploadForm
{
    QByteArray boundary;
    std::vector<HttpBodyPart> body;
    // The name on the player of each file of the body, by its part's index.
    std::map<size_t, QString> fileNames;
    QString refusal;
};

// Written away from the UI thread: it reads nothing but the files' sizes, and is safe to run on a
// worker.
UploadForm uploadForm(const QList<PlaylistUploadFile> &uploads, const Json &manifest)
{
    UploadForm form;
    // Every file is looked for before a byte leaves: half a programme on a player is worse
    // than the old one.
    for (const PlaylistUploadFile &upload : uploads) {
        if (!isSafePlayerFileName(upload.remoteName)) {
            form.refusal =
                QStringLiteral("Le nom « %1 » ne peut pas être envoyé à l'écran (caractères "
                               "interdits). Ré-ouvrez le programme et remplacez ce média.")
                    .arg(upload.remoteName.simplified());
            return form;
        }
        if (!QFileInfo(upload.localPath).isFile()) {
            form.refusal = missingFileMessage(upload.remoteName);
            return form;
        }
    }
    // One part per remote name: a later upload under a name already taken replaces the content
    // and keeps the earlier place.
    QList<PlaylistUploadFile> parts;
    QHash<QString, qsizetype> placeOf;
    for (const PlaylistUploadFile &upload : uploads) {
        const auto place = placeOf.constFind(upload.remoteName);
        if (place != placeOf.cend()) {
            parts[*place].localPath = upload.localPath;
        } else {
            placeOf.insert(upload.remoteName, parts.size());
            parts.append(upload);
        }
    }

    // The form is written part by part, so that each file is read from disk as the player takes
    // it. Each file's length is fixed now; a file that then shrinks fails the upload.
    form.boundary = newBoundary();
    form.body.push_back(
        {.bytes = partHead(form.boundary, QStringLiteral("manifest"),
                           QStringLiteral("manifest.json"), "application/json; charset=utf-8") +
                  jsonBytes(manifest) + "\r\n"});
    for (const PlaylistUploadFile &upload : parts) {
        QFile file(upload.localPath);
        if (!file.open(QIODevice::ReadOnly)) {
            form.refusal = unreadableFileMessage(upload.remoteName);
            return form;
        }
        form.body.push_back(
            {.bytes = partHead(form.boundary, upload.remoteName, upload.remoteName,
                               DeviceApi::guessContentType(upload.remoteName).toUtf8())});
        form.fileNames[form.body.size()] = upload.remoteName;
        form.body.push_back({.filePath = upload.localPath, .fileSize = file.size()});
        form.body.push_back({.bytes = "\r\n"});
    }
    form.body.push_back({.bytes = "--" + form.boundary + "--\r\n"});
    return form;
}

QCoro::Task<> postCommand(HttpTransport &http, DeviceApiTimeouts timeouts, QUrl url, Json body)
{
    Call call{.method = "POST",
              .url = std::move(url),
              .contentType = "application/json",
              .body = {{.bytes = jsonBytes(body)}},
              .limits = timeouts.command};
    const Outcome outcome = co_await perform(http, std::move(call));
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
}

// The kiosk's object under `key` of a reply, bounded as kioskBounded says; none when the reply
// holds none. A kiosk gone wrong reports megabytes: only the bounded part is kept.
QCoro::Task<std::optional<Json>> kioskObjectOf(QByteArray body, const char *key)
{
    QCoro::Task<ParsedBody> reading = readBody<ParsedBody>(
        std::move(body),
        [](const QByteArray &bytes, const std::string &key) {
            ParsedBody parsed = parseBody(bytes);
            if (parsed.form != BodyForm::object) return parsed;
            Json kept = Json::object();
            const auto kiosk = parsed.object.find(key);
            if (kiosk != parsed.object.end() && kiosk->is_object())
                kept[key] = kioskBounded(*kiosk);
            parsed.object = std::move(kept);
            return parsed;
        },
        std::string(key));
    co_return objectAt(objectOf(co_await std::move(reading)), key);
}

QCoro::Task<std::optional<Json>> infoObject(HttpTransport &http, DeviceApiTimeouts timeouts,
                                            QUrl url, const char *key)
{
    Call call{.url = std::move(url), .limits = timeouts.info};
    const Outcome outcome = co_await perform(http, std::move(call));
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    co_return co_await kioskObjectOf(outcome.body, key);
}

// `key`: the reply's object to return; nullptr when the reply does not matter.
QCoro::Task<std::optional<Json>> postLegal(HttpTransport &http, HttpTimeLimits limits, QUrl url,
                                           Json body, const char *key)
{
    Call call{.method = "POST",
              .url = std::move(url),
              .contentType = "application/json",
              .body = {{.bytes = jsonBytes(body)}},
              .limits = limits};
    const Outcome outcome = co_await perform(http, std::move(call));
    if (outcome.failure != Failure::none) throw legalMailFailure(outcome);
    if (!key) co_return std::nullopt;
    co_return co_await kioskObjectOf(outcome.body, key);
}

// The kiosk's state read from the object it reported; none without one.
template <typename State> std::optional<State> kioskStateOf(std::optional<Json> report)
{
    if (!report) return std::nullopt;
    return State(std::move(*report));
}

// A GET without body, or a POST with the body.
Call readOrPost(QUrl url, const std::optional<Json> &body, HttpTimeLimits limits)
{
    Call call{.url = std::move(url), .limits = limits};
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
    HttpTimeLimits limits = HttpTimeLimits::uniform(limit);
    // As every request to a player: its whole reply within the receive limit.
    limits.wholeAnswer = true;
    return {limits, limits, limits, limits, limits, limits};
}

DeviceApi::DeviceApi() : DeviceApi(Timeouts{})
{}

DeviceApi::DeviceApi(Timeouts timeouts)
    : m_transport(std::make_unique<HttpTransport>()), m_timeouts(timeouts)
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
    Call call{.url = playerUrl(ip, port, QStringLiteral("/info")), .limits = m_timeouts.info};
    Outcome outcome = co_await perform(*m_transport, std::move(call));
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    // A player gone wrong answers megabytes: only the keys read are kept. The reply is handed
    // over, so that it is freed where it is read.
    QCoro::Task<DeviceInfo> reading =
        readBody<DeviceInfo>(std::move(outcome.body), [](const QByteArray &bytes) {
            const Json reply =
                objectOf(parseBody(bytes, {.keepKey = [](json::KeyPath path, std::string_view key) {
                                       return !path.empty() || DeviceInfo::reads(key);
                                   }}));
            try {
                return DeviceInfo::fromJson(reply);
            } catch (const JsonTypeError &error) {
                throw ServiceError(error.message());
            }
        });
    co_return co_await std::move(reading);
}

QCoro::Task<> DeviceApi::sendCommand(QString ip, int port, PlayerCommand command)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/command"));
    Json body = Json::object();
    body["action"] = json::toStd(wireName(command));
    co_await postCommand(*m_transport, m_timeouts, std::move(url), std::move(body));
}

QCoro::Task<> DeviceApi::setOrientation(QString ip, int port, ScreenOrientationMode mode)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/command"));
    Json body = Json::object();
    body["action"] = "set_orientation";
    body["orientation"] = json::toStd(wireName(mode));
    co_await postCommand(*m_transport, m_timeouts, std::move(url), std::move(body));
}

QCoro::Task<> DeviceApi::setScreenType(QString ip, int port, ScreenType type)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/command"));
    Json body = Json::object();
    body["action"] = "set_screen_type";
    body["screenType"] = json::toStd(wireName(type));
    co_await postCommand(*m_transport, m_timeouts, std::move(url), std::move(body));
}

QCoro::Task<> DeviceApi::sendManifest(QString ip, int port, std::optional<QString> face,
                                      QList<PlaylistUploadFile> uploads,
                                      std::shared_ptr<const Json> manifest,
                                      ProgressCallback onProgress,
                                      std::optional<CancelToken> cancelToken)
{
    Call call{.method = "POST",
              .url = playerUrl(ip, port, QStringLiteral("/playlist"), face),
              .limits = m_timeouts.upload,
              .onProgress = std::move(onProgress),
              .cancel = std::move(cancelToken)};
    // A board of thousands of documents lists as many files, each looked for on disk, and a
    // manifest of megabytes: the form is written on a worker while the window keeps turning.
    const std::weak_ptr<HttpTransport> transport = m_transport;
    WorkerJob<UploadForm> writing =
        onWorker([](const QList<PlaylistUploadFile> &files,
                    const std::shared_ptr<const Json> &form) { return uploadForm(files, *form); },
                 std::move(uploads), std::move(manifest));
    UploadForm form = co_await writing;
    if (!form.refusal.isNull()) throw ServiceError(form.refusal);
    call.contentType = "multipart/form-data; boundary=" + form.boundary;
    call.body = std::move(form.body);
    call.fileNames = std::move(form.fileNames);

    QCoro::Task<Outcome> sending = performIfAlive(transport, std::move(call));
    Outcome outcome = co_await std::move(sending);
    // Cancelled by the caller, or the DeviceApi dropped by its screen: either way nobody waits
    // for a message.
    if (outcome.failure == Failure::cancelled) throw UploadCancelled();
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    // Only its "status" is read, on a worker when the player answers megabytes.
    QCoro::Task<bool> reading =
        readBody<bool>(std::move(outcome.body), [](const QByteArray &bytes) {
            const Json reply = objectOf(parseBody(
                bytes,
                {.keepKey = [](json::KeyPath path,
                               std::string_view key) { return path.empty() && key == "status"; },
                 .keepElement = [](json::KeyPath, Json::value_t) { return false; }}));
            const auto status = reply.find("status");
            if (status == reply.end() || *status != "ok") {
                throw ServiceError(QStringLiteral("L'écran a répondu sans confirmer l'envoi (") +
                                   cutForEcho(bytes) + QStringLiteral(")."));
            }
            return true;
        });
    co_await std::move(reading);
}

QCoro::Task<DoorState> DeviceApi::door(QString ip, int port, std::optional<DoorRequest> request)
{
    const std::optional<Json> body = request ? std::optional(request->toJson()) : std::nullopt;
    Call call =
        readOrPost(playerUrl(ip, port, QStringLiteral("/door")), body, m_timeouts.doorAndQueue);
    const Outcome outcome = co_await perform(*m_transport, std::move(call));
    if (outcome.failure == Failure::badStatus && outcome.status == 404) {
        // Players without the door plate answer "Route inconnue …"; any other message is the
        // door plate explaining itself.
        const std::optional<QString> &message = outcome.error.message;
        if (message && !message->startsWith(QLatin1String("Route inconnue"))) {
            throw ServiceError(*message, 404);
        }
        throw ServiceError(kNoDoor, 404);
    }
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    std::optional<Json> door = objectAt(asJsonMap(outcome.body), "door");
    if (!door) throw ServiceError(kUnexpectedDoor);
    co_return DoorState(std::move(*door));
}

QCoro::Task<QueueState> DeviceApi::queue(QString ip, int port, std::optional<QueueRequest> request)
{
    const std::optional<Json> body = request ? std::optional(request->toJson()) : std::nullopt;
    Call call =
        readOrPost(playerUrl(ip, port, QStringLiteral("/queue")), body, m_timeouts.doorAndQueue);
    Outcome outcome = co_await perform(*m_transport, std::move(call));
    if (outcome.failure == Failure::badStatus) {
        if (outcome.status == 404) throw ServiceError(kNoQueue, 404);
        // An empty or non-object error body is a reply we cannot use at all; invalid JSON falls
        // through to the general message, which at least gives the status.
        if (outcome.error.form == BodyForm::notObject) throw ServiceError(kUnexpected);
        if (const std::optional<QString> &message = outcome.error.message) {
            throw ServiceError(*message, outcome.status);
        }
    }
    if (outcome.failure != Failure::none) throw generalFailure(outcome);
    // A waiting room of thousands of tickets answers in megabytes, a player gone wrong in
    // millions of entries: only what the state reads is kept of them.
    QCoro::Task<QueueState> reading =
        readBody<QueueState>(std::move(outcome.body), [](const QByteArray &bytes) {
            QueueState::LeftOut leftOut;
            Json reply = objectOf(parseBody(bytes, QueueState::replyFilter(leftOut)));
            return QueueState(std::move(reply), leftOut);
        });
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<KioskAlertState>> DeviceApi::getLegalAlertState(QString ip, int port)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/info"));
    std::optional<Json> report =
        co_await infoObject(*m_transport, m_timeouts, std::move(url), "legalAlerts");
    co_return kioskStateOf<KioskAlertState>(std::move(report));
}

QCoro::Task<std::optional<KioskMailState>> DeviceApi::getLegalMailState(QString ip, int port)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/info"));
    std::optional<Json> report =
        co_await infoObject(*m_transport, m_timeouts, std::move(url), "legalMail");
    co_return kioskStateOf<KioskMailState>(std::move(report));
}

QCoro::Task<std::optional<KioskAlertState>>
DeviceApi::sendLegalAlertSettings(QString ip, int port, KioskAlertSettings settings)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/legal/alert-settings"));
    std::optional<Json> report = co_await postLegal(
        *m_transport, m_timeouts.legalSettings, std::move(url), settings.toJson(), "legalAlerts");
    co_return kioskStateOf<KioskAlertState>(std::move(report));
}

QCoro::Task<std::optional<KioskMailState>>
DeviceApi::sendLegalMailSettings(QString ip, int port, KioskMailRequest request)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/legal/mail-settings"));
    std::optional<Json> report = co_await postLegal(*m_transport, m_timeouts.legalSettings,
                                                    std::move(url), request.toJson(), "legalMail");
    co_return kioskStateOf<KioskMailState>(std::move(report));
}

QCoro::Task<> DeviceApi::sendLegalMailTest(QString ip, int port, QString to)
{
    QUrl url = playerUrl(ip, port, QStringLiteral("/legal/mail-test"));
    Json body = Json::object();
    body["to"] = json::toStd(to);
    co_await postLegal(*m_transport, m_timeouts.mailTest, std::move(url), std::move(body), nullptr);
}

} // namespace vp
