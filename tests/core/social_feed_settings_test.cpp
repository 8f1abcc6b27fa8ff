// The social feed's settings as plain values: how a stored map reads, which source fits what is
// linked, the duration, and the map written on saving.
#include "models/modules/social_feed_settings.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// A Page linked with its Instagram account, whose handle "mairie" is what the saved map writes
// under "instagram"; kWithout has no handle and its flag is false.
const MetaPage kWithInstagram{u"P1"_s, u"Mairie"_s, u"mairie"_s, true};
const MetaPage kWithout{u"P2"_s, u"Médiathèque"_s, {}, false};

// The connection id "m1" is what the saved map writes as "connection"; the secret beside it must
// never appear there.
MetaConnection pageLink(std::optional<MetaPage> page)
{
    return {u"m1"_s, u"meta-secret"_s, std::move(page)};
}

// canList defaults to true; the "TikTok without listing" and unlisted cases pass false, and the
// account then serves no source.
TikTokConnection tiktokLink(QString name, bool canList = true)
{
    return {u"t1"_s, u"tiktok-secret"_s, std::move(name), canList, true};
}

TEST(SocialFeedSettings, aStoredMapReadsWithinItsRanges)
{
    struct Case
    {
        const char *name;
        Json stored;
        QString source;
        int count, perPost, perVideo;
        bool showText, light, video, sound;
    };
    // Expected values: count clamps to 1..10 (0 reads as 1, 12.6 as 10), fractions drop (7.9 reads
    // as 7), perVideo stops at 120, an unknown source reads as empty, and values of the wrong type
    // fall back to the defaults 3, 10, 20, true, false, true, false; a missing perVideo below
    // perPost is raised to it (45 and 45).
    const Case cases[] = {
        {"empty", Json::object(), {}, 3, 10, 20, true, false, true, false},
        {"out of range",
         {{"count", 0}, {"perPost", 7.9}, {"perVideo", 300}, {"source", "twitter"}},
         {},
         1,
         7,
         120,
         true,
         false,
         true,
         false},
        {"long posts lengthen the videos",
         {{"count", 12.6}, {"perPost", 45}, {"source", "tiktok"}},
         u"tiktok"_s,
         10,
         45,
         45,
         true,
         false,
         true,
         false},
        {"other types",
         {{"count", "5"}, {"showText", false}, {"light", "true"}, {"video", false}, {"sound", 1}},
         {},
         3,
         10,
         20,
         false,
         false,
         false,
         false},
        {"switches on", {{"light", true}, {"sound", true}}, {}, 3, 10, 20, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SocialFeedSettings read = SocialFeedSettings::read(c.stored);
        EXPECT_EQ(read.source, c.source);
        EXPECT_EQ(read.count, c.count);
        EXPECT_EQ(read.perPost, c.perPost);
        EXPECT_EQ(read.perVideo, c.perVideo);
        EXPECT_EQ(read.showText, c.showText);
        EXPECT_EQ(read.light, c.light);
        EXPECT_EQ(read.video, c.video);
        EXPECT_EQ(read.sound, c.sound);
    }
}

TEST(SocialFeedSettings, theSourceFitsWhatIsLinked)
{
    struct Case
    {
        const char *name;
        std::optional<MetaConnection> meta;
        std::optional<TikTokConnection> tiktok;
        const char *source;
        const char *fitted;
    };
    // An empty source is fitted to what is linked: "both" for a Page with Instagram, "facebook"
    // without, "tiktok" for TikTok alone; a source still served is kept, one no longer served
    // falls back the same way, and with nothing linked the result is empty.
    const Case cases[] = {
        {"new, Page with Instagram", pageLink(kWithInstagram), {}, "", "both"},
        {"new, Page without Instagram", pageLink(kWithout), {}, "", "facebook"},
        {"new, TikTok only", {}, tiktokLink(u"x"_s), "", "tiktok"},
        {"TikTok unlinked since", pageLink(kWithInstagram), {}, "tiktok", "both"},
        {"TikTok unlinked, no Instagram", pageLink(kWithout), {}, "tiktok", "facebook"},
        {"Instagram kept", pageLink(kWithInstagram), tiktokLink(u"x"_s), "instagram", "instagram"},
        {"Instagram gone", pageLink(kWithout), {}, "instagram", "facebook"},
        {"TikTok kept", pageLink(kWithInstagram), tiktokLink(u"x"_s), "tiktok", "tiktok"},
        {"TikTok without listing", pageLink(kWithout), tiktokLink(u"x"_s, false), "tiktok",
         "facebook"},
        {"no Page chosen", pageLink(std::nullopt), {}, "both", "both"},
        {"nothing", {}, {}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SocialFeedAccounts accounts = SocialFeedAccounts::usable(c.meta, c.tiktok);
        EXPECT_EQ(accounts.fitSource(QString::fromLatin1(c.source)), QString::fromLatin1(c.fitted));
    }
    // A Meta link with no Page chosen and a TikTok account that cannot list videos leave nothing
    // usable, and the TikTok refusal is flagged by itself.
    const SocialFeedAccounts unlisted =
        SocialFeedAccounts::usable(pageLink(std::nullopt), tiktokLink({}, false));
    EXPECT_TRUE(unlisted.nothingUsable());
    EXPECT_TRUE(unlisted.tiktokUnlisted);
}

TEST(SocialFeedSettings, theDurationIsTheCountTimesTheLongestStay)
{
    struct Case
    {
        int count, perPost, perVideo;
        bool video;
        int total;
    };
    // With video on, each post stays the longer of perPost and perVideo, so 3 × max(30, 20) = 90;
    // with video off only perPost counts, so 3 × 10 = 30.
    const Case cases[] = {
        {3, 10, 20, true, 60}, {3, 10, 20, false, 30},    {10, 10, 120, true, 1200},
        {1, 5, 20, false, 5},  {10, 60, 120, true, 1200}, {3, 30, 20, true, 90},
    };
    for (const Case &c : cases) {
        SocialFeedSettings settings;
        settings.count = c.count;
        settings.perPost = c.perPost;
        settings.perVideo = c.perVideo;
        settings.video = c.video;
        EXPECT_EQ(settings.total(), c.total) << c.count << " × " << c.perPost << "/" << c.perVideo;
    }
    // perPost keeps its default 10 and video its default true, so 100 × 120 would be 12000; the
    // total stops at 3600.
    SocialFeedSettings huge;
    huge.count = 100;
    huge.perVideo = 120;
    EXPECT_EQ(huge.total(), 3600);
}

TEST(SocialFeedSettings, theSavedMapHoldsTheElevenKeysAndNoSecret)
{
    // Sound reads as on, yet the first saved map holds "sound":false because video is off then;
    // with video on again the second map keeps it true.
    SocialFeedSettings settings = SocialFeedSettings::read({{"source", "both"}, {"sound", true}});
    settings.video = false;
    const SocialFeedAccounts page = SocialFeedAccounts::usable(pageLink(kWithInstagram), {});
    // Keys come out in this fixed order; "connection", "pageName" and "instagram" come from the
    // linked account, never its secret.
    EXPECT_EQ(settings.toJson(page)->dump(),
              R"({"connection":"m1","source":"both","count":3,"perPost":10,"showText":true,)"
              R"("light":false,"pageName":"Mairie","instagram":"mairie","video":false,)"
              R"("sound":false,"perVideo":20})");

    settings.source = u"tiktok"_s;
    settings.video = true;
    // A TikTok account with an empty name is saved under the pageName "Compte TikTok", with an
    // empty "instagram".
    const SocialFeedAccounts tiktok = SocialFeedAccounts::usable({}, tiktokLink({}));
    EXPECT_EQ(settings.toJson(tiktok)->dump(),
              R"({"connection":"t1","source":"tiktok","count":3,"perPost":10,"showText":true,)"
              R"("light":false,"pageName":"Compte TikTok","instagram":"","video":true,)"
              R"("sound":true,"perVideo":20})");

    // Not ready: a source that nothing linked serves, or none.
    EXPECT_FALSE(settings.toJson(page));
    // An empty source gives no map either: toJson does not fit it, though fitSource would turn it
    // into "both" for this Page.
    settings.source.clear();
    EXPECT_FALSE(settings.toJson(page));
}

} // namespace
} // namespace vp
