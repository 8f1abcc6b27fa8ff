/*
 * Describes the Facebook and Instagram side of the maker's service and the calls made on it. The
 * service record gives the path, call limits and texts, and the code tables above feed it. select
 * and publish build their requests from the connection's link key and hand the answer back unread,
 * for the caller to check. pagesOf and chosenPage read the Pages out of a status answer, and
 * chosenPage relies on pagesOf, so both skip the same unreadable entries.
 */
#include "services/accounts/meta_api.h"

#include "utils/lenient_json.h"

namespace vp {

namespace {

// Code-to-text pairs passed to the service record as ownFailures: one for a Page not yet chosen,
// one for no destination ticked.
const CodeText kOwnFailures[] = {
    {"no_page_selected", "Choisissez d’abord la Page Facebook dans « Réseaux sociaux »."},
    {"no_target", "Cochez Facebook et/ou Instagram."},
};

// Refusal states of a waiting link, passed as refusedStates: no_page is the case where no Page was
// ticked during the connection.
const CodeText kRefusedStates[] = {
    {"no_page", "Aucune Page Facebook n’a été autorisée : vous devez gérer la Page de votre "
                "établissement et la cocher pendant la connexion."},
};

// Texts for the failures a publish reports per destination, passed as targetFailures; each is a
// short clause, not a full sentence.
const CodeText kTargetFailures[] = {
    {"revoked", "accès retiré : reconnectez Facebook dans « Réseaux sociaux »"},
    {"permission", "autorisation manquante (vérifiez que vous gérez bien la Page)"},
    {"rate_limit", "trop de publications d’un coup : réessayez dans une heure"},
    {"ratio", "format de photo refusé par Instagram"},
    {"media_refused", "fichier refusé (format, durée ou poids)"},
    {"timeout", "Instagram a mis trop de temps à préparer la vidéo"},
    {"meta_unavailable", "Facebook ne répond pas pour l’instant"},
    {"uncertain", "réponse de Facebook perdue : vérifiez la Page avant de republier"},
};

} // namespace

// codeStep is true, so a Meta link may ask for the 6-digit code; the unlinked errors and gone
// states are the ones AccountApi shares between accounts.
const LinkedService MetaApi::service{
    .path = "/meta",
    .callLimits = &HttpTimeLimits::makerCall,
    .name = "Facebook",
    .notEnabled = "La publication sur Facebook et Instagram n’est pas encore activée",
    .notEnabledEnd = " (clé de l’app Meta à coller dans les réglages de l’extension).",
    .tooManyRequests =
        "Trop de demandes : réessayez dans une heure (50 publications par jour au plus).",
    .unlinkedErrors = AccountApi::commonUnlinked,
    .unlinkedText = "Facebook n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux ».",
    .goneStates = AccountApi::commonGoneStates,
    .codeStep = true,
    .tooBig = "Fichier trop lourd pour le site : choisissez un fichier plus léger (une vidéo "
              "plus courte, par exemple).",
    .badMedia = "Ce fichier ne peut pas être publié (photo JPEG, PNG ou WebP ; vidéo MP4 ou MOV).",
    .notStored = "Le fichier n’a pas pu être enregistré sur le site : réessayez.",
    .ownFailures = kOwnFailures,
    .deniedHint = "",
    .refusedStates = kRefusedStates,
    .targetFailures = kTargetFailures,
    .targetFallback = "erreur de Meta",
};

QCoro::Task<MakerAnswer> MetaApi::select(MetaConnection connection, QString pageId)
{
    // The chosen Page goes as a "page" field beside the credentials of the link key.
    return post("select", credentials(LinkKey::of(connection), "page", pageId));
}

QCoro::Task<MakerAnswer> MetaApi::publish(MetaConnection connection, QString caption, bool facebook,
                                          QString filePath, bool instagram, Progress onProgress)
{
    // The service takes each destination as "1" or "0": publishing to Facebook only sends
    // facebook=1, instagram=0.
    MakerServiceHttp::Fields fields{
        {QStringLiteral("facebook"), facebook ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("instagram"), instagram ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("caption"), caption},
    };
    return send("publish", LinkKey::of(connection), std::move(fields), std::move(filePath),
                std::move(onProgress));
}

QList<MetaPage> MetaApi::pagesOf(const MakerAnswer &statusAnswer)
{
    QList<MetaPage> pages;
    // A missing "pages", or one that is not an array, gives an empty list rather than a failure.
    const Json *list = lenient::value(statusAnswer.body, "pages");
    if (!list || !list->is_array()) return pages;
    for (const Json &entry : *list) {
        // Entries MetaPage::fromJson cannot read are skipped, so the list may be shorter than the
        // array.
        if (std::optional<MetaPage> page = MetaPage::fromJson(entry)) pages.append(*page);
    }
    return pages;
}

std::optional<MetaPage> MetaApi::chosenPage(const MakerAnswer &statusAnswer)
{
    const QString chosen = lenient::text(statusAnswer.body, "page").value_or(QString());
    std::optional<MetaPage> found;
    // There is no break on a match, so with duplicate ids the last one wins: Pages A(1), B(2),
    // C(1) with "page" 1 give C.
    for (const MetaPage &page : pagesOf(statusAnswer)) {
        if (page.id == chosen) found = page;
    }
    return found;
}

} // namespace vp
