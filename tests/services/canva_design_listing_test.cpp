// The listing of the Canva designs page by page: how a page answer reads (listed, failed, the
// link over), and a listing asked of the fake maker's service, whose unlinking answer erases the
// saved link and whose failing store is said.
#include "services/accounts/canva_design_listing.h"
#include "services/accounts/connection_store.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::WebReply;
using Kind = vp::CanvaListing::Kind;

namespace vp {
namespace {

// The base URL given to both read and CanvaApi::message, so the listing's texts and the expected
// texts name the same host.
const QString kBase = u"https://relais.vitrel.example"_s;

// read sorts a page into three kinds. It is listed when the answer is ok, and unlinked for the
// codes that end the link, including "not_connected" under 401. Anything else is failed, even
// another 403 or no answer at all.
TEST(CanvaDesignListing, aPageReadsAsListedFailedOrUnlinked)
{
    struct Case
    {
        int status;
        Json body;
        Kind kind;
    };
    const Case cases[] = {
        {200, {{"items", Json::array({{{"id", "d1"}}})}, {"continuation", "p2"}}, Kind::listed},
        {403, {{"error", "revoked"}}, Kind::unlinked},
        {403, {{"error", "unknown_connection"}}, Kind::unlinked},
        {401, {{"error", "not_connected"}}, Kind::unlinked},
        {403, {{"error", "forbidden"}}, Kind::failed},
        {502, {{"error", "canva_unavailable"}}, Kind::failed},
        {0, Json::object(), Kind::failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.dump());
        CanvaDesignPage page;
        page.result = MakerAnswer(c.status, c.body);
        // Only an ok answer gets designs and a continuation, so failed pages reach read with none.
        if (page.ok()) {
            page.designs = CanvaApi::designsOf(page.result);
            page.continuation = u"p2"_s;
        }
        const CanvaListing listing = CanvaDesignListing::read(page, kBase);
        EXPECT_EQ(listing.kind, c.kind);
        if (c.kind == Kind::listed) {
            EXPECT_EQ(listing.designs, page.designs);
            EXPECT_EQ(listing.continuation, u"p2"_s);
            EXPECT_TRUE(listing.text.isEmpty());
        } else {
            // The client's own words for the answer, and no designs.
            EXPECT_EQ(listing.text, CanvaApi::message(page.result, kBase));
            EXPECT_FALSE(listing.text.isEmpty());
            EXPECT_TRUE(listing.designs.isEmpty());
        }
    }
}

TEST(CanvaDesignListing, askingListsOrErasesTheLinkOrSaysTheStore)
{
    vp::test::FakeMakerService service;
    CanvaApi api(service.options());
    vp::test::MemoryPreferences preferences;
    vp::test::FakeSecretStore secrets;
    ConnectionStore store(preferences, secrets);
    const CanvaConnection account{u"c1"_s, u"s1"_s, u"Mairie"_s};
    awaitTask(CanvaApi::save(store, account));

    service.reply("/canva/designs",
                  WebReply::json({{"items", Json::array({{{"id", "d3"}}})}, {"continuation", ""}}));
    // The continuation given to ask goes into the posted body unchanged.
    CanvaListing listing = awaitTask(CanvaDesignListing::ask(api, store, account, u"p2"_s, u""_s));
    EXPECT_EQ(listing.kind, Kind::listed);
    ASSERT_EQ(listing.designs.size(), 1);
    EXPECT_EQ(listing.designs[0].id, u"d3"_s);
    EXPECT_EQ(service.lastJson()["continuation"], "p2");

    // The revoked answer would erase the link, but the preferences now fail. ask therefore reports
    // failed, with the store's own text and no designs or continuation, rather than unlinked.
    preferences.failure = u"Disque plein"_s;
    service.reply("/canva/designs", WebReply::json({{"error", "revoked"}}, 403));
    listing = awaitTask(CanvaDesignListing::ask(api, store, account, u""_s, u""_s));
    EXPECT_EQ(listing, (CanvaListing{Kind::failed, {}, {}, u"Disque plein"_s}));
    preferences.failure.reset();

    // The revoked answer set above still stands. With the preferences working again, the link is
    // erased and the listing reads as unlinked.
    listing = awaitTask(CanvaDesignListing::ask(api, store, account, u""_s, u""_s));
    EXPECT_EQ(listing.kind, Kind::unlinked);
    EXPECT_EQ(awaitTask(CanvaApi::saved(store)), std::nullopt);
}

} // namespace
} // namespace vp
