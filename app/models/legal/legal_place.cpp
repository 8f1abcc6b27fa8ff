/*
 * Derives from the commune's name, as typed, a bare place name, a URL-style slug, the weather city
 * and the news feeds offered for the ticker. `name` strips one leading administrative prefix, and
 * the other functions start from its result. `feeds` builds its candidates from that name and from
 * the fixed sources, appends the ready-made presets, then drops repeated addresses, keeping the
 * first one. The slug relies on `LegalPicto::plain` for folding case and accents.
 */
#include "models/legal/legal_place.h"

#include "models/legal/legal_feed_sources.h"
#include "models/legal/legal_picto.h"

#include <QRegularExpression>
#include <QSet>

namespace vp {

namespace {

// Unicode properties so that "\s" is the same white space as the trimming's.
const QRegularExpression &administrativePrefix()
{
    // Matches only at the start and removes a single prefix: "Mairie de Valbrune" gives
    // "Valbrune". Both the straight and the curly apostrophe are accepted after "d".
    static const QRegularExpression expression(
        QStringLiteral("^(ville|mairie|commune|village)\\s+(de\\s+|d'|d\u2019|du\\s+|des\\s+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

bool isSlugCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString LegalPlace::name(const QString &commune)
{
    QString text = commune.trimmed();
    const QRegularExpressionMatch prefix = administrativePrefix().match(text);
    // The text was trimmed before the match, so "Commune de" on its own has no space after "de"
    // and is kept whole.
    if (prefix.hasMatch()) text.remove(0, prefix.capturedLength());
    return text.trimmed();
}

QString LegalPlace::slug(const QString &text)
{
    QString plain = LegalPicto::plain(text.trimmed());
    // `plain` leaves "œ" and "æ" as they are, so they are spelled out here before the ASCII filter
    // would turn them into hyphens.
    plain.replace(u'œ', QLatin1String("oe")).replace(u'æ', QLatin1String("ae"));
    QString slug;
    slug.reserve(plain.size());
    // Each run of other characters becomes one hyphen, never at the start, and a trailing one is
    // chopped: "Saint-Étienne d'Azur" gives "saint-etienne-d-azur".
    for (const QChar c : plain) {
        if (isSlugCharacter(c))
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    if (slug.endsWith(u'-')) slug.chop(1);
    return slug;
}

QString LegalPlace::weatherCity(const QString &commune)
{
    const QString place = name(commune);
    // An empty place gives an empty city rather than ",FR", which `legalCityToCheck` reads as
    // nothing to check.
    return place.isEmpty() ? QString() : place + QStringLiteral(",FR");
}

QString LegalPlace::queryComponent(const QString &text)
{
    // Spaces are exempt from percent-encoding and then turned into "+"; the quotes are encoded, so
    // "\"Val Brune\"" gives "%22Val+Brune%22".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(" ").replace(' ', '+'));
}

QList<RssPreset> LegalPlace::feeds(const QString &commune)
{
    const LegalFeedSources &sources = kLegalFeedSources;
    const QString place = name(commune);
    const QString placeSlug = slug(place);
    const QString daily = utf8(sources.dailyName);
    const QString department = utf8(sources.departmentName);
    const QString departmentFolder =
        utf8(sources.dailyOrigin) + u'/' + utf8(sources.departmentPath);
    const auto cityFeed = [&](const QString &city, const QString &path) {
        return RssPreset{daily + QStringLiteral(" – ") + city + QStringLiteral(" (") + department +
                             u')',
                         departmentFolder + u'/' + path + QStringLiteral("/rss.xml")};
    };

    QList<RssPreset> candidates;
    // The news search needs a name. The slug can be empty even when the name is not (for a name
    // without ASCII letters or digits), so each case is tested on its own.
    if (!place.isEmpty()) {
        candidates.append(
            {QStringLiteral("Actualités de ") + place + QStringLiteral(" (Google Actualités)"),
             utf8(sources.newsSearchOrigin) + QStringLiteral("/rss/search?q=") +
                 queryComponent(u'"' + place + u'"') + QStringLiteral("&hl=fr&gl=FR&ceid=FR:fr")});
    }
    if (!placeSlug.isEmpty()) candidates.append(cityFeed(place, placeSlug));
    candidates.append({daily + QStringLiteral(" – ") + department,
                       departmentFolder + QStringLiteral("/rss.xml")});
    candidates.append(cityFeed(utf8(sources.cityName), utf8(sources.cityPath)));
    candidates.append({daily + QStringLiteral(" – À la une"),
                       utf8(sources.dailyOrigin) + QStringLiteral("/rss.xml")});
    candidates.append({QStringLiteral("Vie publique – Actualités (lois, institutions)"),
                       utf8(sources.publicLifeOrigin) + QStringLiteral("/actualites-feeds.xml")});
    candidates.append(
        {QStringLiteral("Service Public – Actualités des professionnels"),
         utf8(sources.publicServiceOrigin) + QStringLiteral("/abonnements/rss/actu-actu-pro.rss")});
    candidates.append({QStringLiteral("Le Monde – À la une"),
                       utf8(sources.nationalDailyOrigin) + QStringLiteral("/rss/une.xml")});
    candidates.append(rssPresets());

    QList<RssPreset> feeds;
    QSet<QString> seen;
    // Candidates are kept in their order and only the first of each address survives: a commune
    // whose slug equals the fixed city's path yields the same address twice, so only the commune's
    // entry is kept, and so is any preset already listed.
    for (const RssPreset &feed : std::as_const(candidates)) {
        if (!seen.contains(feed.url)) {
            seen.insert(feed.url);
            feeds.append(feed);
        }
    }
    return feeds;
}

} // namespace vp
