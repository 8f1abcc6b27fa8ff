#pragma once

#include "models/playlist_item.h"
#include "ui/kit/screen_outcome.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QTabWidget;

namespace vp {

class DialogRegistry;

// The full-page editor of one legal-notice board item: its four pages ("Rubriques",
// "Documents", "Mise en page", "Réglages") work on one working copy of the board, which reaches
// the programme only through "Enregistrer". Leaving with unsaved changes asks first; a new board
// counts as unsaved from the start.
class LegalBoardEditorScreen : public QWidget, public LegalBoardEditing
{
    Q_OBJECT

  public:
    ~LegalBoardEditorScreen() override;

    // Pushes an editor of the board of `initial` (a new board with the usual rubrics when none)
    // over the screens of `context`, the board read on a worker thread, and completes once it is
    // closed: with the saved item, or nothing when the user left without saving. A stored board
    // that cannot be read (one this program did not write, or of more rubrics than the editor
    // opens) is told in an alert and opens nothing.
    static QCoro::Task<std::optional<PlaylistItem>> open(QWidget *context, AppServices &services,
                                                         std::optional<PlaylistItem> initial);
    // Makes `dialogs` open the editor for the legal board's kind.
    static void serve(DialogRegistry &dialogs, AppServices &services);
    // "Enregistrer": refuses, with a message, an RSS ticker whose address has no web scheme and
    // weather without a city; else closes the editor with the item, written on a worker thread.
    QCoro::Task<> save();
    // The back arrow and keys: leaves at once when nothing is unsaved, else asks.
    QCoro::Task<> leave();

    bool isDirty() const { return m_dirty; }
    QTabWidget *tabs() const { return m_tabs; }

    // Where the copies' names take their random part (a new UUID by default); tests force
    // collisions with it.
    void setNewId(std::function<QString()> newId) { m_newId = std::move(newId); }

    // LegalBoardEditing
    LegalBoardConfig &board() override { return m_board; }
    void change(const std::function<void()> &action) override;
    void markUnsaved() override { m_dirty = true; }
    QCoro::Task<std::optional<LegalImportedFile>> pickFile(LegalImportRow row) override;
    QCoro::Task<std::optional<QString>> pickImage(QString prefix) override;
    LegalBoardTexts &texts() override { return m_texts; }
    LegalBoardViewState &viewState() override { return m_view; }
    AppServices &services() override { return m_services; }
    void showMessage(const QString &text) override;
    QWidget *dialogContext() override { return this; }
    bool isOpen() const override;

  private:
    // A board read, how many of its texts were cut for their length, and what the documents
    // page's searches keep of its documents.
    struct ReadBoard
    {
        LegalBoardConfig board;
        int cutTexts = 0;
        LegalTitleFolds titleFolds;
    };
    static ReadBoard readBoard(const std::optional<PlaylistItem> &item, const QDateTime &now);
    // The editor of `initial`, whose board `read` was read already.
    LegalBoardEditorScreen(AppServices &services, ReadBoard read,
                           std::optional<PlaylistItem> &&initial, QWidget *parent);

    QString freshBaseName(const QString &prefix, const QString &extension) const;
    void close(std::optional<PlaylistItem> item);
    void finish();

    AppServices &m_services;
    std::optional<PlaylistItem> m_initial;
    // Texts of the stored board cut for their length when it was read.
    int m_cutTexts = 0;
    LegalBoardConfig m_board;
    bool m_dirty = false;
    LegalBoardTexts m_texts;
    LegalBoardViewState m_view;
    std::function<QString()> m_newId;
    ScreenOutcome<PlaylistItem> m_outcome;
    bool m_asking = false;
    // The board is being written for "Enregistrer".
    bool m_saving = false;

    QTabWidget *m_tabs = nullptr;
    QList<LegalBoardPage *> m_pages;
};

} // namespace vp
