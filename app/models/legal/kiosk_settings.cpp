/*
 * Reads a ticket kiosk's settings from its stored JSON map, edits them in memory, and writes them
 * back. `read` takes every value through ModuleSettings with a default and keeps the map it was
 * opened with in `opened`. `write` lays the current values onto that map, so keys not modelled
 * here survive. `save` wraps the result in a queue-kiosk service item, so the usual order is read,
 * edit the fields or the service list, then save.
 */
#include "models/legal/kiosk_settings.h"

#include "models/item_kind.h"
#include "models/modules/module_settings.h"
#include "models/modules/service_item.h"
#include "models/players/device.h"

namespace vp {

namespace {

// Returns the trimmed, non-blank texts of the "services" array in stored order. Non-string entries
// are skipped, duplicates are kept as stored, and a missing or non-array key gives an empty list.
QStringList servicesOf(const Json &stored)
{
    QStringList services;
    const auto found = stored.find("services");
    if (found == stored.end() || !found->is_array()) return services;
    for (const Json &entry : *found) {
        if (!entry.is_string()) continue;
        const QString name = json::toQString(entry.get<std::string>()).trimmed();
        if (!name.isEmpty()) services.append(name);
    }
    return services;
}

} // namespace

KioskSettings KioskSettings::read(const Json &stored)
{
    const ModuleSettings cfg(stored);
    KioskSettings settings;
    settings.askName = cfg.boolean("askName", true);
    settings.print = cfg.boolean("print", true);
    settings.qr = cfg.boolean("qr", true);
    settings.askService = cfg.boolean("askService", false);
    settings.services = servicesOf(cfg.opened());
    // Only exactly "dark" reads as dark; a missing, empty or other theme reads as "light".
    settings.theme = cfg.text("theme") == QLatin1String("dark") ? QStringLiteral("dark")
                                                                : QStringLiteral("light");
    settings.title = cfg.text("title");
    settings.header = cfg.text("header");
    settings.footer = cfg.text("footer");
    settings.printerName = cfg.text("printerName");
    settings.printerIp = cfg.text("printerIp");
    // Decided before trimming: an address of blanks still means the kiosk prints on the network.
    settings.network = !settings.printerIp.isEmpty();
    const auto server = cfg.opened().find("server");
    if (server != cfg.opened().end() && server->is_object()) settings.server = *server;
    // Kept so that `save` writes onto the map as it was opened rather than onto a fresh one.
    settings.opened = cfg.opened();
    return settings;
}

KioskSettings KioskSettings::read(const std::optional<PlaylistItem> &initial)
{
    // With no item, an empty object is read, so every field takes its default.
    return read(initial ? ServiceItem::serviceConfig(*initial) : Json::object());
}

PlaylistItem KioskSettings::save(const ApiKeys &keys, int durationSec,
                                 const std::optional<PlaylistItem> &initial) const
{
    // Starts from `opened`, so any key the kiosk item held and this struct does not model is
    // written back unchanged.
    return serviceModuleItem(keys, write(opened), durationSec, initial,
                             rawTypeOf(KindId::queueKiosk));
}

Json KioskSettings::write(Json stored) const
{
    // A stored value that is not an object is replaced, so the keys below can always be set.
    if (!stored.is_object()) stored = Json::object();
    stored["askName"] = askName;
    stored["print"] = print;
    stored["qr"] = qr;
    // The question is only asked when there is something to choose.
    stored["askService"] = askService && !services.isEmpty();
    Json list = Json::array();
    for (const QString &name : services)
        list.push_back(json::text(name));
    stored["services"] = std::move(list);
    stored["theme"] = json::text(theme);
    ModuleSettings::setOrRemoveText(stored, "title", title);
    ModuleSettings::setOrRemoveText(stored, "header", header);
    ModuleSettings::setOrRemoveText(stored, "footer", footer);
    // Only the current mode's printer is kept. In network mode `printerName` is written as empty,
    // and in USB mode `printerIp` is, so that key is removed.
    ModuleSettings::setOrRemoveText(stored, "printerName", network ? QString() : printerName);
    ModuleSettings::setOrRemoveText(stored, "printerIp", network ? printerIp : QString());
    ModuleSettings::setOrRemove(stored, "server", server);
    return stored;
}

Json KioskSettings::serverOf(const Device &device)
{
    // Builds the same four keys that `server` is described as holding, so `serverId` can later
    // read "deviceId" back.
    return Json{{"deviceId", json::text(device.id)},
                {"host", json::text(device.ip)},
                {"port", device.port},
                {"name", json::text(device.name)}};
}

std::optional<QString> KioskSettings::serverId() const
{
    // There is no id when no player is stored or when "deviceId" is missing or is not a string,
    // for instance a number.
    if (!server) return std::nullopt;
    const auto id = server->find("deviceId");
    if (id == server->end() || !id->is_string()) return std::nullopt;
    return json::toQString(id->get<std::string>());
}

bool KioskSettings::addService(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The check is exact and case-sensitive after trimming: with "Accueil" listed, " Accueil "
    // returns false, but "accueil" is added.
    if (trimmed.isEmpty() || services.contains(trimmed)) return false;
    services.append(trimmed);
    return true;
}

bool KioskSettings::renameService(int index, const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank name or an index outside [0, size) leaves the list unchanged.
    if (trimmed.isEmpty() || index < 0 || index >= services.size()) return false;
    services[index] = trimmed;
    return true;
}

bool KioskSettings::moveService(int index, int step)
{
    // In a list of three, index 2 with step 1 gives target 3 and returns false, and index 0 with
    // step -1 gives -1 and returns false.
    const int target = index + step;
    if (index < 0 || index >= services.size() || target < 0 || target >= services.size())
        return false;
    // QList::move shifts the services in between by one place; the other services keep their
    // relative order.
    services.move(index, target);
    return true;
}

bool KioskSettings::removeService(int index)
{
    // An out-of-range index leaves the list as it is and returns false.
    if (index < 0 || index >= services.size()) return false;
    services.removeAt(index);
    return true;
}

} // namespace vp
