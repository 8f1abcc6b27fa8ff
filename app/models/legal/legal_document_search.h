#pragma once

#include "models/legal/legal_document.h"

#include <QString>

namespace vp {

class LegalTitleFolds;

// The search of the documents tab: titles only, without case or French accents.
class LegalDocumentSearch
{
  public:
    explicit LegalDocumentSearch(const QString &typed = {});

    // A text of spaces only is no search.
    bool active() const { return !m_query.isEmpty(); }
    // Every document matches while no search is active. The title's fold is taken from `folds`
    // when given.
    bool matches(const LegalDocument &document, LegalTitleFolds *folds = nullptr) const;
    // Whether a title folded as LegalPicto::plain does matches.
    bool matchesFolded(const QString &foldedTitle) const;
    // The text as typed, trimmed: what the no-match line quotes.
    const QString &shown() const { return m_shown; }
    // The text as compared with the titles.
    const QString &folded() const { return m_query; }

  private:
    QString m_shown;
    QString m_query;
};

} // namespace vp
