/*
 * Decides whether a lookup answer counts as a success and turns its failure into French words for
 * the user. ok() needs no transport failure, readable bytes and a 2xx status. failedStatus()
 * covers any other status that did come back, and description() then takes its words from
 * statusDescription. json() is the only step that sets the unreadable flag, so ok() and
 * description() can change after json() meets bytes that do not parse.
 */
#include "services/http/lookup_answer.h"

namespace vp {

namespace {

// Exact statuses are matched first, then ranges: 503 gives "erreur du service", 302 "redirection
// non suivie", and any other unlisted status, such as 418, "réponse inattendue du service".
QString statusDescription(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("requête refusée par le service");
    case 401:
        return QStringLiteral("accès non autorisé");
    case 403:
        return QStringLiteral("accès interdit");
    case 404:
        return QStringLiteral("ressource introuvable");
    case 429:
        return QStringLiteral("trop de requêtes");
    default:
        break;
    }
    if (status >= 500) return QStringLiteral("erreur du service");
    if (status >= 300 && status < 400) return QStringLiteral("redirection non suivie");
    return QStringLiteral("réponse inattendue du service");
}

} // namespace

bool LookupAnswer::ok() const
{
    return failure == HttpFailure::none && !unreadable && isSuccessStatus(status);
}

bool LookupAnswer::failedStatus() const
{
    // Status 0 means no answer came, so a transport failure is never a failed status; an
    // unreadable 2xx is not one either, so codePart gives nothing for it.
    return !unreadable && status != 0 && !isSuccessStatus(status);
}

QString LookupAnswer::description() const
{
    switch (failure) {
    case HttpFailure::none:
        // The unreadable flag is checked before the status, so a 200 with broken JSON reads
        // "réponse illisible". A readable success falls through to the generic "erreur réseau".
        if (unreadable) return QStringLiteral("réponse illisible");
        if (failedStatus()) return statusDescription(status);
        break;
    case HttpFailure::badAddress:
        return QStringLiteral("adresse du service invalide");
    case HttpFailure::timeout:
        return QStringLiteral("délai dépassé");
    case HttpFailure::unreachable:
        return QStringLiteral("connexion refusée");
    case HttpFailure::hostNotFound:
        return QStringLiteral("serveur introuvable");
    case HttpFailure::tls:
        return QStringLiteral("connexion sécurisée impossible");
    case HttpFailure::noAnswer:
    case HttpFailure::cutShort:
        return QStringLiteral("connexion interrompue par le serveur");
    case HttpFailure::tooLarge:
        return QStringLiteral("réponse trop volumineuse");
    case HttpFailure::cancelled:
        return QStringLiteral("requête annulée");
    case HttpFailure::malformed:
    case HttpFailure::localFile:
    case HttpFailure::network:
        break;
    }
    return QStringLiteral("erreur réseau");
}

QString LookupAnswer::codePart() const
{
    if (!failedStatus()) return {};
    return QStringLiteral(" (code %1)").arg(status);
}

std::optional<Json> LookupAnswer::json()
{
    std::optional<Json> parsed = json::parse(bytes);
    // The flag stays set, so afterwards ok() is false even for a 200 status.
    if (!parsed) unreadable = true;
    return parsed;
}

} // namespace vp
