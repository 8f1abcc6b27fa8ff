/*
 * Holds the editable state of one programme while the user edits it, loaded from a saved programme
 * or started new, and produces the SavedPlaylist to store. Items live in m_items beside a parallel
 * list m_stamps, with a fresh stamp for each item added or replaced, kept in the same order
 * through moves and removals. m_trimmedVideos records, per video id, whether the video has a cut.
 * markStored keeps the last stored snapshot, which hasUnsavedChanges compares with toSaved.
 */
#include "models/playlist_edit_session.h"

#include "config/api_keys.h"
#include "models/modules/round_item.h"
#include "models/playlist_row.h"
#include "utils/uuid.h"

#include <algorithm>
#include <utility>

namespace vp {

namespace {

// The duration a video gets when it is first cut.
constexpr int kFirstCutSeconds = 10;

} // namespace

PlaylistEditSession::PlaylistEditSession(const ApiKeys &keys, std::optional<SavedPlaylist> stored,
                                         std::optional<Device> target)
    : m_keys(keys), m_target(std::move(target))
{
    if (stored) {
        m_localId = stored->localId;
        m_name = stored->name;
        m_loop = stored->loop;
        m_items = stored->items;
        m_overlay = stored->overlay;
        m_theme = stored->theme;
        m_lastSentToDeviceId = stored->lastSentToDeviceId;
        m_lastSentVersion = stored->lastSentVersion;
    } else {
        // A new programme gets a fresh id and the "noir" theme; the other fields keep their
        // defaults.
        m_localId = newUuid();
        m_theme = QStringLiteral("noir");
    }
    // Stamps are made in item order, one each, so m_stamps[i] belongs to m_items[i]. A stored
    // video counts as cut when it already has a duration.
    for (const PlaylistItem &item : std::as_const(m_items)) {
        m_stamps.append(newStamp());
        if (item.type == PlaylistItemType::video) {
            m_trimmedVideos.insert(item.id, item.durationSec.has_value());
        }
    }
    // Round when the stored programme says so or the target player is round. takeShapeFrom can
    // turn this on later, and nothing here turns it off.
    m_round =
        (stored && stored->roundScreen) || (m_target && m_target->screenType == ScreenType::round);
    // Records the loaded state as stored, so hasUnsavedChanges is false until something changes.
    markStored(toSaved({}));
}

bool PlaylistEditSession::setTransition(int index, const QString &transition)
{
    // Each setter returns false and changes nothing for an index outside the list.
    if (!hasItem(index)) return false;
    replaceAt(index, m_items.at(index).copyWith({.transition = transition}));
    return true;
}

bool PlaylistEditSession::setKeepAspect(int index, bool keep)
{
    if (!hasItem(index)) return false;
    replaceAt(index, m_items.at(index).copyWith(
                         {.fit = keep ? QStringLiteral("contain") : QStringLiteral("cover")}));
    return true;
}

bool PlaylistEditSession::setDuration(int index, std::optional<int> seconds)
{
    // Zero, negative or missing seconds are refused; a duration is removed through
    // setTrimmed(index, false).
    if (!hasItem(index) || !seconds || *seconds <= 0) return false;
    replaceAt(index, m_items.at(index).copyWith({.durationSec = *seconds}));
    return true;
}

bool PlaylistEditSession::setTrimmed(int index, bool on)
{
    if (!hasItem(index)) return false;
    const PlaylistItem &item = m_items.at(index);
    m_trimmedVideos.insert(item.id, on);
    if (on) {
        // Turning the cut on keeps a duration already set, or else gives 10 seconds; turning it
        // off drops the duration.
        replaceAt(index,
                  item.copyWith({.durationSec = item.durationSec.value_or(kFirstCutSeconds)}));
    } else {
        replaceAt(index, item.copyWith({.clearDurationSec = true}));
    }
    return true;
}

bool PlaylistEditSession::replaceItem(int index, const QString &id, PlaylistItem edited)
{
    // The id check refuses an edit whose index now holds another item, for example after a removal
    // shifted the list.
    if (!hasItem(index) || m_items.at(index).id != id) return false;
    // Built anew rather than detached: detaching would copy the replaced item too, and a board's
    // item carries thousands of records.
    QList<PlaylistItem> items;
    items.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        if (i == index) {
            items.append(std::move(edited));
        } else {
            items.append(m_items.at(i));
        }
    }
    m_items = std::move(items);
    // Only the edited item's stamp changes; m_trimmedVideos is left as it was.
    m_stamps[index] = newStamp();
    return true;
}

bool PlaylistEditSession::removeItem(int index)
{
    if (!hasItem(index)) return false;
    QList<PlaylistItem> items = m_items;
    // takeAt on the copy yields the removed item's id so that its cut flag is dropped with it;
    // m_stamps loses the same position to stay aligned.
    m_trimmedVideos.remove(items.takeAt(index).id);
    m_items = std::move(items);
    m_stamps.removeAt(index);
    return true;
}

bool PlaylistEditSession::removeItems(int start, int count)
{
    // A range running past the end refuses the whole removal: removing 3 items from index 4 of 6
    // fails.
    if (start < 0 || count <= 0 || start + count > m_items.size()) return false;
    QList<PlaylistItem> items = m_items;
    items.remove(start, count);
    m_items = std::move(items);
    m_stamps.remove(start, count);
    return true;
}

void PlaylistEditSession::addItems(const QList<PlaylistItem> &added)
{
    for (const PlaylistItem &item : added) {
        // New videos start uncut, and each added item gets its stamp in the order it is appended.
        if (item.type == PlaylistItemType::video) m_trimmedVideos.insert(item.id, false);
        m_stamps.append(newStamp());
    }
    m_items = m_items + added;
}

void PlaylistEditSession::moveRow(int row, int delta)
{
    // Rows are built from the items before either list moves, so the items and their stamps get
    // the same move.
    const QList<PlaylistRow> rows = buildRows(m_items);
    m_items = vp::moveRow(rows, m_items, row, delta);
    m_stamps = vp::moveRow(rows, m_stamps, row, delta);
}

void PlaylistEditSession::moveRowTo(int from, int to)
{
    const QList<PlaylistRow> rows = buildRows(m_items);
    m_items = vp::moveRowTo(rows, m_items, from, to);
    m_stamps = vp::moveRowTo(rows, m_stamps, from, to);
}

void PlaylistEditSession::replaceAt(int index, PlaylistItem edited)
{
    m_items[index] = std::move(edited);
    m_stamps[index] = newStamp();
}

int PlaylistEditSession::unfitForRound() const
{
    return static_cast<int>(
        std::count_if(m_items.cbegin(), m_items.cend(),
                      [](const PlaylistItem &item) { return !fitsRoundScreen(item); }));
}

std::optional<QString> PlaylistEditSession::playerToCheckForShape() const
{
    // Only a programme not yet known as round, opened without a player, has a last player to
    // check, and that may be none.
    if (m_round || m_target) return std::nullopt;
    return m_lastSentToDeviceId;
}

bool PlaylistEditSession::takeShapeFrom(const QList<Device> &devices, const QString &deviceId)
{
    for (const Device &device : devices) {
        // True only when this call switches the programme to round; a second call for the same
        // round player returns false.
        if (device.id == deviceId && device.screenType == ScreenType::round && !m_round) {
            m_round = true;
            return true;
        }
    }
    return false;
}

SavedPlaylist PlaylistEditSession::toSaved(const QDateTime &now) const
{
    SavedPlaylist saved;
    saved.localId = m_localId;
    const QString name = m_name.trimmed();
    // The name is trimmed, and a blank or spaces-only name is saved as "Programme sans nom".
    saved.name = name.isEmpty() ? QStringLiteral("Programme sans nom") : name;
    saved.loop = m_loop;
    saved.items = m_items;
    saved.overlay = m_overlay;
    saved.theme = m_theme;
    saved.updatedAt = PreciseDateTime(now);
    saved.lastSentToDeviceId = m_lastSentToDeviceId;
    saved.lastSentVersion = m_lastSentVersion;
    saved.roundScreen = m_round;
    return saved;
}

SavedPlaylist PlaylistEditSession::markStored(const SavedPlaylist &saved)
{
    // Gives back the snapshot it replaces.
    return std::exchange(m_stored, saved);
}

QByteArray PlaylistEditSession::contentOf(const SavedPlaylist &saved) const
{
    SavedPlaylist undated = saved;
    // The time is cleared so that saving at another moment does not count as a change.
    undated.updatedAt = {};
    return QByteArray::fromStdString(undated.toJson(m_keys).dump());
}

bool PlaylistEditSession::hasUnsavedChanges() const
{
    SavedPlaylist current = toSaved({});
    // QList shares its data on copy, so the same data pointer and size mean the items are the very
    // list stored, and their costly serialisation can be skipped. Otherwise the whole programme,
    // items included, is compared as JSON.
    if (current.items.constData() != m_stored.items.constData() ||
        current.items.size() != m_stored.items.size())
        return contentOf(current) != contentOf(m_stored);
    // The same items, not written out: the rest of the programme decides.
    SavedPlaylist stored = m_stored;
    current.items.clear();
    stored.items.clear();
    return contentOf(current) != contentOf(stored);
}

} // namespace vp
