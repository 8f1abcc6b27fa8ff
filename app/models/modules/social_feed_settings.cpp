/*
 * Reads, checks and writes a social feed's settings. SocialFeedAccounts::usable keeps only the
 * saved Meta and TikTok links a feed can use, and fitSource maps a requested source onto those
 * links. read parses the stored map leniently, applying defaults and ranges. toJson writes the
 * settings back only when ready() confirms the accounts serve the chosen source.
 */
#include "models/modules/social_feed_settings.h"

#include "utils/lenient_json.h"

#include <algorithm>

namespace vp {

namespace {

const QString kTikTok = QStringLiteral("tiktok");

// A stored number made whole and kept within [low, high]; none when it is not a number.
std::optional<int> wholeIn(const Json &stored, std::string_view key, int low, int high)
{
    const Json *value = lenient::value(stored, key);
    if (!value || !value->is_number()) return std::nullopt;
    // Values outside the range are pulled to the nearest bound; for example, a stored count of 25
    // becomes 10 and a count of 0 becomes 1.
    return std::clamp(json::numberToInteger<int>(*value), low, high);
}

} // namespace

SocialFeedAccounts SocialFeedAccounts::usable(const std::optional<MetaConnection> &meta,
                                              const std::optional<TikTokConnection> &tiktok)
{
    SocialFeedAccounts accounts;
    // The Meta link is kept only when a Page is chosen, and TikTok only when it can list videos. A
    // TikTok link without that right is reported through tiktokUnlisted instead.
    if (meta && meta->page) accounts.meta = meta;
    if (tiktok && tiktok->canList) accounts.tiktok = tiktok;
    accounts.tiktokUnlisted = tiktok && !tiktok->canList;
    return accounts;
}

QString SocialFeedAccounts::fitSource(const QString &source) const
{
    // A usable TikTok keeps "tiktok". Without a Page, the result is "tiktok" when TikTok is
    // usable, and otherwise the source unchanged. With a Page, "facebook" or a Page without
    // Instagram gives "facebook", and "instagram" stays as it is. Anything else, such as "both",
    // empty text, or "tiktok" without a usable TikTok, becomes "both".
    if (source == kTikTok && tiktok) return kTikTok;
    const std::optional<MetaPage> chosen = page();
    if (!chosen) return tiktok ? kTikTok : source;
    if (source == QLatin1String("facebook") || !chosen->hasInstagram) {
        return QStringLiteral("facebook");
    }
    if (source == QLatin1String("instagram")) return source;
    return QStringLiteral("both");
}

SocialFeedSettings SocialFeedSettings::read(const Json &stored)
{
    SocialFeedSettings settings;
    const QString source = lenient::text(stored, "source").value_or(QString());
    // A source outside the four known values leaves settings.source empty, which ready() then
    // rejects.
    for (const char *known : {"facebook", "instagram", "both", "tiktok"}) {
        if (source == QLatin1String(known)) settings.source = source;
    }
    settings.count = wholeIn(stored, "count", 1, 10).value_or(3);
    settings.perPost = wholeIn(stored, "perPost", 5, 60).value_or(10);
    // perVideo defaults to perPost when perPost is above 20, and to 20 otherwise. For example,
    // perPost 30 gives 30, and perPost 10 gives 20.
    settings.perVideo =
        wholeIn(stored, "perVideo", 5, 120).value_or(settings.perPost > 20 ? settings.perPost : 20);
    settings.showText = lenient::boolean(stored, "showText").value_or(true);
    settings.video = lenient::boolean(stored, "video").value_or(true);
    // Comparing the optional with true makes a missing or non-boolean value read as false.
    settings.light = lenient::boolean(stored, "light") == true;
    settings.sound = lenient::boolean(stored, "sound") == true;
    return settings;
}

bool SocialFeedSettings::ready(const SocialFeedAccounts &accounts) const
{
    if (source == kTikTok) return accounts.tiktok.has_value();
    // Meta sources need a known source and a chosen Page; the Page can only exist when the Meta
    // link does.
    return !source.isEmpty() && accounts.page().has_value();
}

int SocialFeedSettings::total() const
{
    // For example, count 3, perPost 10, perVideo 20 with video on gives 3 × 20 = 60; with video
    // off it gives 3 × 10 = 30. The product is then clamped to [5, 3600].
    const int each = video && perVideo > perPost ? perVideo : perPost;
    return std::clamp(count * each, kMinTotal, kMaxTotal);
}

std::optional<Json> SocialFeedSettings::toJson(const SocialFeedAccounts &accounts) const
{
    if (!ready(accounts)) return std::nullopt;
    QString connection;
    QString pageName;
    QString instagram;
    if (source == kTikTok) {
        connection = accounts.tiktok->id;
        pageName = accounts.tiktok->name.isEmpty() ? QStringLiteral("Compte TikTok")
                                                   : accounts.tiktok->name;
    } else {
        // ready() succeeded above, so both the Page and the Meta link are present here.
        const MetaPage page = *accounts.page();
        connection = accounts.meta->id;
        pageName = page.name;
        instagram = page.instagram;
    }
    Json settings = Json::object();
    settings["connection"] = json::text(connection);
    settings["source"] = json::text(source);
    settings["count"] = count;
    settings["perPost"] = perPost;
    settings["showText"] = showText;
    settings["light"] = light;
    settings["pageName"] = json::text(pageName);
    settings["instagram"] = json::text(instagram);
    settings["video"] = video;
    // Sound is stored as true only when video is also on.
    settings["sound"] = video && sound;
    settings["perVideo"] = perVideo;
    return settings;
}

} // namespace vp
