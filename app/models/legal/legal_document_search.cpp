/*
 * Folds the typed text once with LegalPicto::plain and matches a title when its fold, taken from
 * the LegalTitleFolds cache when one is given, contains that text.
 */
#include "models/legal/legal_document_search.h"

#include "models/legal/legal_picto.h"
#include "models/legal/legal_title_folds.h"

namespace vp {

// m_shown is declared first, so m_query folds the trimmed text.
LegalDocumentSearch::LegalDocumentSearch(const QString &typed)
    : m_shown(typed.trimmed()), m_query(LegalPicto::plain(m_shown))
{}

bool LegalDocumentSearch::matches(const LegalDocument &document, LegalTitleFolds *folds) const
{
    if (!active()) return true;
    return matchesFolded(folds ? folds->of(document.title) : LegalPicto::plain(document.title));
}

bool LegalDocumentSearch::matchesFolded(const QString &foldedTitle) const
{
    return !active() || foldedTitle.contains(m_query);
}

} // namespace vp
