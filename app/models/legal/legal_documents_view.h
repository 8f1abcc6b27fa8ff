#pragma once

#include "models/legal/legal_board_config.h"
#include "models/legal/legal_document_search.h"
#include "models/legal/legal_title_folds.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vp {

// What one rebuild of the documents tab shows, from the board, the search, the open folders and
// one reading of the clock: every state and count of a rebuild agrees with the others. With
// `folds`, whose keeper calls forgetDocuments() whenever the board's documents change, the
// states and the search take what earlier views kept. The view
// refers to the board, which must outlive it; the pointers it gives point into the board and are
// valid until it changes. The documents are sorted by rubric and searched once, when the view is
// made: its answers cost no walk through the board.
class LegalDocumentsView
{
  public:
    // `folds`, when given, keeps the titles' folds from one view to the next.
    LegalDocumentsView(const LegalBoardConfig &board, const QString &typedSearch,
                       const QSet<QString> &expanded, const QDateTime &now,
                       LegalTitleFolds *folds = nullptr);

    const LegalDocumentSearch &search() const { return m_search; }
    const QDateTime &now() const { return m_now; }

    // The home rubrics, then the rubrics whose parent is not a home rubric, in list order.
    QList<const LegalRubric *> folderList() const;
    // The folder list less, while searching, the folders without a matching document.
    QList<const LegalRubric *> shownFolders() const;
    // The sub-folders listed in a home card; while searching, only those with a match.
    QList<const LegalRubric *> shownSubFolders(const LegalRubric &folder) const;

    // The rubric's documents in list order, only the matching ones while searching.
    QList<const LegalDocument *> docsOf(const QString &rubricId) const;
    // `docsOf` of the rubric and of its sub-folders.
    int folderCount(const LegalRubric &rubric) const;
    // A folder is always open while searching.
    bool isOpen(const QString &rubricId) const;
    // "Aucun document": an open folder with nothing to list.
    bool showsEmptyLine(const LegalRubric &folder, bool subFolder) const;
    // The card's documents past their last day, its sub-folders' too on a home card; searched
    // like the rows. Shown as " à retirer" only when the board keeps expired documents.
    int toRemoveCount(const LegalRubric &folder, bool subFolder) const;
    std::optional<QString> toRemoveText(const LegalRubric &folder, bool subFolder) const;

    // The state code of the document's chip.
    QString stateOf(const LegalDocument &document) const;

    // "Aucun document ne contient « q ».", only while a search finds nothing on the whole board.
    std::optional<QString> noMatchText() const;
    // The purge button's label; none while searching or with nothing expired.
    std::optional<QString> purgeButtonLabel() const;

    // "Tout fermer" once every rubric, sub-folders included, is open.
    bool allOpen() const;
    QString openAllLabel() const;
    bool openAllEnabled() const { return !m_search.active(); }

  private:
    // The state of the document at `position` in the board's documents.
    LegalDocumentState stateAt(qsizetype position) const;
    LegalDocumentState stateOfDocument(const LegalDocument &document) const;

    const LegalBoardConfig &m_board;
    LegalDocumentSearch m_search;
    QSet<QString> m_expanded;
    QDateTime m_now;
    qint64 m_nowMs = 0;
    LegalTitleFolds *m_folds = nullptr;
    LegalBoardIndex m_index;
    // The matching documents of each rubric, in list order.
    QHash<QString, QList<const LegalDocument *>> m_docs;
    qsizetype m_matches = 0;
};

// The colours and label of a document's state chip.
struct LegalStateChipStyle
{
    QString label;
    QString background; // "#RRGGBB"
    QString text;
};

// "scheduled", "shown" or "removed", and "toRemove" in place of "removed" when the board keeps
// expired documents.
QString legalDisplayState(const LegalDocument &document, const QDateTime &now, bool keepExpired);
// Any code other than the four states reads as "Affiché".
LegalStateChipStyle legalStateChip(const QString &code);

// "0 document", "1 document", "2 documents".
QString legalDocumentCountText(int count);
// "Affiché depuis le 09/03/2026", or "Affiché du 09/03/2026 au 30/04/2026".
QString legalDocumentDates(const LegalDocument &document);
// The dates, " · " and the size as the editor writes it.
QString legalDocumentSubtitle(const LegalDocument &document, const QString &sizeLabel);

// The document title proposed for a picked file: "arrete_du_12_mars.pdf" gives
// "arrete du 12 mars"; a leading dot is part of the name.
QString legalTitleFromFile(const QString &fileName);

// The question before one document is removed.
QString legalRemoveTitle();
QString legalRemoveText(const LegalDocument &document);

// The question before the expired documents are purged; `count` is at least one.
QString legalPurgeTitle(bool keepExpired);
QString legalPurgeText(int count, bool keepExpired);

// Posting a document.
inline constexpr qint64 kLegalDocumentMaxBytes = 8 * 1024 * 1024;
QString legalNoRubricMessage();
QString legalPostingBannerText();
// The rubric a document is posted into: the one asked for, else the first in display order;
// none for a board without rubrics.
const LegalRubric *legalPostingRubric(const LegalBoardConfig &board,
                                      const std::optional<QString> &rubricId);
// A new document for a copied file, published at the minute of `now`, with the last day of the
// rubric's default duration and a new id.
LegalDocument legalNewDocument(const LegalRubric &rubric, const QString &pickedName,
                               const QString &kioskFileName, qint64 sizeBytes,
                               const QDateTime &now);

// Changes of the board from the documents tab.
//
// The completed document joins the board with its file, and its folder opens, with its parent for
// a sub-folder. A file name already in `files` gets the new path.
void legalAddPosted(LegalBoardConfig &board, QSet<QString> &expanded, const LegalDocument &document,
                    const QString &localPath);
// Replaces the first document with the same id in place; false when none has it any more.
bool legalReplaceDocument(LegalBoardConfig &board, const LegalDocument &document);
// Removes every document with one of these ids. Their files stay in `files`: the saved item
// leaves out the files nothing refers to.
void legalRemoveDocuments(LegalBoardConfig &board, const QSet<QString> &ids);
// The ids of the documents past their last day at `now`.
QSet<QString> legalExpiredIds(const LegalBoardConfig &board, const QDateTime &now);
// Every rubric id, sub-folders included: what "Tout ouvrir" opens.
QSet<QString> legalAllRubricIds(const LegalBoardConfig &board);

} // namespace vp
