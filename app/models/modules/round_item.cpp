/*
 * Recognises the round-screen modules among playlist items and builds new ones. The round raw
 * types come from the item kinds that are both modules and round. They are collected once into a
 * static list that every raw-type check reads. A round module is an item of type `unknown` whose
 * raw type is on that list. Its settings sit inside `extra` under the round settings key:
 * roundItem and moduleItem put them there, and roundConfig reads them back.
 */
#include "models/modules/round_item.h"

#include "config/api_keys.h"
#include "models/item_kind.h"

#include <QStringList>

namespace vp {

namespace {

// Every round-screen module: the round forms of info modules are round modules too.
bool isRoundKind(const ItemKind &kind)
{
    return kind.isModule() && kind.round;
}

} // namespace

const QStringList &RoundItem::rawTypes()
{
    // Built on the first call and kept for the rest of the process, in the order ItemKind::all()
    // yields the kinds.
    static const QStringList types = [] {
        QStringList list;
        for (const ItemKind &kind : ItemKind::all()) {
            if (isRoundKind(kind)) list.append(kind.wireType());
        }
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
    // An item with a known type such as image or video never counts here, whatever its raw type
    // says.
    return item.type == PlaylistItemType::unknown && item.rawType && isRoundRawType(*item.rawType);
}

bool RoundItem::isRoundWeather(const PlaylistItem &item)
{
    return isKind(item, KindId::roundWeather);
}

bool RoundItem::isRoundClock(const PlaylistItem &item)
{
    return isKind(item, KindId::roundClock);
}

Json extraObject(const PlaylistItem &item, const std::string &key)
{
    const auto it = item.extra.find(key);
    if (it == item.extra.end() || !it->is_object()) return Json::object();
    return *it;
}

Json RoundItem::roundConfig(const PlaylistItem &item)
{
    return extraObject(item, kRoundSettingsKey);
}

QString roundModuleTitle(const QString &rawType)
{
    const ItemKind *kind = ItemKind::ofRawType(rawType);
    if (kind && isRoundKind(*kind)) return kind->titleText();
    // This fallback title is used for a raw type that is unknown or is not a round kind.
    return QStringLiteral("Élément rond");
}

bool fitsRoundScreen(const PlaylistItem &item)
{
    return item.type == PlaylistItemType::image || item.type == PlaylistItemType::video ||
           RoundItem::isRoundModule(item);
}

PlaylistItem roundItem(const ApiKeys &keys, const Json &settings, int durationSec,
                       const QString &id, const QString &rawType)
{
    // A settings value that is not an object is replaced by an empty object, so keys can be set on
    // it.
    Json copy = settings.is_object() ? settings : Json::object();
    const ItemKind *kind = ItemKind::ofRawType(rawType);
    // Only kinds with a service key get one. It is read from `keys` through the kind's member
    // pointer and overwrites any "apiKey" the settings already held.
    if (kind && kind->serviceKey) copy["apiKey"] = json::text(keys.*(kind->serviceKey));
    Json extra = Json::object();
    extra[kRoundSettingsKey] = std::move(copy);
    return moduleItem(id, rawType, durationSec, std::move(extra));
}

PlaylistItem moduleItem(const QString &id, const QString &rawType, int durationSec, Json extra)
{
    PlaylistItem item;
    item.id = id;
    item.type = PlaylistItemType::unknown;
    item.rawType = rawType;
    item.durationSec = durationSec;
    item.extra = std::move(extra);
    return item;
}

} // namespace vp
