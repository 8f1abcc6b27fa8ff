/*
 * Builds one linked service's account calls and French answer texts from its LinkedService
 * description. Each request goes through post or send, which put the service's path in front of
 * the action name; send also puts the link's identifier and secret ahead of the caller's fields.
 * The static helpers read a MakerAnswer to decide whether a link has ended for good and which text
 * to show. In message the checks run in a fixed order, so a code matched by an earlier check never
 * reaches a later one.
 */
#include "services/accounts/account_api.h"

#include "utils/lenient_json.h"

#include <algorithm>

namespace vp {

namespace {

// A linear search in which the first pair whose code equals `code` wins; an empty span gives none.
std::optional<QString> textOf(std::span<const CodeText> texts, const QString &code)
{
    for (const auto &[known, text] : texts) {
        if (code == QLatin1String(known)) return QString::fromUtf8(text);
    }
    return std::nullopt;
}

// The comparison is exact and case-sensitive.
bool isOneOf(const QString &text, std::span<const char *const> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&text](const char *word) { return text == QLatin1String(word); });
}

// A missing "state", or one that is not text, gives an empty string.
QString stateOf(const MakerAnswer &answer)
{
    return lenient::text(answer.body, "state").value_or(QString());
}

} // namespace

AccountApi::AccountApi(const LinkedService &service, QString baseUrl)
    : AccountApi(service,
                 MakerServiceOptions{.baseUrl = std::move(baseUrl), .limits = service.callLimits()})
{}

AccountApi::AccountApi(const LinkedService &service, MakerServiceOptions options)
    : m_service(service), m_http(std::move(options))
{}

AccountApi::~AccountApi() = default;

// A path of "/meta" and the action "start" give "/meta/start".
QString AccountApi::pathOf(const char *action) const
{
    return QLatin1String(m_service.path) + QLatin1Char('/') + QLatin1String(action);
}

// With no `name`, the body holds only "connection" and "secret"; confirm and job add "code" or
// "job" beside them.
Json AccountApi::credentials(const LinkKey &key, const char *name, const QString &value)
{
    Json body = Json::object();
    body["connection"] = json::text(key.id);
    body["secret"] = json::text(key.secret);
    if (name) body[name] = json::text(value);
    return body;
}

QCoro::Task<MakerAnswer> AccountApi::post(const char *action, Json body)
{
    return m_http.post(pathOf(action), std::move(body));
}

// Secret is prepended first and connection second, so the fields go out as connection, secret,
// then the caller's own fields.
QCoro::Task<MakerAnswer> AccountApi::send(const char *action, LinkKey key,
                                          MakerServiceHttp::Fields fields, QString filePath,
                                          Progress onProgress)
{
    fields.prepend({QStringLiteral("secret"), key.secret});
    fields.prepend({QStringLiteral("connection"), key.id});
    return m_http.upload(pathOf(action), std::move(fields), std::move(filePath),
                         std::move(onProgress));
}

bool AccountApi::isUnlinked(const LinkedService &service, const QString &error)
{
    return isOneOf(error, service.unlinkedErrors);
}

// A 403 is judged by its error code alone. Any other non-200 status, such as 500, never ends the
// link. On a 200 the "state" is checked against both goneStates and refusedStates.
bool AccountApi::isGone(const LinkedService &service, const MakerAnswer &answer)
{
    if (answer.status == 403) return isUnlinked(service, answer.error());
    if (answer.status != 200) return false;
    const QString state = stateOf(answer);
    return isOneOf(state, service.goneStates) || textOf(service.refusedStates, state).has_value();
}

// Status 0 is checked before any error code. The file texts (tooBig, badMedia, notStored) apply
// only when the service sets them; an unmatched code falls through to the generic site text.
QString AccountApi::message(const LinkedService &service, const MakerAnswer &answer,
                            const QString &baseUrl)
{
    const QString error = answer.error();
    if (answer.status == 0) return noAnswerText(baseUrl, answer.cut);
    if (error == QLatin1String("not_configured")) {
        return QString::fromUtf8(service.notEnabled) + QStringLiteral(" sur ") +
               MakerServiceHttp::hostName(baseUrl) + QString::fromUtf8(service.notEnabledEnd);
    }
    if (error == QLatin1String("too_many_attempts")) {
        return QString::fromUtf8(service.tooManyRequests);
    }
    if (isUnlinked(service, error)) return QString::fromUtf8(service.unlinkedText);
    if (service.tooBig && error == QLatin1String("too_big")) {
        return QString::fromUtf8(service.tooBig);
    }
    if (service.badMedia && error == QLatin1String("bad_media")) {
        return QString::fromUtf8(service.badMedia);
    }
    if (service.notStored &&
        (error == QLatin1String("no_file") || error == QLatin1String("storage"))) {
        return QString::fromUtf8(service.notStored);
    }
    if (std::optional<QString> own = textOf(service.ownFailures, error)) return *own;
    // Only services with a code step give a text for the code errors; for the others these codes
    // reach siteErrorText.
    if (service.codeStep && error == QLatin1String("bad_code")) return badCodeText(answer.body);
    if (service.codeStep && error == QLatin1String("not_waiting")) {
        return QStringLiteral("Cette connexion n’attend plus de code : recommencez la connexion.");
    }
    return siteErrorText(answer.status);
}

QString AccountApi::targetMessage(const LinkedService &service, const PublishTarget &target)
{
    if (std::optional<QString> text = textOf(service.targetFailures, target.error)) return *text;
    return target.detail.isEmpty() ? QString::fromUtf8(service.targetFallback) : target.detail;
}

QString AccountApi::goneText(const LinkedService &service)
{
    return QString::fromUtf8(service.name) +
           QStringLiteral(" n’est plus relié (accès retiré ou connexion trop ancienne) : "
                          "connectez-le de nouveau.");
}

QString AccountApi::refusedText(const LinkedService &service, const QString &state)
{
    // "denied" is checked before refusedStates, so an entry for "denied" in that list is never
    // used here.
    if (state == QLatin1String("denied")) {
        return QStringLiteral("Accès non accordé dans ") + QString::fromUtf8(service.name) +
               QString::fromUtf8(service.deniedHint) + QLatin1Char('.');
    }
    return textOf(service.refusedStates, state)
        .value_or(QStringLiteral("La connexion n’a pas abouti : recommencez."));
}

// A 503 gives the retry text and keeps the link; a 404 or a 403 gives none, and the link may be
// forgotten.
std::optional<QString> AccountApi::disconnectKept(int status)
{
    if (status == 0) {
        return QStringLiteral(
            "Pas de connexion Internet : la déconnexion n’a pas pu être faite. Réessayez.");
    }
    if (status >= 500 && status <= 599) {
        return QStringLiteral("Le site n’a pas pu faire la déconnexion (erreur %1) : réessayez.")
            .arg(status);
    }
    return std::nullopt;
}

QString AccountApi::noAnswerText(const QString &baseUrl, bool cut)
{
    if (cut) {
        return QStringLiteral("Réponse trop volumineuse du site ") +
               MakerServiceHttp::hostName(baseUrl) +
               QStringLiteral(" : elle a été coupée. Réessayez plus tard.");
    }
    return QStringLiteral("Pas de connexion Internet (ou site ") +
           MakerServiceHttp::hostName(baseUrl) + QStringLiteral(" injoignable).");
}

QString AccountApi::badCodeText(const Json &body)
{
    // A missing "left", or one that is not a number, counts as 0.
    long long left = 0;
    if (const Json *value = lenient::value(body, "left"); value && value->is_number()) {
        left = json::numberToInteger<long long>(*value);
    }
    // Only 2 and above take the plural: a left of 1 gives "1 essai restant", 0 gives "0 essai
    // restant", and 3 gives "3 essais restants".
    const QString plural = left >= 2 ? QStringLiteral("s") : QString();
    return QStringLiteral("Code incorrect : vérifiez le code affiché dans le navigateur (") +
           QString::number(left) + QStringLiteral(" essai") + plural + QStringLiteral(" restant") +
           plural + QStringLiteral(").");
}

QString AccountApi::siteErrorText(int status)
{
    return QStringLiteral("Erreur du site (%1).").arg(status);
}

QString AccountApi::tooManyTriesText()
{
    return QStringLiteral("Trop d’essais : recommencez la connexion.");
}

} // namespace vp
