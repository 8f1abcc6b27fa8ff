/*
 * Keeps one table of round-screen module types and their French titles, and everything here reads
 * it. An item counts as a round module only when its type is unknown and its raw type is listed in
 * the table. roundItem builds such an item: the settings go under extra["round"], which
 * roundConfig reads back, and four of the module types also get a service key.
 */
#include "models/round_item.h"

#include "config/api_keys.h"

#include <QStringList>

namespace vp {

namespace {

struct RoundModule
{
    const char *rawType;
    const char *title;
};

// The table's order is the order of rawTypes(); titles are UTF-8 text.
constexpr RoundModule kRoundModules[] = {
    {"round_clock", "Horloge ronde"},
    {"round_weather", "Météo du jour (ronde)"},
    {"round_countdown", "Compte à rebours rond"},
    {"round_kpi", "Chiffre-clé en jauge"},
    {"round_reviews", "Avis Google en étoiles"},
    {"round_qr", "QR code rond"},
    {"round_message", "Message court"},
    {"round_brand", "Écran de marque"},
    {"round_stock", "Cadran Bourse"},
    {"round_world_clock", "Horloge mondiale ronde"},
    {"round_day", "Le jour (rond)"},
    {"round_birthdays", "Anniversaires (rond)"},
    {"round_finance", "Cours des monnaies (rond)"},
    {"round_horoscope", "Horoscope (rond)"},
};

// An item with no raw type, or with a known type, never matches.
bool hasRawType(const PlaylistItem &item, const char *rawType)
{
    return item.type == PlaylistItemType::unknown && item.rawType == QLatin1String(rawType);
}

} // namespace

const QStringList &RoundItem::rawTypes()
{
    // Built once, on the first call; C++ makes that first build thread-safe, and every later call
    // returns the same list.
    static const QStringList types = [] {
        QStringList list;
        for (const RoundModule &module : kRoundModules)
            list.append(QLatin1String(module.rawType));
        return list;
    }();
    return types;
}

bool isRoundRawType(const QString &rawType)
{
    return RoundItem::rawTypes().contains(rawType);
}

bool RoundItem::isRoundModule(const PlaylistItem &item)
{
    // An image or video whose rawType happens to name a round module still does not count.
    return item.type == PlaylistItemType::unknown && item.rawType && isRoundRawType(*item.rawType);
}

bool RoundItem::isRoundWeather(const PlaylistItem &item)
{
    return hasRawType(item, "round_weather");
}

bool RoundItem::isRoundClock(const PlaylistItem &item)
{
    return hasRawType(item, "round_clock");
}

Json extraObject(const PlaylistItem &item, const std::string &key)
{
    const auto it = item.extra.find(key);
    // A missing key or a value that is not an object gives an empty object, so callers can read
    // keys without checking first.
    if (it == item.extra.end() || !it->is_object()) return Json::object();
    return *it;
}

Json RoundItem::roundConfig(const PlaylistItem &item)
{
    return extraObject(item, "round");
}

QString roundModuleTitle(const QString &rawType)
{
    for (const RoundModule &module : kRoundModules) {
        if (rawType == QLatin1String(module.rawType)) return QString::fromUtf8(module.title);
    }
    // Any raw type not in the table gets this generic title.
    return QStringLiteral("Élément rond");
}

bool fitsRoundScreen(const PlaylistItem &item)
{
    // Other known item types are left out.
    return item.type == PlaylistItemType::image || item.type == PlaylistItemType::video ||
           RoundItem::isRoundModule(item);
}

PlaylistItem roundItem(const ApiKeys &keys, const Json &settings, int durationSec,
                       const QString &id, const QString &rawType)
{
    // A non-object settings value is replaced by an empty object, so the apiKey assignment below
    // always has an object to write into.
    Json copy = settings.is_object() ? settings : Json::object();
    const std::pair<const char *, const QString *> serviceKeys[] = {
        {"round_weather", &keys.openWeatherMapApiKey},
        {"round_reviews", &keys.googleApiKey},
        {"round_stock", &keys.twelveDataApiKey},
        {"round_horoscope", &keys.translationApiKey},
    };
    // Only the module whose type matches gets a key, and it replaces any apiKey already in the
    // settings: "round_weather" gets the weather key, while "round_clock" gets none.
    for (const auto &[type, key] : serviceKeys) {
        if (rawType == QLatin1String(type)) copy["apiKey"] = json::text(*key);
    }
    Json extra = Json::object();
    extra["round"] = std::move(copy);
    return moduleItem(id, rawType, durationSec, std::move(extra));
}

PlaylistItem moduleItem(const QString &id, const QString &rawType, int durationSec, Json extra)
{
    // The fields not set below keep PlaylistItem's defaults.
    PlaylistItem item;
    item.id = id;
    item.type = PlaylistItemType::unknown;
    item.rawType = rawType;
    item.durationSec = durationSec;
    item.extra = std::move(extra);
    return item;
}

} // namespace vp
