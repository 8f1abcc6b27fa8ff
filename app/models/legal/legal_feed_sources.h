#pragma once

namespace vp {

// The news sites whose feeds the legal board offers for its ticker, ahead of the ready-made
// feeds: a regional daily (its feeds for one département, for each commune of it and for one
// fixed city there) and the national sites. Addresses are origins without a final "/"; the paths
// are added by LegalPlace::feeds.
struct LegalFeedSources
{
    // The public news aggregator's search feed: "<origin>/rss/search?q=…".
    const char *newsSearchOrigin;

    const char *dailyName;
    const char *dailyOrigin;
    // The département the daily's feeds cover: its name in the labels, its folder on the site.
    const char *departmentName;
    const char *departmentPath;
    // The fixed city's name and folder under the département's.
    const char *cityName;
    const char *cityPath;

    const char *publicLifeOrigin;
    const char *publicServiceOrigin;
    const char *nationalDailyOrigin;
};

inline constexpr LegalFeedSources kLegalFeedSources{
    .newsSearchOrigin = "https://news.google.com",
    .dailyName = "Le Progrès",
    .dailyOrigin = "https://www.leprogres.fr",
    .departmentName = "Rhône",
    .departmentPath = "rhone",
    .cityName = "Lyon",
    .cityPath = "lyon",
    .publicLifeOrigin = "https://www.vie-publique.fr",
    .publicServiceOrigin = "https://www.service-public.fr",
    .nationalDailyOrigin = "https://www.lemonde.fr",
};

} // namespace vp
