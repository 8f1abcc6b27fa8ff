// The Facebook/Instagram and TikTok clients: their records, what each call sends, and how
// their answers read (gone or not, French texts).
#include "models/accounts/meta_connection.h"
#include "models/accounts/publish_target.h"
#include "models/accounts/tiktok_connection.h"
#include "services/accounts/account_linking.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::FakeMakerService;
using vp::test::WebReply;

namespace vp {
namespace {

// Base address handed to every message() call; the expected texts below show only its host,
// without the scheme, inside the sentences.
const QString kBase = u"https://relais.vitrel.example"_s;

// Builds an answer with the given status and a body that defaults to an empty object, so cases
// given only a status (413, 200) carry no "error" key and fall back to the generic texts.
MakerAnswer result(int status, Json body = Json::object())
{
    return MakerAnswer(status, std::move(body));
}

// pagesOf keeps an entry only when it is an object with a string "id". Of the six entries, the one
// with no id, the numeric id 12 and the bare string "p3" are dropped, and the other three keep
// their list order.
TEST(MetaRecords, pagesReadLeniently)
{
    const Json answer = {
        {"page", "p2"},
        {"pages", Json::array({
                      {{"id", "p1"},
                       {"name", "  Mairie  "},
                       {"instagram", "mairie"},
                       {"hasInstagram", false}},
                      {{"id", "p2"}, {"name", "   "}, {"hasInstagram", true}},
                      {{"name", "sans identifiant"}},
                      {{"id", 12}},
                      "p3",
                      {{"id", "p2"}, {"name", 5}, {"instagram", 7}, {"hasInstagram", "yes"}},
                  })},
    };
    const QList<MetaPage> pages = MetaApi::pagesOf(result(200, answer));
    // Three of the six entries survive; the duplicate "p2" is kept twice rather than merged.
    ASSERT_EQ(pages.size(), 3);
    // The name is trimmed of surrounding spaces. The last flag is true here although
    // "hasInstagram" is false, because a non-empty Instagram name is given.
    EXPECT_EQ(pages[0], (MetaPage{u"p1"_s, u"Mairie"_s, u"mairie"_s, true}));
    // A blank name after trimming becomes the fixed "Page Facebook". The flag comes from
    // "hasInstagram" being exactly true, since no Instagram name is given.
    EXPECT_EQ(pages[1], (MetaPage{u"p2"_s, u"Page Facebook"_s, u""_s, true}));
    // Wrong-typed fields read as defaults: a number for the name gives "Page Facebook", a number
    // for Instagram gives an empty text, and the string "yes" does not count as true.
    EXPECT_EQ(pages[2], (MetaPage{u"p2"_s, u"Page Facebook"_s, u""_s, false}));
    // The last Page with the chosen identifier.
    EXPECT_EQ(MetaApi::chosenPage(result(200, answer)), pages[2]);
    // A non-string "page" value chooses nothing, even though pages with string ids exist.
    EXPECT_EQ(MetaApi::chosenPage(result(200, {{"page", 3}, {"pages", answer["pages"]}})),
              std::nullopt);

    // No "pages" key, a string, or an object in place of an array all yield an empty list rather
    // than a failure.
    for (const Json &noPages :
         {Json::object(), Json{{"pages", "p1"}}, Json{{"pages", {{"id", "p1"}}}}}) {
        EXPECT_TRUE(MetaApi::pagesOf(result(200, noPages)).isEmpty()) << noPages.dump();
    }
}

// fromJson needs a string "id" and a string "secret". The "page" field is optional, and it
// round-trips through toJson only when it is present.
TEST(MetaRecords, connectionsNeedAnIdentifierAndASecret)
{
    const Json page = {
        {"id", "p1"}, {"name", "Mairie"}, {"instagram", ""}, {"hasInstagram", false}};
    const std::optional<MetaConnection> full =
        MetaConnection::fromJson({{"id", "c1"}, {"secret", "s1"}, {"page", page}});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->toJson(), (Json{{"id", "c1"}, {"secret", "s1"}, {"page", page}}));
    // withPage(nullopt) removes the "page" key from the written JSON entirely rather than writing
    // null.
    EXPECT_EQ(full->withPage(std::nullopt).toJson(), (Json{{"id", "c1"}, {"secret", "s1"}}));
    // A "page" that is not an object is ignored, but the connection itself is still accepted.
    EXPECT_EQ(MetaConnection::fromJson({{"id", "c1"}, {"secret", "s1"}, {"page", "p1"}})->page,
              std::nullopt);

    // The same five malformed inputs are refused by both record types: a missing secret, a missing
    // id, a non-string id, an array and a bare string.
    for (const Json &bad :
         {Json{{"id", "c1"}}, Json{{"secret", "s1"}}, Json{{"id", 1}, {"secret", "s1"}},
          Json::array({"c1", "s1"}), Json("c1")}) {
        EXPECT_FALSE(MetaConnection::fromJson(bad)) << bad.dump();
        EXPECT_FALSE(TikTokConnection::fromJson(bad)) << bad.dump();
    }
}

// When read, both rights default to true and turn false only for the boolean false. This is why
// canUpload 0 below still reads as true.
TEST(MetaRecords, tiktokRightsHoldUnlessExactlyFalse)
{
    const std::optional<TikTokConnection> bare =
        TikTokConnection::fromJson({{"id", "t1"}, {"secret", "s"}});
    ASSERT_TRUE(bare);
    // With no name and no rights given, the name is empty and both rights are true.
    EXPECT_EQ(*bare, (TikTokConnection{u"t1"_s, u"s"_s, u""_s, true, true}));
    const std::optional<TikTokConnection> read = TikTokConnection::fromJson(
        {{"id", "t1"}, {"secret", "s"}, {"name", "Mairie"}, {"canList", false}, {"canUpload", 0}});
    EXPECT_EQ(*read, (TikTokConnection{u"t1"_s, u"s"_s, u"Mairie"_s, false, true}));
    // toJson always writes all five keys, including the name and both rights.
    EXPECT_EQ(read->toJson(), (Json{{"id", "t1"},
                                    {"secret", "s"},
                                    {"name", "Mairie"},
                                    {"canList", false},
                                    {"canUpload", true}}));

    struct Case
    {
        Json status;
        const char *name;
        bool canList;
        bool canUpload;
    };
    // Each case is applied to the same `read` record (Mairie, canList false, canUpload true), not
    // chained. withStatus replaces the name only with a non-blank string, after trimming, and
    // replaces a right only with a boolean; every other value keeps the previous field. For
    // example, "false" as a string leaves canUpload true, and null leaves canList false.
    const Case cases[] = {
        {{{"name", "  Salle des fêtes "}, {"canList", true}, {"canUpload", false}},
         "Salle des fêtes",
         true,
         false},
        {{{"name", "   "}, {"canUpload", "false"}}, "Mairie", false, true},
        {{{"name", 3}, {"canList", nullptr}}, "Mairie", false, true},
        {Json::object(), "Mairie", false, true},
    };
    for (const Case &c : cases) {
        const TikTokConnection updated = read->withStatus(c.status);
        EXPECT_EQ(updated, (TikTokConnection{u"t1"_s, u"s"_s, QString::fromUtf8(c.name), c.canList,
                                             c.canUpload}))
            << c.status.dump();
    }
}

// fromJson reads four string fields: state, error, detail and url. A non-string url, such as 3
// here, reads as an empty text.
TEST(MetaRecords, targetsReadTheirFourTexts)
{
    EXPECT_EQ(PublishTarget::fromJson(
                  {{"state", "error"}, {"error", "ratio"}, {"detail", "4:5"}, {"url", 3}}),
              (PublishTarget{u"error"_s, u"ratio"_s, u"4:5"_s, u""_s}));
    const PublishTarget done =
        PublishTarget::fromJson({{"state", "done"}, {"url", "https://fb.example/p/1"}});
    EXPECT_TRUE(done.done());
    EXPECT_EQ(done.url, u"https://fb.example/p/1"_s);
    // An empty state, a non-string state and a non-object body all read as skipped, and none of
    // them counts as failed.
    for (const Json &skipped :
         {Json{{"state", ""}}, Json{{"state", 1}}, Json("done"), Json(nullptr)}) {
        const PublishTarget target = PublishTarget::fromJson(skipped);
        EXPECT_TRUE(target.skipped()) << skipped.dump();
        EXPECT_FALSE(target.failed());
    }
    EXPECT_TRUE(PublishTarget::fromJson({{"state", "error"}}).failed());
}

// Goneness depends on both the status and the body. For a 403 only the three error codes count;
// the same "revoked" code under 404 does not. For a 200 the "state" decides, and a 500 never
// counts. "no_page" marks Meta gone but not TikTok.
TEST(MetaTexts, goneDependsOnTheClient)
{
    struct Case
    {
        MakerAnswer result;
        bool metaGone;
        bool tiktokGone;
    };
    const Case cases[] = {
        {result(403, {{"error", "unknown_connection"}}), true, true},
        {result(403, {{"error", "revoked"}}), true, true},
        {result(403, {{"error", "not_connected"}}), true, true},
        {result(403, {{"error", "too_many_attempts"}}), false, false},
        {result(404, {{"error", "revoked"}}), false, false},
        {result(200, {{"state", "revoked"}}), true, true},
        {result(200, {{"state", "denied"}}), true, true},
        {result(200, {{"state", "error"}}), true, true},
        {result(200, {{"state", "expired"}}), true, true},
        {result(200, {{"state", "no_page"}}), true, false},
        {result(200, {{"state", "confirm"}}), false, false},
        {result(500, {{"state", "revoked"}}), false, false},
        {MakerAnswer::noAnswer(), false, false},
    };
    for (const Case &c : cases) {
        // Two traces so a failure shows both the status and the body of the case.
        SCOPED_TRACE(c.result.status);
        SCOPED_TRACE(c.result.body.dump());
        EXPECT_EQ(MetaApi::isGone(c.result), c.metaGone);
        EXPECT_EQ(TikTokApi::isGone(c.result), c.tiktokGone);
    }
}

// Each answer is turned into a French text by each client. Codes unknown to a client, or a missing
// error, give "Erreur du site (status)", with the status taken from the answer, including 200.
TEST(MetaTexts, messagesByClient)
{
    struct Case
    {
        MakerAnswer result;
        const char *meta;
        const char *tiktok;
    };
    const char *unlinkedMeta =
        "Facebook n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux ».";
    const char *unlinkedTiktok =
        "TikTok n’est plus relié : connectez-le de nouveau dans « Réseaux sociaux ».";
    // Some codes belong to one client only: no_page_selected and no_target have texts only for
    // Meta, and "permission" only for TikTok, so the other client shows the generic text with the
    // status.
    const Case cases[] = {
        {MakerAnswer::noAnswer(),
         "Pas de connexion Internet (ou site relais.vitrel.example injoignable).",
         "Pas de connexion Internet (ou site relais.vitrel.example injoignable)."},
        {result(503, {{"error", "not_configured"}}),
         "La publication sur Facebook et Instagram n’est pas encore activée sur "
         "relais.vitrel.example "
         "(clé de l’app Meta à coller dans les réglages de l’extension).",
         "TikTok n’est pas encore activé sur relais.vitrel.example (clé de l’app TikTok à coller "
         "dans "
         "les réglages de l’extension)."},
        {result(429, {{"error", "too_many_attempts"}}),
         "Trop de demandes : réessayez dans une heure (50 publications par jour au plus).",
         "Trop de demandes : réessayez plus tard (20 envois vers TikTok par jour au plus)."},
        {result(403, {{"error", "revoked"}}), unlinkedMeta, unlinkedTiktok},
        {result(403, {{"error", "not_connected"}}), unlinkedMeta, unlinkedTiktok},
        {result(403, {{"error", "unknown_connection"}}), unlinkedMeta, unlinkedTiktok},
        {result(400, {{"error", "no_page_selected"}}),
         "Choisissez d’abord la Page Facebook dans « Réseaux sociaux ».", "Erreur du site (400)."},
        {result(403, {{"error", "permission"}}), "Erreur du site (403).",
         "Vous n’avez pas autorisé l’envoi de vidéos : reconnectez TikTok en laissant cette "
         "autorisation activée."},
        {result(413),
         "Fichier trop lourd pour le site : choisissez un fichier plus léger (une vidéo plus "
         "courte, "
         "par exemple).",
         "Vidéo trop lourde pour le site : choisissez une vidéo plus courte."},
        {result(400, {{"error", "bad_media"}}),
         "Ce fichier ne peut pas être publié (photo JPEG, PNG ou WebP ; vidéo MP4 ou MOV).",
         "Seules les vidéos (MP4 ou MOV) peuvent être envoyées vers TikTok."},
        {result(500, {{"error", "storage"}}),
         "Le fichier n’a pas pu être enregistré sur le site : réessayez.",
         "La vidéo n’a pas pu être enregistrée sur le site : réessayez."},
        {result(400, {{"error", "no_target"}}), "Cochez Facebook et/ou Instagram.",
         "Erreur du site (400)."},
        {result(400, {{"error", "bad_code"}, {"left", 3}}),
         "Code incorrect : vérifiez le code affiché dans le navigateur (3 essais restants).",
         "Code incorrect : vérifiez le code affiché dans le navigateur (3 essais restants)."},
        {result(400, {{"error", "bad_code"}, {"left", 2.9}}),
         "Code incorrect : vérifiez le code affiché dans le navigateur (2 essais restants).",
         "Code incorrect : vérifiez le code affiché dans le navigateur (2 essais restants)."},
        {result(400, {{"error", "bad_code"}, {"left", 1}}),
         "Code incorrect : vérifiez le code affiché dans le navigateur (1 essai restant).",
         "Code incorrect : vérifiez le code affiché dans le navigateur (1 essai restant)."},
        {result(400, {{"error", "bad_code"}, {"left", "2"}}),
         "Code incorrect : vérifiez le code affiché dans le navigateur (0 essai restant).",
         "Code incorrect : vérifiez le code affiché dans le navigateur (0 essai restant)."},
        {result(400, {{"error", "bad_code"}}),
         "Code incorrect : vérifiez le code affiché dans le navigateur (0 essai restant).",
         "Code incorrect : vérifiez le code affiché dans le navigateur (0 essai restant)."},
        {result(409, {{"error", "not_waiting"}}),
         "Cette connexion n’attend plus de code : recommencez la connexion.",
         "Cette connexion n’attend plus de code : recommencez la connexion."},
        {result(200), "Erreur du site (200).", "Erreur du site (200)."},
        {result(500, {{"error", "boom"}}), "Erreur du site (500).", "Erreur du site (500)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result.body.dump());
        EXPECT_EQ(MetaApi::message(c.result, kBase), QString::fromUtf8(c.meta));
        EXPECT_EQ(TikTokApi::message(c.result, kBase), QString::fromUtf8(c.tiktok));
    }
}

// Each client maps its own error codes to fixed texts. A code the client does not know returns the
// site's detail, which is why Meta's "storage" and TikTok's "ratio" expect "explication du site".
TEST(MetaTexts, targetMessagesByClient)
{
    const std::pair<const char *, const char *> meta[] = {
        {"revoked", "accès retiré : reconnectez Facebook dans « Réseaux sociaux »"},
        {"permission", "autorisation manquante (vérifiez que vous gérez bien la Page)"},
        {"rate_limit", "trop de publications d’un coup : réessayez dans une heure"},
        {"ratio", "format de photo refusé par Instagram"},
        {"media_refused", "fichier refusé (format, durée ou poids)"},
        {"timeout", "Instagram a mis trop de temps à préparer la vidéo"},
        {"meta_unavailable", "Facebook ne répond pas pour l’instant"},
        {"uncertain", "réponse de Facebook perdue : vérifiez la Page avant de republier"},
        {"storage", "explication du site"},
    };
    const std::pair<const char *, const char *> tiktok[] = {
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
        {"ratio", "explication du site"},
    };
    // Builds a failed target with the given code. The default detail is non-empty, so an unknown
    // code shows that detail instead of the client's fallback.
    const auto target = [](const char *error, const char *detail = "explication du site") {
        return PublishTarget{u"error"_s, QString::fromUtf8(error), QString::fromUtf8(detail), {}};
    };
    for (const auto &[error, text] : meta) {
        EXPECT_EQ(MetaApi::targetMessage(target(error)), QString::fromUtf8(text)) << error;
    }
    for (const auto &[error, text] : tiktok) {
        EXPECT_EQ(TikTokApi::targetMessage(target(error)), QString::fromUtf8(text)) << error;
    }
    // With an unknown code and an empty detail, each client falls back to its own "erreur de …"
    // text.
    EXPECT_EQ(MetaApi::targetMessage(target("other", "")), u"erreur de Meta"_s);
    EXPECT_EQ(TikTokApi::targetMessage(target("other", "")), u"erreur de TikTok"_s);
}

// Every call posts JSON to its own path. start sends an empty object, and the others send the
// connection id and secret, with the code, page or job added. select exists only on the Meta
// client.
TEST(MetaCalls, eachCallPostsItsPathAndBody)
{
    FakeMakerService service;
    MetaApi meta(service.options());
    TikTokApi tiktok(service.options());
    const MetaConnection page{u"c1"_s, u"s1"_s, std::nullopt};
    const TikTokConnection account{u"t1"_s, u"ts1"_s};
    const Json metaLink = {{"connection", "c1"}, {"secret", "s1"}};
    const Json tiktokLink = {{"connection", "t1"}, {"secret", "ts1"}};
    // Takes the body by value, so metaLink and tiktokLink stay unchanged for the later cases.
    const auto with = [](Json body, const char *key, const char *value) {
        body[key] = value;
        return body;
    };
    struct Case
    {
        const char *path;
        // Wrapping the call in a function delays it until the loop body, after the reply for its
        // path has been registered.
        std::function<QCoro::Task<MakerAnswer>()> call;
        Json body;
    };
    const Case cases[] = {
        {"/meta/start", [&] { return meta.start(); }, Json::object()},
        {"/meta/status", [&] { return meta.status(page); }, metaLink},
        {"/meta/confirm", [&] { return meta.confirm(page, u"123456"_s); },
         with(metaLink, "code", "123456")},
        {"/meta/select", [&] { return meta.select(page, u"p9"_s); }, with(metaLink, "page", "p9")},
        {"/meta/disconnect", [&] { return meta.disconnect(page); }, metaLink},
        {"/meta/job", [&] { return meta.job(page, u"j7"_s); }, with(metaLink, "job", "j7")},
        {"/tiktok/start", [&] { return tiktok.start(); }, Json::object()},
        {"/tiktok/status", [&] { return tiktok.status(account); }, tiktokLink},
        {"/tiktok/confirm", [&] { return tiktok.confirm(account, u"654321"_s); },
         with(tiktokLink, "code", "654321")},
        {"/tiktok/disconnect", [&] { return tiktok.disconnect(account); }, tiktokLink},
        {"/tiktok/job", [&] { return tiktok.job(account, u"j8"_s); },
         with(tiktokLink, "job", "j8")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // The fake answers 202 and echoes the path, so the checks below prove the answer came from
        // this path's reply and not from a default.
        service.reply(QLatin1String(c.path), WebReply::json({{"seen", c.path}}, 202));
        const MakerAnswer answer = awaitTask(c.call());
        EXPECT_EQ(answer.status, 202);
        EXPECT_EQ(answer.body["seen"], c.path);
        EXPECT_EQ(service.lastPath(), QLatin1String(c.path));
        EXPECT_EQ(service.lastJson(), c.body);
    }
}

TEST(AccountLinking, acceptsOnlyAStartItCanFollow)
{
    const Json good = {{"connection", "c1"},
                       {"secret", "s1"},
                       {"authorizeUrl", "https://www.facebook.example/dialog?x=1"}};
    const std::optional<LinkStart> start = AccountLinking::acceptStart(200, good);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->connection, u"c1"_s);
    EXPECT_EQ(start->secret, u"s1"_s);
    EXPECT_EQ(start->authorizeUrl, QUrl(u"https://www.facebook.example/dialog?x=1"_s));

    // Copies the good body, so each bad case lacks exactly one key.
    const auto without = [&](const char *key) {
        Json body = good;
        body.erase(key);
        return body;
    };
    const auto withUrl = [&](Json url) {
        Json body = good;
        body["authorizeUrl"] = std::move(url);
        return body;
    };
    EXPECT_FALSE(AccountLinking::acceptStart(201, good));
    for (const Json &bad : {without("connection"), without("secret"), without("authorizeUrl"),
                            withUrl("http://www.facebook.example/"), withUrl("HTTPS://x.example/"),
                            withUrl("javascript:alert(1)"), withUrl(5)}) {
        EXPECT_FALSE(AccountLinking::acceptStart(200, bad)) << bad.dump();
    }
    // An https address that does not parse or names no host is followed, with no page to open.
    for (const char *unreadable : {"https://", "https://exa mple.com/x"}) {
        const std::optional<LinkStart> empty =
            AccountLinking::acceptStart(200, withUrl(unreadable));
        ASSERT_TRUE(empty) << unreadable;
        EXPECT_TRUE(empty->authorizeUrl.isEmpty()) << unreadable;
    }
}

// codeDigits drops the spaces and dashes between digits and then requires exactly six ASCII
// digits. Five or seven digits, letters, digits from another script and an empty text give
// nullopt.
TEST(AccountLinking, codeIsExactlySixDigits)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"123456", u"123456"_s},  {" 123 456 ", u"123456"_s}, {"12-34-56", u"123456"_s},
        {"12345", std::nullopt},  {"1234567", std::nullopt},  {"abcdef", std::nullopt},
        {"١٢٣٤٥٦", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &[typed, digits] : cases) {
        EXPECT_EQ(AccountLinking::codeDigits(QString::fromUtf8(typed)), digits) << typed;
    }
    // The text for too many tries is shared on AccountApi rather than given per client.
    EXPECT_EQ(AccountApi::tooManyTriesText(), u"Trop d’essais : recommencez la connexion."_s);
}

} // namespace
} // namespace vp
