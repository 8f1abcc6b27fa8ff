/*
 * Pure static helpers for account linking through the maker's service: they check a "start" answer
 * and turn it into a LinkStart, reduce a typed code to its six digits, and build the credentials
 * body that names a link. The rest sort service answers, telling whether a link is gone or must be
 * kept after a disconnect, and produce the French failure texts the screens show. No state is kept
 * between calls, so they can be called in any order.
 */
#include "services/accounts/link_flow.h"

#include "services/http/maker_service_http.h"
#include "utils/lenient_json.h"

namespace vp {

std::optional<LinkStart> LinkFlow::acceptStart(int status, const Json &body)
{
    if (status != 200) return std::nullopt;
    const std::optional<QString> connection = lenient::text(body, "connection");
    const std::optional<QString> secret = lenient::text(body, "secret");
    const std::optional<QString> address = lenient::text(body, "authorizeUrl");
    if (!connection || !secret || !address || !address->startsWith(QLatin1String("https://"))) {
        return std::nullopt;
    }
    // An address that does not read as one is kept empty: the browser cannot open it, which the
    // screens answer as they answer a browser that did not open.
    QUrl url(*address, QUrl::StrictMode);
    // Strict parsing makes stray characters invalidate the address.
    if (!url.isValid() || url.host().isEmpty()) url = QUrl();
    return LinkStart{*connection, *secret, url};
}

std::optional<QString> LinkFlow::codeDigits(const QString &typed)
{
    // Only ASCII digits are kept, so "123 456" and "123-456" both give "123456", while "12345" or
    // "1234567" give none.
    QString digits;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    if (digits.size() != 6) return std::nullopt;
    return digits;
}

Json LinkFlow::credentials(const QString &id, const QString &secret)
{
    Json body = Json::object();
    body["connection"] = json::text(id);
    body["secret"] = json::text(secret);
    return body;
}

bool LinkFlow::isOneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        // The comparison is exact and case-sensitive.
        if (text == QLatin1String(word)) return true;
    }
    return false;
}

bool LinkFlow::isUnlinked(const QString &error)
{
    return isOneOf(error, {"unknown_connection", "revoked", "not_connected"});
}

bool LinkFlow::isGone(int status, const QString &error, const Json &body,
                      std::initializer_list<const char *> goneStates)
{
    // A 403 counts as gone only with one of the unlinked error codes; any status other than 403 or
    // 200 never does.
    if (status == 403) return isUnlinked(error);
    if (status == 200) return isOneOf(lenient::text(body, "state").value_or(QString()), goneStates);
    return false;
}

std::optional<QString> LinkFlow::commonText(int status, const QString &error, const Json &body,
                                            const QString &baseUrl)
{
    // Status 0 is tested first, so it wins over any error code in the body.
    if (status == 0) return noAnswerText(baseUrl);
    if (error == QLatin1String("bad_code")) return badCodeText(body);
    if (error == QLatin1String("not_waiting")) return notWaitingText();
    return std::nullopt;
}

std::optional<QString> LinkFlow::disconnectKept(int status)
{
    // Status 0 or any 5xx keeps the link; anything else, such as 403 or 404, returns none, so the
    // link may be forgotten.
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

bool LinkFlow::waitedTooLong(const QDateTime &since, const QDateTime &now,
                             std::chrono::milliseconds limit)
{
    // The test is strict: a wait of exactly `limit` is not yet too long.
    return since.msecsTo(now) > limit.count();
}

QString LinkFlow::noAnswerText(const QString &baseUrl)
{
    return QStringLiteral("Pas de connexion Internet (ou site ") +
           MakerServiceHttp::hostName(baseUrl) + QStringLiteral(" injoignable).");
}

QString LinkFlow::noAnswerText(const QString &baseUrl, bool cut)
{
    // With `cut` false this is the plain no-answer text.
    if (!cut) return noAnswerText(baseUrl);
    return QStringLiteral("Réponse trop volumineuse du site ") +
           MakerServiceHttp::hostName(baseUrl) +
           QStringLiteral(" : elle a été coupée. Réessayez plus tard.");
}

QString LinkFlow::badCodeText(const Json &body)
{
    // `left` stays 0 when "left" is missing or not a number.
    long long left = 0;
    if (const Json *value = lenient::value(body, "left"); value && value->is_number()) {
        left = json::numberToInteger<long long>(*value);
    }
    // Plural only from 2 on: 1 gives "1 essai restant", 3 gives "3 essais restants", 0 gives "0
    // essai restant".
    const QString plural = left >= 2 ? QStringLiteral("s") : QString();
    return QStringLiteral("Code incorrect : vérifiez le code affiché dans le navigateur (") +
           QString::number(left) + QStringLiteral(" essai") + plural + QStringLiteral(" restant") +
           plural + QStringLiteral(").");
}

QString LinkFlow::siteErrorText(int status)
{
    return QStringLiteral("Erreur du site (%1).").arg(status);
}

QString LinkFlow::tooManyTriesText()
{
    return QStringLiteral("Trop d’essais : recommencez la connexion.");
}

QString LinkFlow::notWaitingText()
{
    return QStringLiteral("Cette connexion n’attend plus de code : recommencez la connexion.");
}

} // namespace vp
