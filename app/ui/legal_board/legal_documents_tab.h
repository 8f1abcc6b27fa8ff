#pragma once

#include "models/legal/legal_document.h"
#include "models/legal/legal_documents_view.h"
#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QHash>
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
    void showEvent(QShowEvent *event) override;

  private:
    struct Listing;
    struct Folder;

    // Draws the page again from the board as last told by refresh().
    void redraw();
    QWidget *makeRow(const Listing &listing, int index, QWidget *parent);
    // All that the line at `index` shows and where its card's frame runs.
    static QString lineSignature(const Listing &listing, int index);
    QWidget *folderHeader(const Listing &listing, const Folder &folder, QWidget *parent);
    QWidget *documentRow(const LegalDocument &document, const QString &state, QWidget *parent);
    QList<int> rowHeights(const Listing &listing, int width);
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
    // Lines out of view were given a likely height rather than measured: they are measured a
    // little at each turn of the event loop, the first already queued.
    bool m_measuring = false;
    // The height of a document's line whose texts fit on one line each, by the width they wrap
    // in: what a line not measured yet is given.
    QHash<int, int> m_likelyHeights;
    // A change made while another page was shown: the list is drawn when this page shows again.
    bool m_stale = false;
    // The heights of the titles and of the date lines already measured, by the width they wrap
    // in and their text: a keystroke in the search lists thousands of them again, which are
    // measured once.
    QHash<std::pair<int, QString>, int> m_titleHeights;
    // A document's line as last measured, and what its height depends on besides the kind of
    // line and the width: a keystroke lists thousands of documents whose texts did not change.
    struct MeasuredDocument
    {
        QString title;
        QDate published;
        std::optional<QDate> lastDay;
        qint64 sizeBytes = -1;
        int height = 0;
    };
    // By the width the texts wrap in and the document's id.
    QHash<std::pair<int, QString>, MeasuredDocument> m_documentHeights;
    // The same heights by the width the texts wrap in and the position of the document in
    // `m_heightsOf`, the documents as they were measured; 0 for one not measured yet.
    QList<LegalDocument> m_heightsOf;
    QHash<int, QList<int>> m_heightsByPosition;
    // The titles as the search compares them, folded once.
    LegalTitleFolds m_titleFolds;
    QHash<std::pair<int, QString>, int> m_subtitleHeights;
};

} // namespace vp
