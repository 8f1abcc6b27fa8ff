#pragma once

#include "models/players/device.h"
#include "models/playlist_item.h"
#include "models/program_overlay.h"
#include "models/saved_playlist.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// The programme editor's working copy of one programme: its name, loop flag, items, overlay and
// screen shape, the edits made to it, and what tells it from the stored programme. Nothing here
// is stored: whoever draws the session writes toSaved() and then marks it stored.
//
// Edits of one item take its position in items(); an edit that names no item, or that the item
// refuses, changes nothing and returns false.
class PlaylistEditSession
{
  public:
    // `stored`: the stored programme, none for a new one. `target`: the player the programme is
    // for, none when the editor was opened from the programme list.
    PlaylistEditSession(const ApiKeys &keys, std::optional<SavedPlaylist> stored,
                        std::optional<Device> target);

    const QString &localId() const { return m_localId; }
    // The name as typed; the stored form trims it and names an empty one.
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool loops() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    const ProgramOverlay &overlay() const { return m_overlay; }
    void setOverlay(const ProgramOverlay &overlay) { m_overlay = overlay; }
    const QList<PlaylistItem> &items() const { return m_items; }
    // A number the item at `index` keeps as long as it does not change: what is drawn of an item
    // may be kept under it. An item added, edited or put in another's place gets a number never
    // given before in this session; a move carries the items' numbers with them.
    quint64 itemStamp(int index) const { return m_stamps.at(index); }
    // Whether the video with that id plays only for its duration rather than in full.
    bool isTrimmed(const QString &itemId) const { return m_trimmedVideos.value(itemId, false); }

    bool setTransition(int index, const QString &transition);
    bool setKeepAspect(int index, bool keep);
    // Refuses no duration and durations of zero or less.
    bool setDuration(int index, std::optional<int> seconds);
    // A video cut gets a duration (its own, else 10 s); one played in full has none.
    bool setTrimmed(int index, bool on);
    // The item at `index` replaced by `edited`, as long as it is still the item with that id.
    bool replaceItem(int index, const QString &id, PlaylistItem edited);
    bool removeItem(int index);
    // The `count` items from `start`: a whole batch.
    bool removeItems(int start, int count);
    // At the end; imported videos play in full until the user cuts them.
    void addItems(const QList<PlaylistItem> &added);
    // Moves of whole rows (see buildRows), by their positions in the rows of items().
    void moveRow(int row, int delta);
    void moveRowTo(int from, int to);

    // Round when the stored programme is, or when it is for a round player.
    bool isRound() const { return m_round; }
    void setRound(bool round) { m_round = round; }
    // How many items a round screen would not show well.
    int unfitForRound() const;
    // The player whose shape may make the programme round: the one it was last sent to, when the
    // programme is neither round already nor for a given player.
    std::optional<QString> playerToCheckForShape() const;
    // Turns round when `devices` record the player `deviceId` as round; true when it did.
    bool takeShapeFrom(const QList<Device> &devices, const QString &deviceId);

    // The player a send goes to without asking; none when the user picks one.
    const std::optional<Device> &target() const { return m_target; }
    // An empty programme is not sent.
    bool canSend() const { return !m_items.isEmpty(); }
    // The stored form of the working copy, dated `now`.
    SavedPlaylist toSaved(const QDateTime &now) const;
    // The store now has `saved`; gives back what it was deemed to have, for the caller to free
    // where a large programme's freeing does not hold the window.
    SavedPlaylist markStored(const SavedPlaylist &saved);
    // Whether the working copy differs from what the store has (or, when new, from an empty
    // programme).
    bool hasUnsavedChanges() const;

  private:
    bool hasItem(int index) const { return index >= 0 && index < m_items.size(); }
    // The item at `index`, edited.
    void replaceAt(int index, PlaylistItem edited);
    quint64 newStamp() { return ++m_lastStamp; }
    // The programme as compared for unsaved changes: its stored form without its date.
    QByteArray contentOf(const SavedPlaylist &saved) const;

    const ApiKeys &m_keys;
    const std::optional<Device> m_target;
    // Of the stored programme, kept as they are by a save.
    std::optional<QString> m_lastSentToDeviceId;
    std::optional<QString> m_lastSentVersion;

    QString m_localId;
    QString m_name;
    bool m_loop = true;
    QList<PlaylistItem> m_items;
    // One per item, in the same order.
    QList<quint64> m_stamps;
    quint64 m_lastStamp = 0;
    ProgramOverlay m_overlay;
    QString m_theme;
    bool m_round = false;
    QHash<QString, bool> m_trimmedVideos;
    // The programme the store has. Its items share their list with the working copy's until one
    // changes: a programme of large items is written out for comparison only once it differs.
    SavedPlaylist m_stored;
};

} // namespace vp
