#pragma once

#include "models/device.h"
#include "models/playlist_item.h"
#include "models/playlist_row.h"
#include "models/program_overlay.h"
#include "models/saved_playlist.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vp {

struct AppServices;
class DialogRegistry;
class DeviceApi;
class LazyColumn;
class PlaylistItemTile;
class Spinner;
class SwitchRow;

// The full-page editor of one programme: a working copy of its name, loop flag, items, overlay
// and screen shape, shown as rows that are reordered, timed and deleted in place. Only "save"
// and a send write it to the store; leaving by the back arrow drops what was not saved. It closes
// by itself after a successful send; whoever opened it reads the store again on screenClosed.
//
// Rows are kept by item id (and batches by "group_" + their group), so a tile whose item changed
// is updated rather than made again and the field being typed in keeps its focus. Only the rows
// in view and a screenful around them exist as widgets; the others are measured once on hidden
// samples and only their heights are kept, so that a move, an insertion, a removal or a batch
// unfolded costs the same however long the programme.
class PlaylistEditorScreen : public QWidget
{
    Q_OBJECT

  public:
    // `playlist`: the stored programme to edit, none for a new one. `device`: the player the
    // programme is for, none when opened from the programme list; a send then goes to it without
    // asking. `services` must outlive the screen.
    PlaylistEditorScreen(AppServices &services, DialogRegistry &dialogs,
                         std::optional<SavedPlaylist> playlist, std::optional<Device> device,
                         QWidget *parent = nullptr);
    ~PlaylistEditorScreen() override;

    const QString &localId() const { return m_localId; }
    const QList<PlaylistItem> &items() const { return m_items; }
    bool loops() const { return m_loop; }
    bool isRound() const { return m_round; }
    const ProgramOverlay &overlay() const { return m_overlay; }
    bool isSaving() const { return m_saving; }
    bool isSending() const { return m_sending; }
    bool isBusy() const { return m_saving || m_sending; }
    bool isTrimmed(const QString &itemId) const { return m_trimmedVideos.value(itemId, false); }
    // The keys of the rows of the list, top to bottom.
    QStringList shownRowKeys() const { return m_rowKeys; }
    // The widget of the row with that key; nullptr when it is not in the list or not made, far
    // from the view.
    QWidget *rowWidget(const QString &key) const;

    // The overlay line's subtitle.
    static QString overlaySummary(const ProgramOverlay &overlay);
    // The stored form of the working copy, dated from the services' clock.
    SavedPlaylist buildSavedPlaylist() const;

    // Row operations; row positions are those of the rows shown now.
    void moveRow(int row, int delta);
    void moveRowTo(int from, int to);
    QCoro::Task<> pickPosition(int row);
    QCoro::Task<> pickShape();
    QCoro::Task<> editOverlay();

    // The add sheet and the dialog of each kind of item.
    QCoro::Task<> addItem();
    QCoro::Task<> editItem(int index);

    QCoro::Task<> saveLocally();
    QCoro::Task<> send();

    // Whether the programme differs from what the store has (or, when new, from an empty one).
    bool hasUnsavedChanges() const;
    // The back arrow and keys: leaves at once when nothing is unsaved, else asks first; nothing
    // is stored unless the user saves.
    QCoro::Task<> leave();

  signals:
    // A press of the send button has run its course, whatever became of it.
    void sendFinished();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    class Row;
    class BatchCard;
    class ClickableLine;

    void buildLayout();
    void refresh();
    void refreshRows();
    void refreshBusy();
    void placeAddButton();
    void wireTile(PlaylistItemTile *tile, bool inBatch);
    // The widget of the row at `index` of m_shownRows, and the same widget brought up to date with
    // what that row is now; false when it cannot show it (a batch where a single item now is).
    QWidget *makeRow(int index, QWidget *parent);
    bool showRow(int index, Row *widget);
    // Gives `widget` the row at `index`; `live` for a row of the list, not a sample.
    void fillRow(int index, Row *widget, bool live);
    // The heights of the rows at `width`, measured again only for rows that changed.
    QList<int> rowHeights(int width);
    int measureRow(int index, int width);
    void setItems(QList<PlaylistItem> items);

    void onTransitionChanged(int index, const QString &transition);
    void onToggleKeepAspect(int index, bool keep);
    void onDurationChanged(int index, std::optional<int> seconds);
    void onToggleTrimVideo(int index, bool on);
    void deleteItem(int index);
    void deleteGroup(int start, int count);
    void toggleExpanded(const QString &groupId);

    QCoro::Task<> detectRound(QString lastDeviceId);
    QCoro::Task<std::optional<Device>> resolveTargetDevice();
    // The programme as compared for unsaved changes: its stored form without its date.
    QByteArray contentOf(const SavedPlaylist &saved) const;

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    std::unique_ptr<DeviceApi> m_api;
    const std::optional<SavedPlaylist> m_playlist;
    const std::optional<Device> m_device;

    QString m_localId;
    bool m_loop = true;
    QList<PlaylistItem> m_items;
    ProgramOverlay m_overlay;
    QString m_theme;
    QHash<QString, bool> m_trimmedVideos;
    QSet<QString> m_expandedGroups;
    // The ids of the videos whose tile shows its settings.
    QSet<QString> m_unfoldedVideos;
    bool m_saving = false;
    bool m_sending = false;
    bool m_round = false;
    bool m_asking = false;
    // contentOf() the programme the store has.
    QByteArray m_storedContent;

    QLineEdit *m_nameField = nullptr;
    QToolButton *m_saveButton = nullptr;
    SwitchRow *m_loopSwitch = nullptr;
    ClickableLine *m_overlayLine = nullptr;
    QLabel *m_overlaySummary = nullptr;
    ClickableLine *m_shapeLine = nullptr;
    QWidget *m_shapeDrawing = nullptr;
    QLabel *m_shapeTitle = nullptr;
    QLabel *m_shapeSubtitle = nullptr;
    QLabel *m_roundBand = nullptr;
    QWidget *m_rowList = nullptr;
    LazyColumn *m_rowColumn = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    Spinner *m_sendSpinner = nullptr;
    // The rows of m_items as last drawn, their keys and the index of each key.
    QList<PlaylistRow> m_shownRows;
    QStringList m_rowKeys;
    QHash<QString, int> m_rowIndexes;
    // What a row's height depends on, and that height.
    struct MeasuredRow
    {
        QList<PlaylistItem> items;
        bool round = false;
        bool trim = false;
        // A single video's settings, or a batch's members, shown.
        bool unfolded = false;
        // Of an unfolded batch: which members show their settings.
        QList<bool> unfoldedMembers;
        int width = -1;
        int height = 0;

        // Whether all but the items are the same.
        bool sameFaceAs(const MeasuredRow &other) const
        {
            return width == other.width && round == other.round && trim == other.trim &&
                   unfolded == other.unfolded && unfoldedMembers == other.unfoldedMembers;
        }
    };
    // By row key: the height of each row and what it was measured for.
    QHash<QString, MeasuredRow> m_measuredRows;
    // Never shown: the rows made only to be measured, one per kind of face.
    QWidget *m_samples = nullptr;
    QHash<int, Row *> m_sampleRows;
};

} // namespace vp
