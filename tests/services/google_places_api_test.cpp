/*
 * Tests GooglePlacesApi against a local FakeWebHost. The first test checks what searchText sends:
 * method, path, key and field-mask headers, and a JSON body. It also checks which places it reads
 * back. The failures test checks the French message for each kind of error reply, each ending in
 * the same advice. The last test runs one search over TLS.
 */
#include "services/http/google_places_api.h"
#include "support/closed_port.h"
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

const QString kPath = QStringLiteral("/v1/places:searchText");

// Text that every failure in this file ends with, including a refused connection; it names the
// settings file given by the fixture.
std::string advice()
{
    return "\n\nCauses les plus courantes pour ce type d'erreur : \"Places API (New)\" pas activée "
           "sur le projet Google Cloud (l'ancienne \"Places API\" ne suffit pas, ce sont deux API "
           "distinctes), facturation non configurée sur le projet (obligatoire même pour rester "
           "dans le quota gratuit), ou une restriction de la clé qui exclut \"Places API "
           "(New)\". Vérifiez ces trois points dans Google Cloud Console, ou la clé elle-même "
           "dans " +
           test::settingsFile() + ".";
}

TEST(GooglePlacesApi, postsTheQueryAndReadsThePlaces)
{
    FakeWebHost host;
    host.setReply(
        "POST", kPath,
        WebReply::json({{"places",
                         {{{"id", "p1"},
                           {"displayName", {{"text", "Café de la Gare"}, {"languageCode", "fr"}}},
                           {"formattedAddress", "1 place de la Gare, Rennes"}},
                          {{"id", ""}, {"displayName", {{"text", "Sans id"}}}},
                          {{"id", "p3"}, {"displayName", "pas un objet"}}}}}));
    GooglePlacesApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    // The place with an empty id is left out. p3 is kept even though its displayName is not an
    // object, and its name and address come back empty.
    const QList<PlaceCandidate> expected = {
        {u"p1"_s, u"Café de la Gare"_s, u"1 place de la Gare, Rennes"_s}, {u"p3"_s, {}, {}}};
    // Only the outer spaces are trimmed: the quotes, ampersand, plus and hash reach the JSON body
    // unchanged, and the URL carries no query string.
    EXPECT_EQ(awaitTask(api.searchText(u"  café \"gare\" & co+# "_s)), expected);

    const test::WebRequest request = host.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kPath);
    EXPECT_TRUE(request.rawQuery.isEmpty());
    EXPECT_EQ(request.header("x-goog-api-key"), "google-DUMMY-key-0005");
    EXPECT_EQ(request.header("x-goog-fieldmask"),
              "places.id,places.displayName,places.formattedAddress");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(json::parse(request.body),
              Json({{"textQuery", "café \"gare\" & co+#"}, {"languageCode", "fr"}}));

    // A blank query yields an empty list without any request, so the count stays at the one from
    // the first search.
    EXPECT_TRUE(awaitTask(api.searchText(u"  "_s)).isEmpty());
    EXPECT_EQ(host.requestCount(), 1);
}

TEST(GooglePlacesApi, failures)
{
    FakeWebHost host;
    GooglePlacesApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    // A body that is not an object, or an empty message, falls back to a text chosen by status:
    // 400 gives "refused", 500 gives "service error". An unreadable 200 carries no code.
    const struct
    {
        const char *name;
        WebReply reply;
        std::string text;
    } cases[] = {
        {"service message",
         WebReply::json(
             {{"error", {{"code", 403}, {"message", "Places API (New) has not been used"}}}}, 403),
         "Recherche impossible (code 403). Google indique : \"Places API (New) has not been "
         "used\"."},
        {"empty message", WebReply::json({{"error", {{"message", ""}}}}, 400),
         "Recherche impossible (code 400) : requête refusée par le service."},
        {"array body", WebReply::json(Json::array({{{"error", {{"message", "x"}}}}}), 400),
         "Recherche impossible (code 400) : requête refusée par le service."},
        {"not JSON", WebReply::raw("<html>", 500),
         "Recherche impossible (code 500) : erreur du service."},
        {"success not JSON", WebReply::raw("<html>", 200),
         "Recherche impossible : réponse illisible."},
    };
    for (const auto &c : cases) {
        // Each setReply replaces the reply for this method and path, so one api object serves
        // every case.
        host.setReply("POST", kPath, c.reply);
        EXPECT_EQ(test::failureOf<ServiceError>(api.searchText(u"gare"_s)), c.text + advice())
            << c.name;
    }

    // A closed loopback port gives a refused connection, which reaches no HTTP status at all.
    GooglePlacesApi refused(
        test::lookupKeys(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort())),
        test::lookupOptions());
    EXPECT_EQ(test::failureOf<ServiceError>(refused.searchText(u"gare"_s)),
              "Recherche impossible : connexion refusée." + advice());
}

TEST(GooglePlacesApi, overTls)
{
    FakeWebHost host(FakeWebHost::Security::tls);
    ASSERT_TRUE(host.isListening());
    host.setReply("POST", kPath, WebReply::json({{"places", {{{"id", "p1"}}}}}));
    GooglePlacesApi api(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    // The reply holds only an id, so the name and address stay empty.
    EXPECT_EQ(awaitTask(api.searchText(u"gare"_s)), (QList<PlaceCandidate>{{u"p1"_s, {}, {}}}));
}

} // namespace
} // namespace vp
