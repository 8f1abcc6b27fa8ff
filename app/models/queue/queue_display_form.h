#pragma once

#include "models/modules/module_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vp {

struct ApiKeys;

// The form of the queue display: its queues (ticket letters) and desks, the look, the call
// screen, and the item the save builds. A queue or desk keeps the keys this program does not know
// until it is edited; the settings map keeps them always.
struct QueueDisplayForm
{
    static constexpr int kMaxQueues = 8;
    static constexpr int kMaxDesks = 20;
    static constexpr int kDeskNameLength = 24;
    static constexpr std::array<int, 6> kCallSeconds = {10, 15, 20, 30, 45, 60};
    static constexpr int kDefaultCallSeconds = 15;
    static QString letters() { return QStringLiteral("ABCDEFGH"); }

    ModuleSettings opened;
    QString title;
    // "light" or "dark".
    QString theme = QStringLiteral("light");
    bool sound = true;
    bool band = true;
    int callSeconds = kDefaultCallSeconds;

    // A new display (no item) starts with one queue and two desks; an edited one with what it
    // stores, entries that are no map left out, and one call duration of the list.
    static QueueDisplayForm read(const std::optional<PlaylistItem> &initial);

    bool canSave() const { return !m_queues.isEmpty() && !m_desks.isEmpty(); }

    int queueCount() const { return static_cast<int>(m_queues.size()); }
    QString queueLetter(int index) const;
    QString queueName(int index) const;
    // The name, or "File " and the letter for a queue without one.
    QString queueLabel(int index) const;
    // The letters the queue at `index` (none: a new one) may take: those no other queue has.
    QStringList freeLetters(std::optional<int> index) const;
    // The letter the editor starts on: the queue's own when still free, else the first free one.
    QString startLetter(std::optional<int> index) const;
    // Replaces the queue at `index` by exactly these two keys, or adds one.
    void setQueue(std::optional<int> index, const QString &letter, const QString &name);
    // The last queue stays.
    bool canRemoveQueue() const { return m_queues.size() >= 2; }
    bool canAddQueue() const { return m_queues.size() < kMaxQueues; }
    void removeQueue(int index);

    int deskCount() const { return static_cast<int>(m_desks.size()); }
    QString deskName(int index) const;
    std::optional<QString> deskArrow(int index) const;
    // What the editor of a new desk proposes.
    QString newDeskName() const;
    // Renames the desk at `index` (its other keys stay) or adds one; a blank name changes nothing.
    void setDeskName(std::optional<int> index, const QString &name);
    // None removes the arrow.
    void setDeskArrow(int index, const std::optional<QString> &arrow);
    bool canRemoveDesk() const { return m_desks.size() >= 2; }
    bool canAddDesk() const { return m_desks.size() < kMaxDesks; }
    void removeDesk(int index);

    Json write() const;
    PlaylistItem save(const ApiKeys &keys, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;

  private:
    QList<Json> m_queues;
    QList<Json> m_desks;
};

} // namespace vp
