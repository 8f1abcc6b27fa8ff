/*
 * Builds the documents tab of a legal board: the constructor sorts the documents that match the
 * search by rubric, and the other methods read that grouping to list folders and sub-folders,
 * count documents and pick each document's state chip. When a LegalTitleFolds cache is given, the
 * view uses its folded titles and precomputed instants, and leaves in it the query and positions
 * of its matches so that the next view can narrow the search. The free functions build the tab's
 * French texts and change the board when a document is posted, replaced or removed.
 */
#include "models/legal/legal_documents_view.h"

#include "models/legal/legal_duration.h"
#include "utils/french_number.h"
#include "utils/uuid.h"

#include <QTime>

#include <functional>

namespace vp {

namespace {

const QString kScheduled = QStringLiteral("scheduled");
const QString kShown = QStringLiteral("shown");
const QString kRemoved = QStringLiteral("removed");
const QString kToRemove = QStringLiteral("toRemove");

// The code of a state as the chips read it.
QString displayCode(LegalDocumentState state, bool keepExpired)
{
    // A board that keeps expired documents shows them as still to remove rather than removed; the
    // return after the switch covers a value outside the enumeration.
    switch (state) {
    case LegalDocumentState::scheduled:
        return kScheduled;
    case LegalDocumentState::shown:
        return kShown;
    case LegalDocumentState::removed:
        return keepExpired ? kToRemove : kRemoved;
    }
    return kShown;
}

QString plural(int count)
{
    // French plural: 0 and 1 take no "s", 2 and more do.
    return count >= 2 ? QStringLiteral("s") : QString();
}

} // namespace

LegalDocumentsView::LegalDocumentsView(const LegalBoardConfig &board, const QString &typedSearch,
                                       const QSet<QString> &expanded, const QDateTime &now,
                                       LegalTitleFolds *folds)
    : m_board(board), m_search(typedSearch), m_expanded(expanded), m_now(now),
      m_nowMs(now.toMSecsSinceEpoch()), m_folds(folds), m_index(board)
{
    const QList<LegalDocument> &documents = m_board.documents;
    // A search that extends the last one finds only among what that one found.
    const bool narrowing = folds && folds->m_matched && m_search.active() &&
                           m_search.folded().contains(folds->m_matchedQuery);
    QList<qsizetype> matched;
    // The folded titles by position, made once per change of the documents.
    if (folds && m_search.active()) folds->foldTitles(documents);
    const auto consider = [&](qsizetype position) {
        const LegalDocument &document = documents.at(position);
        // The cached fold by position when a cache exists, else the title folded on the spot.
        if (m_search.active() && !(folds ? m_search.matchesFolded(folds->m_titles.at(position))
                                         : m_search.matches(document)))
            return;
        // Pointers into m_board.documents, grouped by rubric id; m_matches counts every kept
        // document, so with no search it is the total.
        m_docs[document.rubricId].append(&document);
        if (m_search.active()) matched.append(position);
        ++m_matches;
    };
    // Example: after "arr", typing "arre" rechecks only the titles that held "arr", since any
    // title containing "arre" also contains "arr".
    if (narrowing) {
        for (const qsizetype position : std::as_const(*folds->m_matched)) {
            // Cached positions past the end of the current list are skipped.
            if (position < documents.size()) consider(position);
        }
    } else {
        for (qsizetype position = 0; position < documents.size(); ++position)
            consider(position);
    }
    if (!folds) return;
    // The next view narrows from these matches; an inactive search clears them, so the next search
    // scans every document.
    if (m_search.active()) {
        folds->m_matchedQuery = m_search.folded();
        folds->m_matched = std::move(matched);
    } else {
        folds->m_matched.reset();
    }
    folds->takeInstants(documents);
}

LegalDocumentState LegalDocumentsView::stateAt(qsizetype position) const
{
    const LegalDocument &document = m_board.documents.at(position);
    // Falls back to LegalDocument::stateAt without a cache, for a position the cache does not
    // cover, for an invalid now, or when the instants are not marked exact; otherwise the same
    // three-way test runs on milliseconds.
    if (!m_folds || position >= m_folds->m_instants.size() || !m_now.isValid())
        return document.stateAt(m_now);
    const LegalTitleFolds::Instants &instants = m_folds->m_instants.at(position);
    if (!instants.exact) return document.stateAt(m_now);
    if (m_nowMs < instants.published) return LegalDocumentState::scheduled;
    if (m_nowMs < instants.removed) return LegalDocumentState::shown;
    return LegalDocumentState::removed;
}

QList<const LegalRubric *> LegalDocumentsView::folderList() const
{
    QList<const LegalRubric *> folders = m_board.topRubrics();
    QSet<QString> topIds;
    for (const LegalRubric *top : folders)
        topIds.insert(top->id);
    for (const LegalRubric &rubric : m_board.rubrics) {
        // A rubric whose parent id is not one of the top rubrics is listed as a folder of its own,
        // after the top rubrics.
        if (rubric.parentId && !topIds.contains(*rubric.parentId)) folders.append(&rubric);
    }
    return folders;
}

QList<const LegalRubric *> LegalDocumentsView::shownFolders() const
{
    QList<const LegalRubric *> folders = folderList();
    if (m_search.active())
        folders.removeIf([&](const LegalRubric *folder) { return folderCount(*folder) == 0; });
    return folders;
}

QList<const LegalRubric *> LegalDocumentsView::shownSubFolders(const LegalRubric &folder) const
{
    QList<const LegalRubric *> children = m_index.childrenOf(folder.id);
    if (m_search.active())
        children.removeIf([&](const LegalRubric *child) { return docsOf(child->id).isEmpty(); });
    return children;
}

QList<const LegalDocument *> LegalDocumentsView::docsOf(const QString &rubricId) const
{
    // An unknown rubric id gives an empty list.
    return m_docs.value(rubricId);
}

int LegalDocumentsView::folderCount(const LegalRubric &rubric) const
{
    qsizetype count = docsOf(rubric.id).size();
    // One level only: the folder's own documents and those of its direct children.
    for (const LegalRubric *child : m_index.childrenOf(rubric.id))
        count += docsOf(child->id).size();
    return static_cast<int>(count);
}

bool LegalDocumentsView::isOpen(const QString &rubricId) const
{
    // A search opens every folder, so its matches are visible without expanding anything.
    return m_search.active() || m_expanded.contains(rubricId);
}

bool LegalDocumentsView::showsEmptyLine(const LegalRubric &folder, bool subFolder) const
{
    // A top folder shows the empty line only when it also has no sub-folder shown.
    return isOpen(folder.id) && docsOf(folder.id).isEmpty() &&
           (subFolder || shownSubFolders(folder).isEmpty());
}

int LegalDocumentsView::toRemoveCount(const LegalRubric &folder, bool subFolder) const
{
    QList<const LegalDocument *> documents = docsOf(folder.id);
    // A top folder also counts its direct children's documents; a sub-folder counts only its own.
    if (!subFolder) {
        for (const LegalRubric *child : m_index.childrenOf(folder.id))
            documents += docsOf(child->id);
    }
    return static_cast<int>(
        std::count_if(documents.cbegin(), documents.cend(), [&](const LegalDocument *document) {
            return stateOfDocument(*document) == LegalDocumentState::removed;
        }));
}

std::optional<QString> LegalDocumentsView::toRemoveText(const LegalRubric &folder,
                                                        bool subFolder) const
{
    if (!m_board.keepExpired) return std::nullopt;
    const int count = toRemoveCount(folder, subFolder);
    if (count == 0) return std::nullopt;
    return frenchInteger(count) + QStringLiteral(" à retirer");
}

LegalDocumentState LegalDocumentsView::stateOfDocument(const LegalDocument &document) const
{
    // A document of the board is known by its position; any other is compared as it is.
    const QList<LegalDocument> &documents = m_board.documents;
    const LegalDocument *first = documents.constData();
    // std::less and std::less_equal give a total order on pointers, so comparing with a document
    // from elsewhere is defined; the difference is the position, which lets stateAt use the cached
    // instants.
    const bool ofBoard = std::less_equal<const LegalDocument *>()(first, &document) &&
                         std::less<const LegalDocument *>()(&document, first + documents.size());
    if (!ofBoard) return document.stateAt(m_now);
    return stateAt(&document - first);
}

QString LegalDocumentsView::stateOf(const LegalDocument &document) const
{
    return displayCode(stateOfDocument(document), m_board.keepExpired);
}

std::optional<QString> LegalDocumentsView::noMatchText() const
{
    if (!m_search.active() || m_matches > 0) return std::nullopt;
    return QStringLiteral("Aucun document ne contient « ") + m_search.shown() +
           QStringLiteral(" ».");
}

std::optional<QString> LegalDocumentsView::purgeButtonLabel() const
{
    // Hidden during a search; otherwise the count covers every expired document of the board,
    // taken from board.expiredDocuments.
    if (m_search.active()) return std::nullopt;
    const qsizetype count = m_board.expiredDocuments(m_now).size();
    if (count == 0) return std::nullopt;
    return (m_board.keepExpired ? QStringLiteral("Supprimer les documents à retirer (")
                                : QStringLiteral("Supprimer les documents retirés (")) +
           frenchInteger(count) + u')';
}

bool LegalDocumentsView::allOpen() const
{
    // A board without rubrics is never all open, so the button then offers "Tout ouvrir".
    if (m_board.rubrics.isEmpty()) return false;
    return std::all_of(m_board.rubrics.cbegin(), m_board.rubrics.cend(),
                       [&](const LegalRubric &rubric) { return m_expanded.contains(rubric.id); });
}

QString LegalDocumentsView::openAllLabel() const
{
    return allOpen() ? QStringLiteral("Tout fermer") : QStringLiteral("Tout ouvrir");
}

QString legalDisplayState(const LegalDocument &document, const QDateTime &now, bool keepExpired)
{
    return displayCode(document.stateAt(now), keepExpired);
}

LegalStateChipStyle legalStateChip(const QString &code)
{
    if (code == kScheduled)
        return {QStringLiteral("Programmé"), QStringLiteral("#E3EAF0"), QStringLiteral("#3D4C58")};
    if (code == kRemoved)
        return {QStringLiteral("Retiré"), QStringLiteral("#F1E4E4"), QStringLiteral("#8A2D2D")};
    if (code == kToRemove)
        return {QStringLiteral("À retirer"), QStringLiteral("#FDEBD3"), QStringLiteral("#9A4A00")};
    // Any other code, "shown" included, takes the "Affiché" style.
    return {QStringLiteral("Affiché"), QStringLiteral("#DFF3E4"), QStringLiteral("#17663A")};
}

QString legalDocumentCountText(int count)
{
    return frenchInteger(count) + QStringLiteral(" document") + plural(count);
}

QString legalDocumentDates(const LegalDocument &document)
{
    const QString start = LegalDocument::frDay(document.publishedAt.date());
    if (!document.lastDay) return QStringLiteral("Affiché depuis le ") + start;
    return QStringLiteral("Affiché du ") + start + QStringLiteral(" au ") +
           LegalDocument::frDay(*document.lastDay);
}

QString legalDocumentSubtitle(const LegalDocument &document, const QString &sizeLabel)
{
    return legalDocumentDates(document) + QStringLiteral(" · ") + sizeLabel;
}

QString legalTitleFromFile(const QString &fileName)
{
    QString title = fileName;
    const qsizetype dot = title.lastIndexOf(u'.');
    // A dot in the first place is not an extension, so ".pdf" stays whole. Example:
    // "arrete_du_maire.pdf" gives "arrete du maire", and "__.pdf" trims to nothing and gives
    // "Document".
    if (dot > 0) title.truncate(dot);
    title = title.replace(u'_', u' ').trimmed();
    return title.isEmpty() ? QStringLiteral("Document") : title;
}

QString legalRemoveTitle()
{
    return QStringLiteral("Retirer ce document ?");
}

QString legalRemoveText(const LegalDocument &document)
{
    return QStringLiteral("« ") + document.title +
           QStringLiteral(" » disparaîtra de la borne au prochain envoi.");
}

QString legalPurgeTitle(bool keepExpired)
{
    return keepExpired ? QStringLiteral("Supprimer les documents à retirer ?")
                       : QStringLiteral("Supprimer les documents retirés ?");
}

QString legalPurgeText(int count, bool keepExpired)
{
    const bool one = count == 1;
    QString text = frenchInteger(count) + QStringLiteral(" document") + plural(count) +
                   QStringLiteral(" dont la date de fin est passée ");
    if (keepExpired) {
        // Verb endings follow the count: one document gives "disparaîtra … sera effacé", more give
        // "disparaîtront … seront effacés".
        text += QStringLiteral("disparaîtr") + (one ? QStringLiteral("a") : QStringLiteral("ont")) +
                QStringLiteral(" de la borne au prochain envoi et ");
    }
    return text + QStringLiteral("ser") + (one ? QStringLiteral("a") : QStringLiteral("ont")) +
           QStringLiteral(" effacé") + plural(count) + QStringLiteral(" de cette liste.");
}

QString legalNoRubricMessage()
{
    return QStringLiteral("Créez d'abord une rubrique.");
}

QString legalPostingBannerText()
{
    return QStringLiteral("PDF, ou photo d'un document · 8 Mo au plus (il doit pouvoir partir par "
                          "e-mail depuis la borne).");
}

const LegalRubric *legalPostingRubric(const LegalBoardConfig &board,
                                      const std::optional<QString> &rubricId)
{
    // A rubric that is not found falls back to the first in display order; a board with no rubric
    // gives nullptr.
    if (const LegalRubric *asked = board.rubricById(rubricId)) return asked;
    const QList<const LegalRubric *> order = board.ordered();
    return order.isEmpty() ? nullptr : order.first();
}

LegalDocument legalNewDocument(const LegalRubric &rubric, const QString &pickedName,
                               const QString &kioskFileName, qint64 sizeBytes, const QDateTime &now)
{
    QDateTime minute = now;
    // Seconds and milliseconds are dropped from the start; the last day counts from now, which
    // falls on the same date.
    minute.setTime(QTime(now.time().hour(), now.time().minute()));
    // The kind follows the player's file name, lowercased, while the title comes from the picked
    // name.
    return LegalDocument{
        .id = newUuid(),
        .rubricId = rubric.id,
        .title = legalTitleFromFile(pickedName),
        .publishedAt = minute,
        .lastDay = LegalDuration::lastDay(now, rubric.defaultDuration),
        .fileName = kioskFileName,
        .kind = kioskFileName.toLower().endsWith(QLatin1String(".pdf")) ? QStringLiteral("pdf")
                                                                        : QStringLiteral("image"),
        .sizeBytes = sizeBytes,
    };
}

void legalAddPosted(LegalBoardConfig &board, QSet<QString> &expanded, const LegalDocument &document,
                    const QString &localPath)
{
    auto entry = std::find_if(board.files.begin(), board.files.end(),
                              [&](const auto &file) { return file.first == document.fileName; });
    // One entry per player file name: a name already listed gets its local path replaced instead
    // of a second entry.
    if (entry != board.files.end())
        entry->second = localPath;
    else
        board.files.append({document.fileName, localPath});
    board.documents.append(document);
    expanded.insert(document.rubricId);
    const LegalRubric *rubric = board.rubricById(document.rubricId);
    // The rubric and its parent are opened so that the new document is visible in the tab.
    if (rubric && rubric->parentId) expanded.insert(*rubric->parentId);
}

bool legalReplaceDocument(LegalBoardConfig &board, const LegalDocument &document)
{
    for (LegalDocument &existing : board.documents) {
        // Only the first document with that id is replaced; when none is found the board stays as
        // it was and false is returned.
        if (existing.id == document.id) {
            existing = document;
            return true;
        }
    }
    return false;
}

void legalRemoveDocuments(LegalBoardConfig &board, const QSet<QString> &ids)
{
    // Only the documents go; their entries in board.files stay.
    board.documents.removeIf(
        [&](const LegalDocument &document) { return ids.contains(document.id); });
}

QSet<QString> legalExpiredIds(const LegalBoardConfig &board, const QDateTime &now)
{
    QSet<QString> ids;
    for (const LegalDocument *document : board.expiredDocuments(now))
        ids.insert(document->id);
    return ids;
}

QSet<QString> legalAllRubricIds(const LegalBoardConfig &board)
{
    // Every rubric id: with this set as the expanded set, allOpen holds for the board.
    QSet<QString> ids;
    for (const LegalRubric &rubric : board.rubrics)
        ids.insert(rubric.id);
    return ids;
}

} // namespace vp
