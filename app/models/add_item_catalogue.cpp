#include "models/add_item_catalogue.h"

#include <QHash>
#include <QSet>

namespace vp {

namespace {

using namespace Qt::StringLiterals;
using K = KindId;

// The add sheet's line of an offered kind.
AddItemEntry entry(K id)
{
    const ItemKind &kind = ItemKind::of(id);
    return {id, QString::fromLatin1(kind.entry.icon),
            QString::fromUtf8(kind.entry.label ? kind.entry.label : kind.title),
            QString::fromUtf8(kind.entry.subtitle), kind.entry.isNew};
}

AddItemCategory category(const char *key, const char *icon, const char *title,
                         std::initializer_list<K> kinds)
{
    AddItemCategory built{
        QString::fromLatin1(key), QString::fromLatin1(icon), QString::fromUtf8(title), {}};
    for (const K kind : kinds)
        built.entries.append(entry(kind));
    return built;
}

// The categories and the order of their kinds; what each line says is the kind's.
QList<AddItemCategory> buildRectangular()
{
    return {
        category("media", "perm_media", "Photos et vidéos", {K::media, K::canva, K::unsplash}),
        category("info", "info", "Infos pratiques",
                 {K::clock, K::worldClock, K::weather, K::dayInfo, K::countdown, K::birthdays,
                  K::horoscope}),
        category("business", "business_center", "Entreprise et divers",
                 {K::meetingRoom, K::doorSign, K::availability, K::queue, K::queueKiosk,
                  K::calendar, K::kpi, K::text, K::qrCode, K::html}),
        category("news", "newspaper", "Actualités et finance", {K::rss, K::finance, K::stock}),
        category("social", "forum", "Avis et réseaux sociaux",
                 {K::socialFeed, K::googleReviews, K::youtube}),
        category("transport", "train", "Transports", {K::sncf, K::sncfArrivals}),
        category("shop", "restaurant", "Restauration", {K::menu}),
        category("public", "account_balance", "Collectivités et services", {K::legalBoard}),
        category("funeral", "local_florist", "Funéraire", {K::funeral}),
    };
}

QList<AddItemCategory> buildRound()
{
    return {
        category("round", "radio_button_unchecked", "Écran rond",
                 {K::roundClock, K::roundWorldClock, K::roundWeather, K::roundDay,
                  K::roundHoroscope, K::roundBirthdays, K::roundCountdown, K::roundKpi,
                  K::roundReviews, K::roundQr, K::roundMessage, K::roundBrand, K::roundStock,
                  K::roundFinance}),
        category("media", "perm_media", "Photos et vidéos", {K::media, K::unsplash}),
    };
}

} // namespace

const QList<AddItemCategory> &AddItemCatalogue::rectangular()
{
    static const QList<AddItemCategory> catalogue = buildRectangular();
    return catalogue;
}

const QList<AddItemCategory> &AddItemCatalogue::round()
{
    static const QList<AddItemCategory> catalogue = buildRound();
    return catalogue;
}

QColor AddItemCatalogue::categoryColor(const QString &key)
{
    static const QHash<QString, QRgb> colors = {
        {u"media"_s, 0xFFE85D75},   {u"info"_s, 0xFFF29D38},      {u"news"_s, 0xFF2E9E6A},
        {u"social"_s, 0xFFE0A100},  {u"transport"_s, 0xFF2F8FD8}, {u"business"_s, 0xFF6B5CE7},
        {u"shop"_s, 0xFFE8673B},    {u"public"_s, 0xFF2C5D8A},    {u"round"_s, 0xFF14324F},
        {u"funeral"_s, 0xFF7A6A8E},
    };
    return QColor::fromRgba(colors.value(key, kFallbackColor));
}

QColor AddItemCatalogue::colorOf(const QList<AddItemCategory> &catalogue, KindId kind)
{
    for (const AddItemCategory &category : catalogue) {
        for (const AddItemEntry &item : category.entries) {
            if (item.kind == kind) return categoryColor(category.key);
        }
    }
    return QColor::fromRgba(kFallbackColor);
}

QString AddItemCatalogue::fold(const QString &text)
{
    static const QString from = u"àâäáçéèêëîïíôöóùûüúœ"_s;
    static const QString to = u"aaaaceeeeiiiooouuuuo"_s;
    QString folded = text.toLower();
    for (QChar &c : folded) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0) c = to.at(at);
    }
    return folded;
}

QList<AddItemEntry> AddItemCatalogue::matches(const QList<AddItemCategory> &catalogue,
                                              const QString &query)
{
    const QString needle = fold(query.trimmed());
    QList<AddItemEntry> found;
    if (needle.isEmpty()) return found;
    QSet<KindId> seen;
    for (const AddItemCategory &category : catalogue) {
        const bool titleMatches = fold(category.title).contains(needle);
        for (const AddItemEntry &item : category.entries) {
            if (seen.contains(item.kind)) continue;
            if (titleMatches || fold(item.label).contains(needle) ||
                fold(item.subtitle).contains(needle)) {
                seen.insert(item.kind);
                found.append(item);
            }
        }
    }
    return found;
}

} // namespace vp
