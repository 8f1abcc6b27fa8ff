#pragma once

#include "models/legal/legal_document.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

// What whoever searches the same documents again and again (the documents page, at each
// keystroke) keeps from one view to the next: each title folded once, when each document is
// shown and removed, and what the last search found, within which a longer search looks.
class LegalTitleFolds
{
  public:
    const QString &of(const QString &title);
    // The board's documents changed: what was kept of them by position no longer stands.
    void forgetDocuments();
    // Folds the titles of `documents` and turns their times into instants ahead, as the first
    // views of them would: on a worker thread, while a board of thousands of documents is read,
    // so that neither the first drawing of the documents nor the first search waits for it.
    void prepare(const QList<LegalDocument> &documents);

  private:
    friend class LegalDocumentsView;

    // The folded titles and the instants by position, made when they are not of `documents`.
    void foldTitles(const QList<LegalDocument> &documents);
    void takeInstants(const QList<LegalDocument> &documents);

    // A document's publication and the start of the day after its last, in milliseconds since
    // the epoch: comparing them with the time is what its state takes.
    struct Instants
    {
        qint64 published = 0;
        qint64 removed = 0;
        // Dates the instants cannot tell: the document's own comparison decides.
        bool exact = false;
    };

    // A local day: the instant it starts, and the offset from UTC that holds all through it;
    // none on a day the offset changes.
    struct Day
    {
        std::optional<qint64> start;
        std::optional<qint64> offsetMs;
    };

    Instants instantsOf(const LegalDocument &document);
    const Day &day(QDate date);

    QHash<QString, QString> m_folded;
    // By position in the board's documents: their instants, and their titles folded (made at
    // the first search).
    QList<Instants> m_instants;
    QList<QString> m_titles;
    // Turning a local time into an instant asks the system's time zone, which is slow: each day
    // of the documents is asked once, for the time zone it was asked in.
    QHash<qint64, Day> m_days;
    QByteArray m_daysZone;
    // The last active search, folded, and the positions of the documents it found.
    QString m_matchedQuery;
    std::optional<QList<qsizetype>> m_matched;
};

} // namespace vp
