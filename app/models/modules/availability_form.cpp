/*
 * Holds the edited state of an availability item: the settings it was opened with, its kind, its
 * rooms as raw JSON records each tagged with a key, and a map from logo name to local path. read
 * fills this state from an item, the room methods change records found by key, and write, files
 * and save turn the state back into settings, a file map and a programme item.
 */
#include "models/modules/availability_form.h"

#include "models/item_kind.h"
#include "models/modules/availability_rooms.h"
#include "models/modules/service_item.h"

#include <functional>

namespace vp {

namespace {

// The logos the edited item already carries: name on the player → local path.
QHash<QString, QString> readFiles(const std::optional<PlaylistItem> &initial)
{
    // If extra or its file entry is not an object, the map is empty; any path that is not a string
    // is skipped.
    QHash<QString, QString> files;
    if (!initial || !initial->extra.is_object()) return files;
    const auto map = initial->extra.find(kLegalFilesKey);
    if (map == initial->extra.end() || !map->is_object()) return files;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (it.value().is_string())
            files.insert(json::toQString(it.key()),
                         json::toQString(it.value().get_ref<const std::string &>()));
    }
    return files;
}

} // namespace

AvailabilityForm AvailabilityForm::read(const std::optional<PlaylistItem> &initial,
                                        const std::optional<QString> &kind)
{
    AvailabilityForm form;
    // Without an item the settings start as an empty object, so every field below takes its
    // default.
    form.m_opened = ModuleSettings(initial ? ServiceItem::serviceConfig(*initial) : Json::object());
    const ModuleSettings &cfg = form.m_opened;
    if (kind) {
        form.m_kind = *kind;
    } else {
        // Any stored kind other than funeral(), an absent one included, becomes meeting().
        form.m_kind = cfg.text("kind") == funeral() ? funeral() : meeting();
    }
    // A stored room is kept whole, keys this program does not know included.
    for (Json &record : AvailabilityRooms::read(cfg.opened()))
        form.m_rooms.append(Room{++form.m_lastKey, std::move(record)});
    form.title = cfg.text("title");
    form.showNames = cfg.boolean("showNames", true);
    form.showCount = cfg.boolean("showCount", true);
    // Only "dark" is kept as stored; any other value becomes "light".
    form.theme = cfg.oneOf("theme", {QStringLiteral("dark")}, QStringLiteral("light"));
    form.m_files = readFiles(initial);
    return form;
}

void AvailabilityForm::setKind(const QString &kind)
{
    if (kind == m_kind) return;
    m_kind = kind;
    // Changing the kind drops every room, but choosing the kind already set keeps them.
    m_rooms.clear();
}

qsizetype AvailabilityForm::indexOf(quint64 key) const
{
    // Unknown keys give -1, which remove, moveUp and change treat as nothing to do.
    for (qsizetype i = 0; i < m_rooms.size(); ++i) {
        if (m_rooms.at(i).key == key) return i;
    }
    return -1;
}

QString AvailabilityForm::label(qsizetype index) const
{
    // index must be a valid position; a room without a label shows an empty text.
    return AvailabilityRooms::text(m_rooms.at(index).record, "label").value_or(QString());
}

QString AvailabilityForm::sourceLine(qsizetype index) const
{
    const std::optional<AvailabilityRoom> room =
        AvailabilityRoom::fromJson(m_rooms.at(index).record);
    // A record that AvailabilityRoom::fromJson rejects gives an empty line.
    return room ? room->sourceLine() : QString();
}

std::optional<QString> AvailabilityForm::arrow(qsizetype index) const
{
    return AvailabilityRooms::text(m_rooms.at(index).record, "arrow");
}

std::optional<QString> AvailabilityForm::hint(qsizetype index) const
{
    return AvailabilityRooms::text(m_rooms.at(index).record, "hint");
}

std::optional<QString> AvailabilityForm::logoPath(qsizetype index) const
{
    // A logo name with no entry in m_files has no path.
    const std::optional<QString> logo = AvailabilityRooms::text(m_rooms.at(index).record, "logo");
    if (!logo) return std::nullopt;
    const auto it = m_files.constFind(*logo);
    if (it == m_files.constEnd()) return std::nullopt;
    return *it;
}

std::pair<QString, QString> AvailabilityForm::offerLines(const AvailabilityRoom &room)
{
    // Any room that is not Microsoft is labelled as a Google calendar.
    return {room.label,
            room.isMicrosoft() ? QStringLiteral("Microsoft 365") : QStringLiteral("Agenda Google")};
}

void AvailabilityForm::append(const AvailabilityRoom &room)
{
    m_rooms.append(Room{++m_lastKey, room.toJson()});
}

void AvailabilityForm::remove(quint64 key)
{
    const qsizetype index = indexOf(key);
    if (index >= 0) m_rooms.removeAt(index);
}

void AvailabilityForm::moveUp(quint64 key)
{
    const qsizetype index = indexOf(key);
    // A room already at the top, at index 0, does not move.
    if (index > 0) m_rooms.swapItemsAt(index - 1, index);
}

void AvailabilityForm::change(quint64 key, const std::function<void(Json &)> &edit)
{
    const qsizetype index = indexOf(key);
    if (index < 0) return;
    // The record is edited as a copy and then stored under a new key, so after any change the old
    // key no longer finds the room.
    Json record = m_rooms.at(index).record;
    edit(record);
    m_rooms[index] = Room{++m_lastKey, std::move(record)};
}

void AvailabilityForm::rename(quint64 key, const QString &label)
{
    change(key, [&label](Json &record) { record["label"] = json::text(label); });
}

void AvailabilityForm::setArrow(quint64 key, const std::optional<QString> &arrow,
                                const std::optional<QString> &hint)
{
    change(key, [&](Json &room) {
        if (arrow) {
            room["arrow"] = json::text(*arrow);
        } else {
            room.erase("arrow");
        }
        if (hint) {
            room["hint"] = json::text(*hint);
        } else {
            room.erase("hint");
        }
    });
}

void AvailabilityForm::setLogo(quint64 key, const QString &name, qint64 setMs, const QString &path)
{
    // The key is checked first, so an unknown room adds no file.
    if (indexOf(key) < 0) return;
    // A second logo under the same name replaces the path. Names that no room uses stay in
    // m_files, but files() leaves them out.
    m_files.insert(name, path);
    change(key, [&](Json &room) {
        room["logo"] = json::text(name);
        room["logoSetMs"] = setMs;
    });
}

void AvailabilityForm::removeLogo(quint64 key)
{
    change(key, [](Json &record) {
        record.erase("logo");
        record.erase("logoSetMs");
    });
}

Json AvailabilityForm::write() const
{
    // The opened settings are copied so that keys this form does not edit are kept; only the keys
    // set below are overwritten.
    Json settings = m_opened.copy();
    settings["kind"] = json::text(m_kind);
    settings["showNames"] = showNames;
    settings["showCount"] = showCount;
    settings["theme"] = json::text(theme);
    Json rooms = Json::array();
    for (const Room &room : m_rooms)
        rooms.push_back(room.record);
    settings["rooms"] = std::move(rooms);
    ModuleSettings::setOrRemoveText(settings, "title", title);
    return settings;
}

Json AvailabilityForm::files() const
{
    Json files = Json::object();
    for (qsizetype i = 0; i < m_rooms.size(); ++i) {
        const std::optional<QString> logo = AvailabilityRooms::text(m_rooms.at(i).record, "logo");
        const std::optional<QString> path = logoPath(i);
        // A logo is written only when its path is known; two rooms that share a logo name give a
        // single entry.
        if (logo && path) files[json::toStd(*logo)] = json::text(*path);
    }
    return files;
}

PlaylistItem AvailabilityForm::save(const ApiKeys &keys, int durationSec,
                                    const std::optional<PlaylistItem> &initial) const
{
    // The settings from write() and the map from files() go into one item of the availability
    // type.
    return serviceModuleItem(keys, write(), durationSec, initial, rawTypeOf(KindId::availability),
                             files());
}

} // namespace vp
