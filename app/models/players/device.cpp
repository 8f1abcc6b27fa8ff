/*
 * Reads and writes one stored player record. A screen type name this program does not know is kept
 * beside the known type, so a record read and written again keeps the text it held.
 */
#include "models/players/device.h"

#include "utils/iso_date.h"

namespace vp {

Device Device::fromJson(const Json &json)
{
    json::requireObject(json, "écran");
    const std::optional<QString> id = json::optString(json, "id");
    if (!id) throw JsonTypeError("id", "un texte");

    Device device;
    device.id = *id;
    device.name = json::string(json, "name");
    device.ip = json::string(json, "ip");
    device.port = json::optInt<int>(json, "port").value_or(defaultDevicePort);
    // An unreadable text leaves parseIsoDateTime's empty result, which means never seen.
    if (const std::optional<QString> seen = json::optString(json, "lastSeenAt")) {
        device.lastSeenAt = parseIsoDateTime(*seen);
    }
    device.setScreenTypeWire(json::optString(json, "screenType"));
    // Older or hand-edited lists may hold "true" or 1 here; only a real true means pending.
    const Json *pending = json::find(json, "screenTypePending");
    device.screenTypePending = pending && pending->is_boolean() && pending->get<bool>();
    return device;
}

Json Device::toJson() const
{
    Json out = Json::object();
    out["id"] = json::text(id);
    out["name"] = json::text(name);
    out["ip"] = json::text(ip);
    out["port"] = port;
    // An invalid time is left out, so it reads back as never seen.
    if (lastSeenAt && lastSeenAt->isValid()) {
        out["lastSeenAt"] = json::text(formatLocalIso(*lastSeenAt));
    }
    if (const std::optional<QString> wire = screenTypeWire()) out["screenType"] = json::text(*wire);
    if (screenTypePending) out["screenTypePending"] = true;
    return out;
}

std::optional<QString> Device::screenTypeWire() const
{
    if (screenType) return wireName(*screenType);
    // With no known type, the unknown text (or none) is returned as it was read.
    return unknownScreenType;
}

void Device::setScreenTypeWire(const std::optional<QString> &wire)
{
    screenType = screenTypeFromWire(wire);
    // At most one of the two holds a value: a known name clears the unknown text, and an unknown
    // name leaves screenType empty.
    unknownScreenType = screenType ? std::nullopt : wire;
}

} // namespace vp
