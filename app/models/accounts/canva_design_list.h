#pragma once

#include "models/accounts/canva_design.h"

#include <QList>
#include <QString>

namespace vp {

// The designs of the linked Canva account listed so far, page after page, with what asks the
// service for the next page, and how they fall into the rows of a grid.
//
// Each emptying starts a new generation: the row keys name it, so that the rows of one listing
// are never taken for those of the next.
class CanvaDesignList
{
  public:
    const QList<CanvaDesign> &designs() const { return m_designs; }
    bool isEmpty() const { return m_designs.isEmpty(); }
    // What the service gave to ask for the page after the last one; empty when none follows.
    const QString &continuation() const { return m_continuation; }
    bool hasMore() const { return !m_continuation.isEmpty(); }
    int generation() const { return m_generation; }

    // The continuation to send: the one held for the next page (`more`), none for a new listing.
    QString continuationFor(bool more) const;
    // Forgets the designs and the continuation; false (and no new generation) when nothing was
    // held.
    bool clear();
    // A page that came: after the designs held for the next page (`more`), in their place for a
    // new listing. Its continuation replaces the one held.
    void take(const QList<CanvaDesign> &designs, const QString &continuation, bool more);

    // The rows of `columns` cards (1 or more) that the designs fill, the last one maybe short.
    qsizetype rowCount(int columns) const;
    // The index of the first design of `row`, and the number of designs it shows.
    qsizetype rowStart(qsizetype row, int columns) const;
    qsizetype rowLength(qsizetype row, int columns) const;
    // The key of `row`, "generation:first:count:columns": a row keeps its key, and so its cards,
    // while a page is added after it.
    QString rowKey(qsizetype row, int columns) const;

  private:
    QList<CanvaDesign> m_designs;
    QString m_continuation;
    int m_generation = 0;
};

} // namespace vp
