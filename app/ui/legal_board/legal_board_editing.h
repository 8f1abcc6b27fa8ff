#pragma once

#include "models/legal/legal_board_config.h"
#include "models/legal/legal_documents_view.h"
#include "platform/file_picker.h"

#include <qcoro/qcorotask.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace vp {

struct AppServices;

// One kind of file the board imports: where the copy's name starts, the types offered, the
// largest size accepted (inclusive) and what the refusal of a bigger one says.
struct LegalImportRow
{
    QString prefix{};
    QString filterLabel{};
    QStringList extensions{};
    qint64 limitBytes = 0;
    QString title{};  // of the refusal
    QString advice{}; // the refusal's last paragraph
    // Where the chooser opens: the user's pictures for a picture.
    FilePickRequest::StartIn startIn = FilePickRequest::StartIn::usual;

    // A posted document: PDF or photo, 8 MiB.
    static LegalImportRow document();
    // A picture of the board (logo "legal_logo", background "legal_bg", rubric image
    // "legal_icon"): 2 MiB.
    static LegalImportRow picture(const QString &prefix);
};

// A file copied into the media folder for the board.
struct LegalImportedFile
{
    QString fileName{};  // on the player: the copy's name
    QString localPath{}; // the copy
    qint64 sizeBytes = 0;
    QString pickedName{}; // the name of the file the user picked
};

// The text fields of the layout and settings pages and the documents page's search. They live
// in the editor, not in the pages: a page binds its field to its text (set from it when built,
// written back on every edit), so saving reads them even when that page was never shown.
struct LegalBoardTexts
{
    QString commune;
    QString subtitle;
    QString feed;
    QString tickerText;
    QString weatherCity;
    QString idleMessage;
    QString search;
};

// What the pages keep between two redraws that is not part of the board.
struct LegalBoardViewState
{
    // The ticker's address was typed by hand rather than taken from the commune's feeds.
    bool customFeed = false;
    // The line under the weather city after its last check, and whether a check is running.
    std::optional<QString> weatherNote;
    bool checkingWeather = false;
    // Rubrics whose folder is open on the documents page.
    QSet<QString> expandedRubrics;
    // What the documents page's searches keep of the board's documents; made on the worker that
    // reads the board, forgotten at each change of the board.
    LegalTitleFolds titleFolds;
};

// The small interface through which the pages and dialogs of the legal board editor work on the
// one board being edited. Everything is called on the UI thread.
//
// A page changes the board only inside change(): the action runs, the board is marked unsaved
// and every page is drawn again from the board, in that order. After any wait (a dialog, a file
// import) a page goes on only while isOpen().
class LegalBoardEditing
{
  public:
    virtual ~LegalBoardEditing() = default;

    // The working copy, edited in place.
    virtual LegalBoardConfig &board() = 0;
    virtual void change(const std::function<void()> &action) = 0;
    // Marks the board unsaved without drawing the pages again: a keystroke in a field whose text
    // nothing else on the pages shows.
    virtual void markUnsaved() = 0;

    // Lets the user pick one file of `row`'s types and copies it into the media folder under a
    // new name of `row`'s prefix. Completes with nothing when the user cancels, when the file is
    // over the limit (told in an alert) or when the copy fails (told in an alert). The board is
    // not changed.
    virtual QCoro::Task<std::optional<LegalImportedFile>> pickFile(LegalImportRow row) = 0;
    // The same for a picture of the board under `prefix`; the copy is also recorded in the
    // board's files at once. Completes with its name on the player, which the caller stores in
    // the board inside change().
    virtual QCoro::Task<std::optional<QString>> pickImage(QString prefix) = 0;

    virtual LegalBoardTexts &texts() = 0;
    virtual LegalBoardViewState &viewState() = 0;
    virtual AppServices &services() = 0;

    // A short confirmation at the bottom of the window (4 s).
    virtual void showMessage(const QString &text) = 0;
    // The widget the pages open their dialogs over.
    virtual QWidget *dialogContext() = 0;
    // The editor is still on screen.
    virtual bool isOpen() const = 0;
};

// One page of the editor. It has no state of its own beyond its widgets: refresh() draws it
// again from the board, after every change.
//
// A page is built just before it is first shown (or when asked, by ensureBuilt()): the editor
// opens with only the page it shows built, and the others cost nothing until the user turns to
// them. Until then, the board's changes do not reach it: it is drawn from the board as it is
// when built.
class LegalBoardPage : public QWidget
{
    Q_OBJECT

  public:
    LegalBoardPage(LegalBoardEditing &editor, QWidget *parent = nullptr)
        : QWidget(parent), m_editor(editor)
    {}

    // Builds the page's widgets and draws them from the board, once.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }
    // Draws a page built again from the board; nothing for one not built yet.
    virtual void refresh() {}
    void setVisible(bool visible) override;

  protected:
    // Makes the page's widgets, from the board and the editor's texts as they are now.
    virtual void build() = 0;
    LegalBoardEditing &editor() const { return m_editor; }

  private:
    LegalBoardEditing &m_editor;
    bool m_built = false;
};

} // namespace vp
