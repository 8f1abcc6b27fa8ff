#pragma once

#include "models/modules/availability_room.h"
#include "models/modules/module_settings.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vp {

struct ApiKeys;

// The form of the room availability overview: its kind, title, rooms and look, the occupant
// logos the rooms carry, and the item the save builds. Each listed room has a key that tells it
// apart while the form is open: a change gives the room a new key, so that a wait that ends after
// the room changed finds it gone rather than undoing the change.
class AvailabilityForm
{
  public:
    static constexpr int kMaxRooms = 24;
    static QString meeting() { return QStringLiteral("meeting"); }
    static QString funeral() { return QStringLiteral("funeral"); }

    // `kind` ("meeting" or "funeral") when the caller fixes it; else the stored one, meeting
    // rooms for anything else.
    static AvailabilityForm read(const std::optional<PlaylistItem> &initial,
                                 const std::optional<QString> &kind = std::nullopt);

    QString title;
    bool showNames = true;
    bool showCount = true;
    // "light" or "dark".
    QString theme = QStringLiteral("light");

    const QString &kind() const { return m_kind; }
    bool isFuneral() const { return m_kind == funeral(); }
    // Rooms of one kind mean nothing in the other: another kind empties the list.
    void setKind(const QString &kind);

    bool canSave() const { return !m_rooms.isEmpty(); }
    bool isFull() const { return m_rooms.size() >= kMaxRooms; }

    qsizetype roomCount() const { return m_rooms.size(); }
    quint64 keyAt(qsizetype index) const { return m_rooms.at(index).key; }
    // -1 when no listed room has `key`.
    qsizetype indexOf(quint64 key) const;
    QString label(qsizetype index) const;
    QString sourceLine(qsizetype index) const;
    std::optional<QString> arrow(qsizetype index) const;
    std::optional<QString> hint(qsizetype index) const;
    // The file on this computer of the room's occupant logo; none without one.
    std::optional<QString> logoPath(qsizetype index) const;

    // What the sheet of known rooms says of `room`: its name, and its calendar's provider.
    static std::pair<QString, QString> offerLines(const AvailabilityRoom &room);

    void append(const AvailabilityRoom &room);
    void remove(quint64 key);
    void moveUp(quint64 key);
    void rename(quint64 key, const QString &label);
    // None removes the arrow, or the hint.
    void setArrow(quint64 key, const std::optional<QString> &arrow,
                  const std::optional<QString> &hint);
    // The logo `name` on the player, chosen at `setMs`, is the file `path` on this computer.
    void setLogo(quint64 key, const QString &name, qint64 setMs, const QString &path);
    void removeLogo(quint64 key);

    Json write() const;
    // The logos of the listed rooms: name on the player → local path.
    Json files() const;
    PlaylistItem save(const ApiKeys &keys, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;

  private:
    struct Room
    {
        quint64 key;
        Json record;
    };

    void change(quint64 key, const std::function<void(Json &)> &edit);

    ModuleSettings m_opened;
    QString m_kind = meeting();
    QList<Room> m_rooms;
    quint64 m_lastKey = 0;
    QHash<QString, QString> m_files;
};

} // namespace vp
