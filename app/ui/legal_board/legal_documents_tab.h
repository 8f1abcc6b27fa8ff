#pragma once

#include "models/legal/legal_document.h"
#include "models/legal/legal_documents_view.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vp {

class LazyColumn;

// The "Documents" page: the documents of the board in folders that follow its rubrics, each with
// its display state at the time of the redraw; posting a document from a file, editing one,
// removing one and purging those past their last day. Board changes go through the editor's
// change notice; opening folders and searching only redraw the page.
class LegalDocumentsTab : public LegalBoardPage
{
    Q_OBJECT

  public:
    explicit LegalDocumentsTab(LegalBoardEditing &editor, QWidget *parent = nullptr);

    void refresh() override;

    // Posts a file into the rubric `rubricId`, or the first rubric when it has none.
    QCoro::Task<> addDocument(std::optional<QString> rubricId = std::nullopt);
    QCoro::Task<> editDocument(LegalDocument document);
    QCoro::Task<> deleteDocument(LegalDocument document);
    QCoro::Task<> deleteExpired();

  protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

  private:
    struct Listing;
    struct Folder;
    class LineModel;
    class LineWidgets;

    // Draws the page again from the board as last told by refresh().
    void redraw();
    // The widget of the listing's line `index`: its slice of its folder's card and what it holds.
    QWidget *makeLine(const Listing &listing, int index, QWidget *parent);
    // Brings `line`, made by makeLine(), to show the listing's line `index`, in place: the focus in
    // it stays. False when it was made for another kind of line.
    bool showLine(const Listing &listing, int index, QWidget *line);
    void toggleFolder(const QString &rubricId);
    void toggleAll();

    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QPushButton *m_openAll = nullptr;
    // The purge button and the no-match line, above the folders.
    QWidget *m_head = nullptr;
    QVBoxLayout *m_headLayout = nullptr;
    // The folders, drawn in rows of which only those in view exist.
    QScrollArea *m_scroll = nullptr;
    LazyColumn *m_rows = nullptr;
    LineModel *m_lines = nullptr;
    // A change made while another page was shown: the list is drawn when this page shows again.
    bool m_stale = false;
};

} // namespace vp
