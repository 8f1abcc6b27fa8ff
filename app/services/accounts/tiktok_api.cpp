/*
 * Describes the TikTok account to the shared AccountApiOf frame as one LinkedService record, and
 * sends a video through it. The record gives the route under the maker's service, the call limits,
 * and the French texts for each failure the frame tells apart. The two code tables pair a failure
 * code with its text: one goes in as ownFailures, the other as targetFailures. upload hands the
 * connection's link key and the file to the frame's send.
 */
#include "services/accounts/tiktok_api.h"

namespace vp {

namespace {

// Entries here are whole sentences shown alone, unlike the clauses of kTargetFailures.
const CodeText kOwnFailures[] = {
    {"permission", "Vous n’avez pas autorisé l’envoi de vidéos : reconnectez TikTok en laissant "
                   "cette autorisation activée."},
};

// Short clauses rather than sentences. The code "permission" is in both tables with different
// wording, so which table a code is looked up in changes the text.
const CodeText kTargetFailures[] = {
    {"revoked", "accès retiré : reconnectez TikTok dans « Réseaux sociaux »"},
    {"permission", "envoi de vidéos non autorisé : reconnectez TikTok en laissant cette "
                   "autorisation activée"},
    {"rate_limit", "trop d’envois d’un coup : réessayez dans quelques minutes"},
    {"too_many_pending", "TikTok accepte 5 brouillons en attente par 24 heures : publiez ou "
                         "supprimez ceux qui attendent dans TikTok"},
    {"banned", "TikTok a bloqué les publications de ce compte"},
    {"media_refused", "vidéo refusée par TikTok (format, durée ou dimensions)"},
    {"timeout", "TikTok a mis trop de temps à confirmer : regardez vos notifications TikTok "
                "avant de renvoyer"},
    {"interrupted", "envoi interrompu : réessayez"},
    {"tiktok_unavailable", "TikTok ne répond pas pour l’instant"},
    {"storage", "vidéo introuvable sur le site : réessayez"},
};

} // namespace

// Designated initializers must follow the declaration order of LinkedService's fields, so a new
// field goes in at its declared place. refusedStates is left empty.
const LinkedService TikTokApi::service{
    .path = "/tiktok",
    .callLimits = &HttpTimeLimits::makerCall,
    .name = "TikTok",
    .notEnabled = "TikTok n’est pas encore activé",
    .notEnabledEnd = " (clé de l’app TikTok à coller dans les réglages de l’extension).",
    .tooManyRequests =
        "Trop de demandes : réessayez plus tard (20 envois vers TikTok par jour au plus).",
    .unlinkedErrors = AccountApi::commonUnlinked,
    .unlinkedText = "TikTok n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux ».",
    .goneStates = AccountApi::commonGoneStates,
    .codeStep = true,
    .tooBig = "Vidéo trop lourde pour le site : choisissez une vidéo plus courte.",
    .badMedia = "Seules les vidéos (MP4 ou MOV) peuvent être envoyées vers TikTok.",
    .notStored = "La vidéo n’a pas pu être enregistrée sur le site : réessayez.",
    .ownFailures = kOwnFailures,
    .deniedHint = " (laissez activées les autorisations demandées)",
    .refusedStates = {},
    .targetFailures = kTargetFailures,
    .targetFallback = "erreur de TikTok",
};

QCoro::Task<MakerAnswer> TikTokApi::upload(TikTokConnection connection, QString filePath,
                                           Progress onProgress)
{
    // filePath and onProgress are taken by value and moved on, since nothing here uses them
    // afterwards.
    return send("upload", LinkKey::of(connection), {}, std::move(filePath), std::move(onProgress));
}

} // namespace vp
