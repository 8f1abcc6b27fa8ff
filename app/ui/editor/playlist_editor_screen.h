#pragma once

#include "models/players/device.h"
#include "models/playlist_edit_session.h"
#include "models/playlist_item.h"
#include "models/program_overlay.h"
#include "models/saved_playlist.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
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
class EditorRowList;
class Spinner;
class SwitchRow;

// The full-page editor of one programme: it draws the edit session (the working copy of its
// name, loop flag, items, overlay and screen shape) with its items as rows that are reordered,
// timed and deleted in place, and hands the user's actions to the session. Only "save" and a send
// write it to the store; leaving by the back arrow drops what was not saved. It closes by itself
// after a successful send; whoever opened it reads the store again on screenClosed.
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

    // Makes `dialogs` open the editor.
    static void serve(DialogRegistry &dialogs, AppServices &services);

    const QString &localId() const { return m_session.localId(); }
    const QList<PlaylistItem> &items() const { return m_session.items(); }
    bool loops() const { return m_session.loops(); }
    bool isRound() const { return m_session.isRound(); }
    const ProgramOverlay &overlay() const { return m_session.overlay(); }
    bool isSaving() const { return m_saving; }
    bool isSending() const { return m_sending; }
    bool isBusy() const { return m_saving || m_sending; }
    bool isTrimmed(const QString &itemId) const { return m_session.isTrimmed(itemId); }
    // The keys of the rows of the list, top to bottom.
    QStringList shownRowKeys() const;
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

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    class ClickableLine;

    // `isNew` is told apart before `playlist` is moved into the session.
    PlaylistEditorScreen(AppServices &services, DialogRegistry &dialogs, bool isNew,
                         std::optional<SavedPlaylist> &&playlist, std::optional<Device> &&device,
                         QWidget *parent);

    void buildLayout();
    void refresh();
    void refreshRows();
    void refreshBusy();
    void placeAddButton();
    // Draws the rows again after an edit that changed something.
    void redrawIf(bool changed);

    QCoro::Task<> detectRound(QString lastDeviceId);
    QCoro::Task<std::optional<Device>> resolveTargetDevice();

    AppServices &m_services;
    DialogRegistry &m_dialogs;
    std::unique_ptr<DeviceApi> m_api;
    PlaylistEditSession m_session;
    bool m_saving = false;
    bool m_sending = false;
    bool m_asking = false;
    // An item's dialog is being opened or is open.
    bool m_editing = false;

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
    EditorRowList *m_rowList = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    Spinner *m_sendSpinner = nullptr;
};

} // namespace vp
