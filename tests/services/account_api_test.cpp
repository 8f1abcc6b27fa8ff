// What the frame of the four linked services' clients decides from each service's LinkedService:
// the same answer read by Facebook, TikTok, Canva and Microsoft 365, side by side.
#include "services/accounts/canva_api.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/ms365_api.h"
#include "services/accounts/tiktok_api.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <array>

namespace vp {
namespace {

// Runs one set of service answers through AccountApi for each of the four LinkedService
// descriptions in kServices and compares two verdicts per service: whether the answer means the
// link is gone (isGone), and the message shown to the user (message). The gone and text arrays of
// every case are indexed in kServices order, so the two must always be reordered together. The
// second test checks refusedText, the wording for a refused or failed link, across the same
// services.
const QString kBase = QStringLiteral("https://relais.vitrel.example");
// This order (MetaApi, TikTokApi, CanvaApi, Ms365Api) is the order of every per-service array
// below.
const std::array<const LinkedService *, 4> kServices = {&MetaApi::service, &TikTokApi::service,
                                                        &CanvaApi::service, &Ms365Api::service};

TEST(AccountApi, eachServiceSaysTheSameAnswerInItsOwnWords)
{
    struct Case
    {
        int status;
        Json body;
        // Facebook, TikTok, Canva, Microsoft 365.
        std::array<bool, 4> gone;
        std::array<const char *, 4> text;
    };
    const char *unlinkedMeta = "Facebook n’est plus relié : connectez-le de nouveau dans « Réseaux "
                               "sociaux ».";
    const char *unlinkedTikTok = "TikTok n’est plus relié : connectez-le de nouveau dans « Réseaux "
                                 "sociaux ».";
    // CanvaApi knows neither the code errors nor 413 and falls back to "Erreur du site (status)";
    // Ms365Api has its own wording for 409. For a 200 answer carrying a state, the text is the
    // generic one for every service and only gone differs: denied ends three links but not
    // Ms365Api's, no_page ends only MetaApi's, and expired ends all four.
    const Case cases[] = {
        // Only the services with the code step know a wrong code.
        {400,
         {{"error", "bad_code"}, {"left", 1}},
         {false, false, false, false},
         {"Code incorrect : vérifiez le code affiché dans le navigateur (1 essai restant).",
          "Code incorrect : vérifiez le code affiché dans le navigateur (1 essai restant).",
          "Erreur du site (400).",
          "Code incorrect : vérifiez le code affiché dans le navigateur (1 essai restant)."}},
        {409,
         {{"error", "not_waiting"}},
         {false, false, false, false},
         {"Cette connexion n’attend plus de code : recommencez la connexion.",
          "Cette connexion n’attend plus de code : recommencez la connexion.",
          "Erreur du site (409).",
          "Le code n’est pas encore prêt : terminez d’abord la connexion dans le navigateur."}},
        // Only the services that take a file know a file too heavy.
        {413,
         Json::object(),
         {false, false, false, false},
         {"Fichier trop lourd pour le site : choisissez un fichier plus léger (une vidéo plus "
          "courte, par exemple).",
          "Vidéo trop lourde pour le site : choisissez une vidéo plus courte.",
          "Erreur du site (413).", "Erreur du site (413)."}},
        // Microsoft 365 ends a link only on a connection the service no longer knows.
        {403,
         {{"error", "revoked"}},
         {true, true, true, false},
         {unlinkedMeta, unlinkedTikTok,
          "Le compte Canva n’est plus relié : connectez-le de nouveau.", "Erreur du site (403)."}},
        {403,
         {{"error", "unknown_connection"}},
         {true, true, true, true},
         {unlinkedMeta, unlinkedTikTok,
          "Le compte Canva n’est plus relié : connectez-le de nouveau.",
          "Cette connexion n’existe plus : recommencez."}},
        {200,
         {{"state", "denied"}},
         {true, true, true, false},
         {"Erreur du site (200).", "Erreur du site (200).", "Erreur du site (200).",
          "Erreur du site (200)."}},
        {200,
         {{"state", "no_page"}},
         {true, false, false, false},
         {"Erreur du site (200).", "Erreur du site (200).", "Erreur du site (200).",
          "Erreur du site (200)."}},
        {200,
         {{"state", "expired"}},
         {true, true, true, true},
         {"Erreur du site (200).", "Erreur du site (200).", "Erreur du site (200).",
          "Erreur du site (200)."}},
    };
    // Each answer is built once and read by every service in turn.
    for (const Case &c : cases) {
        const MakerAnswer answer(c.status, c.body);
        for (size_t i = 0; i < kServices.size(); ++i) {
            const LinkedService &service = *kServices[i];
            // The trace names the service and dumps the body, so a failure shows which pair
            // disagreed.
            SCOPED_TRACE(std::string(service.name) + " " + c.body.dump());
            EXPECT_EQ(AccountApi::isGone(service, answer), c.gone[i]);
            // kBase is passed as the base address, although none of the expected texts here
            // contain it.
            EXPECT_EQ(AccountApi::message(service, answer, kBase), QString::fromUtf8(c.text[i]));
        }
    }
}

TEST(AccountApi, aRefusedLinkIsSaidInTheServicesWords)
{
    // Indexed like kServices; only TikTokApi's wording adds advice about the permissions.
    const std::array<const char *, 4> denied = {
        "Accès non accordé dans Facebook.",
        "Accès non accordé dans TikTok (laissez activées les autorisations demandées).",
        "Accès non accordé dans Canva.", "Accès non accordé dans Microsoft 365."};
    for (size_t i = 0; i < kServices.size(); ++i) {
        const LinkedService &service = *kServices[i];
        SCOPED_TRACE(service.name);
        EXPECT_EQ(AccountApi::refusedText(service, QStringLiteral("denied")),
                  QString::fromUtf8(denied[i]));
        // An expired link gets the same wording from every service.
        EXPECT_EQ(AccountApi::refusedText(service, QStringLiteral("expired")),
                  QStringLiteral("La connexion n’a pas abouti : recommencez."));
    }
    // no_page has a MetaApi-only wording, of which only the start is checked.
    EXPECT_TRUE(AccountApi::refusedText(MetaApi::service, QStringLiteral("no_page"))
                    .startsWith(QStringLiteral("Aucune Page Facebook")));
}

} // namespace
} // namespace vp
