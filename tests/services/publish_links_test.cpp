// The links of the publish sheet as the service reports them at its opening, on the fake maker's
// service and an in-memory store: what is kept, saved again or erased, the size limit, and a
// refresh its owner no longer wants. Also the erasing of a link an upload was refused for.
#include "services/accounts/connection_store.h"
#include "services/accounts/meta_api.h"
#include "services/accounts/publish_links.h"
#include "services/accounts/tiktok_api.h"
#include "support/await_task.h"
#include "support/fake_maker_service.h"
#include "support/fake_secret_store.h"
#include "support/memory_preferences.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::WebReply;

namespace vp {
namespace {

// The one Page the service lists as connected; the Meta link with it is what a refresh should
// offer.
const MetaPage kMairie{u"P1"_s, u"Mairie"_s, u"mairie"_s, true};
const MetaConnection kMeta{u"m1"_s, u"ms"_s, kMairie};
// Same link and secret as kMeta but no Page chosen, as a link is saved before a Page is picked.
const MetaConnection kMetaWithoutPage{u"m1"_s, u"ms"_s, std::nullopt};
const TikTokConnection kTikTok{u"t1"_s, u"ts"_s, u"Mairie TT"_s, true, true};

// Connected status that lists P1 and picks it, and whose maxUpload of 5000 becomes the sheet's
// limit.
const Json kMetaConnected = {
    {"state", "connected"},
    {"pages", Json::array({{{"id", "P1"}, {"name", "Mairie"}, {"instagram", "mairie"}}})},
    {"page", "P1"},
    {"maxUpload", 5000}};

// The connection store sits over in-memory preferences, whose failure member makes its writes and
// reads fail, and fake secrets.
class PublishLinksTest : public ::testing::Test
{
  protected:
    // knownLimit is the limit the caller already had; the lambda answers whether the owner still
    // wants the result.
    std::optional<PublishLinks> refresh(qint64 knownLimit = 0, bool wanted = true)
    {
        return awaitTask(PublishLinks::refresh(store, metaApi, tiktokApi, knownLimit,
                                               [wanted] { return wanted; }));
    }

    vp::test::FakeMakerService service;
    MetaApi metaApi{service.options()};
    TikTokApi tiktokApi{service.options()};
    vp::test::MemoryPreferences preferences;
    vp::test::FakeSecretStore secrets;
    ConnectionStore store{preferences, secrets};
};

TEST_F(PublishLinksTest, eachLinkIsKeptSavedAgainOrErasedAsTheServiceSays)
{
    struct Case
    {
        const char *name;
        std::optional<MetaConnection> savedMeta;
        std::optional<WebReply> metaStatus;
        std::optional<TikTokConnection> savedTikTok;
        std::optional<WebReply> tiktokStatus;
        // The limit to keep when the refresh finds none: the cases keep 7 when nothing is linked,
        // the service fails or the link is erased, but a connected status without maxUpload leaves
        // 0.
        qint64 knownLimit;
        // What the sheet may use, and what stays saved.
        std::optional<MetaConnection> meta;
        std::optional<TikTokConnection> tiktok;
        qint64 limit;
        std::optional<MetaConnection> storedMeta;
        std::optional<TikTokConnection> storedTikTok;
    };
    // The status's name replaces the saved one, and the renamed link is what both the sheet and
    // the store end up with.
    TikTokConnection renamed = kTikTok;
    renamed.name = u"Nouveau nom"_s;
    // Refused the right to send: stored again with canUpload false, yet not offered to the sheet.
    TikTokConnection noUpload = kTikTok;
    noUpload.canUpload = false;
    const Case cases[] = {
        {"nothing linked", {}, {}, {}, {}, 7, {}, {}, 7, {}, {}},
        {"the Page comes with the status and its limit",
         kMetaWithoutPage,
         WebReply::json(kMetaConnected),
         {},
         {},
         7,
         kMeta,
         {},
         5000,
         kMeta,
         {}},
        {"a link the service forgot is erased",
         kMeta,
         WebReply::json({{"error", "unknown_connection"}}, 403),
         {},
         {},
         7,
         {},
         {},
         7,
         {},
         {}},
        {"a failing service leaves the link as saved",
         kMeta,
         WebReply::json({{"error", "oops"}}, 500),
         {},
         {},
         7,
         kMeta,
         {},
         7,
         kMeta,
         {}},
        {"a link without a Page stays saved but is not offered",
         kMetaWithoutPage,
         WebReply::json({{"state", "connected"}}),
         {},
         {},
         7,
         {},
         {},
         0,
         kMetaWithoutPage,
         {}},
        {"TikTok alone gives the limit",
         {},
         {},
         kTikTok,
         WebReply::json({{"state", "connected"}, {"name", "Nouveau nom"}, {"maxUpload", 900}}),
         0,
         {},
         renamed,
         900,
         {},
         renamed},
        {"Meta's limit comes first", kMetaWithoutPage, WebReply::json(kMetaConnected), kTikTok,
         WebReply::json({{"state", "connected"}, {"maxUpload", 900}}), 0, kMeta, kTikTok, 5000,
         kMeta, kTikTok},
        {"TikTok without the right to send is not offered",
         {},
         {},
         kTikTok,
         WebReply::json({{"state", "connected"}, {"canUpload", false}}),
         0,
         {},
         {},
         0,
         {},
         noUpload},
        {"TikTok gone is erased",
         {},
         {},
         kTikTok,
         WebReply::json({{"error", "revoked"}}, 403),
         0,
         {},
         {},
         0,
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Saving each case's links, nullopt included, resets the store before the refresh, as
        // "nothing linked" expects nothing stored.
        awaitTask(MetaApi::save(store, c.savedMeta));
        awaitTask(TikTokApi::save(store, c.savedTikTok));
        // A side with no status set replies 500, the same answer as "a failing service", which
        // keeps the saved link.
        service.reply("/meta/status", c.metaStatus.value_or(WebReply::json(Json::object(), 500)));
        service.reply("/tiktok/status",
                      c.tiktokStatus.value_or(WebReply::json(Json::object(), 500)));
        const std::optional<PublishLinks> links = refresh(c.knownLimit);
        ASSERT_TRUE(links);
        EXPECT_EQ(links->meta, c.meta);
        EXPECT_EQ(links->tiktok, c.tiktok);
        EXPECT_EQ(links->limit, c.limit);
        // The store works in all these cases, so no failure is reported.
        EXPECT_EQ(links->failure, std::nullopt);
        // What stays saved can differ from what is offered: a link without a Page, or without the
        // right to send, is kept but not offered.
        EXPECT_EQ(awaitTask(MetaApi::saved(store)), c.storedMeta);
        EXPECT_EQ(awaitTask(TikTokApi::saved(store)), c.storedTikTok);
    }
}

TEST_F(PublishLinksTest, aStoreThatFailsIsSaidAndARefreshNoLongerWantedGivesNothing)
{
    awaitTask(MetaApi::save(store, kMeta));
    service.reply("/meta/status", WebReply::json(kMetaConnected));
    // The store fails once the link is saved, so the refresh cannot read it: the failure text is
    // handed to the sheet and no Meta link is offered.
    preferences.failure = u"Disque plein"_s;
    std::optional<PublishLinks> links = refresh();
    ASSERT_TRUE(links);
    EXPECT_EQ(links->failure, u"Disque plein"_s);
    EXPECT_EQ(links->meta, std::nullopt);
    preferences.failure.reset();

    // Unwanted once the saved link is read: the service is not asked.
    EXPECT_EQ(refresh(0, false), std::nullopt);
    // Neither refresh sent any query to the service.
    EXPECT_EQ(service.requestCount(), 0);
}

// forgetTikTok touches TikTok's link only; forgetMeta swallows a store failure and leaves the link
// for a later try.
TEST_F(PublishLinksTest, forgettingErasesOnlyWhatTheStoreCanErase)
{
    awaitTask(MetaApi::save(store, kMeta));
    awaitTask(TikTokApi::save(store, kTikTok));
    awaitTask(PublishLinks::forgetTikTok(store));
    EXPECT_EQ(awaitTask(TikTokApi::saved(store)), std::nullopt);
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), kMeta);

    // The link goes at the next opening instead: nothing is thrown at the sheet.
    preferences.failure = u"Disque plein"_s;
    // With the store failing, forgetting neither throws nor erases; the link stays until a call
    // that succeeds.
    EXPECT_NO_THROW(awaitTask(PublishLinks::forgetMeta(store)));
    preferences.failure.reset();
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), kMeta);
    awaitTask(PublishLinks::forgetMeta(store));
    EXPECT_EQ(awaitTask(MetaApi::saved(store)), std::nullopt);
}

} // namespace
} // namespace vp
