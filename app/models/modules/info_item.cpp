/*
 * Recognises info-module items by their raw type through the ItemKind table, and builds or updates
 * them. A kind counts when its family is info. Flat modules are the info kinds not marked round.
 * infoModuleItem adds the service key for flat kinds that have one, then either builds a new item
 * or writes the settings into a copy of the edited item's extra.
 */
#include "models/modules/info_item.h"

#include "config/api_keys.h"
#include "models/item_kind.h"
#include "models/modules/round_item.h"

namespace vp {

namespace {

const ItemKind *infoKind(const QString &rawType)
{
    const ItemKind *kind = ItemKind::ofRawType(rawType);
    return kind && kind->family == ItemFamily::info ? kind : nullptr;
}

const ItemKind *flatModule(const QString &rawType)
{
    const ItemKind *kind = infoKind(rawType);
    return kind && !kind->round ? kind : nullptr;
}

// Round raw types keep their settings under "round", like every round module.
std::string settingsKey(const QString &rawType)
{
    if (const ItemKind *kind = infoKind(rawType)) return kind->settingsKey;
    // Any raw type that is not an info kind falls back to the round key.
    return kRoundSettingsKey;
}

} // namespace

std::optional<QString> infoBaseType(const QString &rawType)
{
    const ItemKind *kind = infoKind(rawType);
    if (!kind) return std::nullopt;
    // A round form points to its flat form through flatForm, so both give the same base wire type.
    return kind->flatForm ? kind->flatForm()->wireType() : kind->wireType();
}

QString infoModuleTitle(const QString &rawType)
{
    if (const ItemKind *kind = flatModule(rawType)) return kind->titleText();
    return roundModuleTitle(rawType);
}

bool InfoItem::isInfoModule(const PlaylistItem &item)
{
    // Only items of unknown type with a raw type qualify, and round forms are left out, unlike in
    // isInfoFamilyModule.
    return item.type == PlaylistItemType::unknown && item.rawType && flatModule(*item.rawType);
}

bool InfoItem::isInfoFamilyModule(const PlaylistItem &item)
{
    return item.type == PlaylistItemType::unknown && item.rawType &&
           infoBaseType(*item.rawType).has_value();
}

Json InfoItem::moduleConfig(const PlaylistItem &item)
{
    return extraObject(item, settingsKey(item.rawType.value_or(QString())));
}

PlaylistItem infoModuleItem(const ApiKeys &keys, const Json &settings, int durationSec,
                            const std::optional<PlaylistItem> &existing, const QString &rawType)
{
    const std::string key = settingsKey(rawType);
    Json copy = settings.is_object() ? settings : Json::object();
    const ItemKind *kind = flatModule(rawType);
    // The key comes from ApiKeys through a member pointer and overwrites any apiKey already in the
    // settings. Round kinds get none here, because flatModule rejects them.
    if (kind && kind->serviceKey) copy["apiKey"] = json::text(keys.*(kind->serviceKey));

    if (!existing) {
        // A new round form is built by roundItem with an empty identifier.
        if (isRoundRawType(rawType)) return roundItem(keys, copy, durationSec, QString(), rawType);
        Json extra = Json::object();
        extra[key] = std::move(copy);
        return moduleItem(QString(), rawType, durationSec, std::move(extra));
    }
    // An edited item keeps its fields and its other extra keys; only its duration and its settings
    // key change.
    Json extra = existing->extra.is_object() ? existing->extra : Json::object();
    extra[key] = std::move(copy);
    return existing->copyWith({.durationSec = durationSec, .extra = std::move(extra)});
}

} // namespace vp
