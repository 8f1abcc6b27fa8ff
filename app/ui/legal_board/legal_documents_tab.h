#pragma once

#include "models/legal/legal_document.h"
#include "models/legal/legal_documents_view.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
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

    // Draws the page again from the board as last told by refresh().
    void redraw();
    QWidget *makeRow(const Listing &listing, int index, QWidget *parent);
    // All that the line at `index` shows and where its card's frame runs.
    static QString lineSignature(const Listing &listing, int index);
    QWidget *folderHeader(const Listing &listing, const Folder &folder, QWidget *parent);
    QWidget *documentRow(const LegalDocument &document, const QString &state, QWidget *parent);
    // The line holding the focus, known by its key, and the control that has the focus in it.
    struct FocusedLine
    {
        QString key;
        QString name;
        QPointer<QWidget> widget;
    };
    std::optional<FocusedLine> focusedLine() const;
    // Gives the focus to the control of that name in the line of that key, when a redraw made the
    // line again; scrolls to it when it was out of view.
    void giveBackFocus(const FocusedLine &focused);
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
