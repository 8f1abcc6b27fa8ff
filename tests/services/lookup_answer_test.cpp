// How a lookup client's answer reads: success or not, and the French words of its failure.
#include "services/http/lookup_answer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// One table row: the status and failure kind to set, then what ok, failedStatus, description and
// codePart must return for them.
struct AnswerCase
{
    const char *name;
    int status;
    HttpFailure failure;
    bool ok;
    bool failedStatus;
    // Even the success rows expect "erreur réseau", the same text as a network failure, so
    // description is only meaningful once ok is false.
    QString description;
    // " (code N)" appears exactly in the rows where failedStatus is true; rows with a failure kind
    // and status 0 expect an empty part.
    QString codePart;
};

TEST(LookupAnswer, readsItsStatusAndFailure)
{
    // Every status outside 200–299 with no failure kind expects failedStatus, including 101 and
    // 302. Statuses with no wording of their own, such as 418 and 101, share "réponse inattendue
    // du service".
    const AnswerCase cases[] = {
        {"success", 200, HttpFailure::none, true, false, u"erreur réseau"_s, u""_s},
        {"noContent", 204, HttpFailure::none, true, false, u"erreur réseau"_s, u""_s},
        {"refused", 400, HttpFailure::none, false, true, u"requête refusée par le service"_s,
         u" (code 400)"_s},
        {"unauthorised", 401, HttpFailure::none, false, true, u"accès non autorisé"_s,
         u" (code 401)"_s},
        {"missing", 404, HttpFailure::none, false, true, u"ressource introuvable"_s,
         u" (code 404)"_s},
        {"tooMany", 429, HttpFailure::none, false, true, u"trop de requêtes"_s, u" (code 429)"_s},
        {"otherClientError", 418, HttpFailure::none, false, true,
         u"réponse inattendue du service"_s, u" (code 418)"_s},
        {"informational", 101, HttpFailure::none, false, true, u"réponse inattendue du service"_s,
         u" (code 101)"_s},
        {"redirect", 302, HttpFailure::none, false, true, u"redirection non suivie"_s,
         u" (code 302)"_s},
        {"serverError", 503, HttpFailure::none, false, true, u"erreur du service"_s,
         u" (code 503)"_s},
        {"timeout", 0, HttpFailure::timeout, false, false, u"délai dépassé"_s, u""_s},
        {"badAddress", 0, HttpFailure::badAddress, false, false, u"adresse du service invalide"_s,
         u""_s},
        {"cutShort", 0, HttpFailure::cutShort, false, false,
         u"connexion interrompue par le serveur"_s, u""_s},
        {"tooLarge", 0, HttpFailure::tooLarge, false, false, u"réponse trop volumineuse"_s, u""_s},
        {"cancelled", 0, HttpFailure::cancelled, false, false, u"requête annulée"_s, u""_s},
        {"network", 0, HttpFailure::network, false, false, u"erreur réseau"_s, u""_s},
    };
    for (const AnswerCase &c : cases) {
        // All rows run in one test, so the row's name is printed beside any failing expectation to
        // show which case broke.
        SCOPED_TRACE(c.name);
        // A fresh answer for each row keeps one case's status and failure from leaking into the
        // next.
        LookupAnswer answer;
        answer.status = c.status;
        answer.failure = c.failure;
        EXPECT_EQ(answer.ok(), c.ok);
        EXPECT_EQ(answer.failedStatus(), c.failedStatus);
        EXPECT_EQ(answer.description(), c.description);
        EXPECT_EQ(answer.codePart(), c.codePart);
    }
}

TEST(LookupAnswer, bytesThatAreNotJsonMakeItUnreadable)
{
    LookupAnswer answer;
    answer.status = 200;
    answer.bytes = R"({"a":1})";
    // The parentheses keep the commas of the braced Json from splitting the macro's arguments.
    EXPECT_EQ(answer.json(), (Json{{"a", 1}}));
    EXPECT_TRUE(answer.ok());

    // Same answer, still status 200: only the bytes change, so the flip of ok below comes from the
    // parse alone.
    answer.bytes = "{nope";
    EXPECT_FALSE(answer.json());
    // unreadable is checked only after json() has run on the bad bytes; a failed parse then makes
    // ok false and replaces the description.
    EXPECT_TRUE(answer.unreadable);
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.description(), "réponse illisible");
}

} // namespace
} // namespace vp
