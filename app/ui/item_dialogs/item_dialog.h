#pragma once

#include "models/playlist_item.h"
#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;

namespace vp {

// What sets one item dialog apart from the others in its frame.
struct ItemDialogConfig
{
    enum class SaveLabel {
        // "Ajouter" when adding, "Enregistrer" when editing.
        byMode,
        alwaysSave,
        alwaysAdd,
    };

    // The object name of the dialog, after its kind ("textItemDialog").
    QString objectName{};
    QString addTitle{};
    QString editTitle{};
    // A title of its own, whatever the mode.
    std::optional<QString> fixedTitle{};
    SaveLabel saveLabel = SaveLabel::byMode;
    // The content's width in pixels; none: as wide as the window allows.
    std::optional<int> contentWidth{};
};

// The frame every item dialog shares: a card over the dimmed window with the title line, a
// scrolling column of rows, "Annuler" and the filled save button. The dialog's own rows go in
// column(); it gives the frame a validity rule (none: always valid) and the function that builds
// its item from the form. "Annuler", Escape and a click on the cover give nothing.
//
// A picture still being copied when the user saves is waited for: the button shows it is busy and
// the item is built once every copy has finished, with what the rows then show.
class ItemDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    ItemDialog(QWidget *context, ItemDialogConfig config, bool editing);

    QVBoxLayout *column() const { return bodyLayout(); }
    QPushButton *saveButton() const { return m_save; }

    void setValidity(std::function<bool()> valid);
    void setBuild(std::function<PlaylistItem()> build);

    // Evaluates the validity rule again; rows call it on each change that enters the rule.
    void refresh();
    // Refreshes on each change of the field's text.
    void watch(QLineEdit *field);

    // A picture copy started or finished for one of the rows.
    void copyStarted();
    void copyFinished();
    int copiesInFlight() const { return m_copies; }

    // Closes the dialog at once with `item` in place of the one its form would build: a dialog
    // that handed the user over to another one returns that dialog's item.
    void completeWith(const PlaylistItem &item);

    // Opens the dialog and completes with the built item, or nothing when it was closed without
    // saving. The dialog deletes itself once closed.
    QCoro::Task<std::optional<PlaylistItem>> result();

    static QString saveLabelFor(ItemDialogConfig::SaveLabel rule, bool editing);

  signals:
    void saved(const vp::PlaylistItem &item);

  private:
    void save();
    void finishSave();

    QPushButton *m_save = nullptr;
    std::function<bool()> m_valid;
    std::function<PlaylistItem()> m_build;
    int m_copies = 0;
    bool m_saveWaiting = false;
};

// Opens the frame `config` with the rows of a `State`, made as `State(dialog, stateArgs...)`: a
// QObject under the dialog, which owns it. `editing` picks the edit title and save label. Completes
// as result() does.
//
// Not a coroutine: the state is made before this returns, so the arguments need only live through
// the call. The state copies what it keeps of them, or keeps what outlives the dialog.
template <typename State, typename... StateArgs>
QCoro::Task<std::optional<PlaylistItem>> showItemDialog(QWidget *parent, ItemDialogConfig config,
                                                        bool editing, StateArgs &&...stateArgs)
{
    auto *dialog = new ItemDialog(parent, std::move(config), editing);
    new State(dialog, std::forward<StateArgs>(stateArgs)...);
    return dialog->result();
}

} // namespace vp
