#pragma once

#include "models/playlist_item.h"
#include "models/playlist_row.h"
#include "ui/editor/item_tile_face.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace vp {

class Clock;
class LazyColumn;
class PlaylistEditSession;
class PlaylistItemTile;

// The list of the programme editor's rows, drawn from its session: one tile per item, one card
// per batch of photos, each with its move buttons. What the user does to a row goes to the
// editor, which changes the session and has the list drawn again; only the folding of batches and
// of video settings is the list's own.
//
// Rows are kept by item id (and batches by "group_" + their group), so a tile whose item changed
// is updated rather than made again and the field being typed in keeps its focus. Only the rows
// in view and a screenful around them exist as widgets; the others are measured on hidden
// samples and the column keeps their heights by key and face, so that a move, an insertion, a
// removal or a batch unfolded costs the same however long the programme. What a tile shows of an
// item is read from it once and kept under the item's stamp (`ItemTileFace`): a board of
// thousands of documents is read when it changes, not at each redraw.
class EditorRowList : public QWidget
{
  public:
    // What the user asks of a row: row positions are those of the rows shown, item positions
    // those of the session's items when the rows were last drawn.
    struct Actions
    {
        std::function<void(int row, int delta)> moveRow;
        std::function<void(int row)> pickPosition;
        std::function<void(int index)> editItem;
        std::function<void(int index)> deleteItem;
        // A whole batch: `count` items from `start`.
        std::function<void(int start, int count)> deleteItems;
        std::function<void(int index, std::optional<int> seconds)> setDuration;
        std::function<void(int index, bool keep)> setKeepAspect;
        std::function<void(int index, const QString &transition)> setTransition;
        std::function<void(int index, bool on)> setTrimmed;
    };

    // `parent` lies in the content of `scroll`. `session` and `clock` must outlive the list.
    EditorRowList(const PlaylistEditSession &session, const Clock &clock, QScrollArea *scroll,
                  Actions actions, QWidget *parent);
    ~EditorRowList() override;

    // Draws the session's items as they are now; the list is hidden while there are none.
    void refresh();
    // What the tile of the item with that stamp shows, read elsewhere (on a worker, for an item of
    // thousands of records) for the programme `round`, the video cut or not (`trim`) and `today`:
    // the item is not read again while these hold.
    void knowFace(quint64 stamp, ItemTileFace face, bool round, bool trim, const QDate &today);
    // Until knowFace() tells what the tile of the item with stamp `to` shows, it shows what the
    // tile of the item with stamp `from` showed, when that is known: an item just replaced is not
    // read here while what it shows is read elsewhere.
    void lendFace(quint64 from, quint64 to);
    // The keys of the rows, top to bottom.
    const QStringList &keys() const { return m_rowKeys; }
    // The widget of the row with that key; nullptr when it is not in the list or not made, far
    // from the view.
    QWidget *rowWidget(const QString &key) const;

  private:
    class Row;
    class BatchCard;
    class RowModel;
    class RowWidgets;

    void wireTile(PlaylistItemTile *tile, bool inBatch);
    void toggleExpanded(const QString &groupId);
    // The widget of the row at `index` of m_shownRows, and the same widget brought up to date with
    // what that row is now; false when it cannot show it (a batch where a single item now is).
    QWidget *makeRow(int index, QWidget *parent);
    bool showRow(int index, Row *widget);
    // Gives `widget` the row at `index`; `live` for a row of the list, not a sample.
    void fillRow(int index, Row *widget, bool live);
    int measureRow(int index, int width);
    // What the tile of the session's item at `index` shows, read from the item only when it
    // changed since it was last read.
    const ItemTileFace &faceOf(int index);
    // What the height of the row at `index` depends on besides its width, as a hash.
    std::size_t rowFace(int index);

    const PlaylistEditSession &m_session;
    const Clock &m_clock;
    Actions m_actions;
    LazyColumn *m_rowColumn = nullptr;
    RowModel *m_rows = nullptr;
    QSet<QString> m_expandedGroups;
    // The ids of the videos whose tile shows its settings.
    QSet<QString> m_unfoldedVideos;
    // The rows of the items as last drawn, their keys and the index of each key.
    QList<PlaylistRow> m_shownRows;
    QStringList m_rowKeys;
    QHash<QString, int> m_rowIndexes;
    // The day the faces were read for.
    QDate m_today;
    // By item stamp: the face of the item and what else it was read for.
    struct KnownFace
    {
        ItemTileFace face;
        bool round = false;
        bool trim = false;
        QDate today;
        bool read = false;
    };
    QHash<quint64, KnownFace> m_faces;
    // Never shown: the rows made only to be measured, one per kind of face.
    QWidget *m_samples = nullptr;
    QHash<int, Row *> m_sampleRows;
};

} // namespace vp
