/*
 * Gathers pages of designs and a continuation, and slices them into grid rows with integer
 * arithmetic.
 */
#include "models/accounts/canva_design_list.h"

#include <algorithm>

namespace vp {

QString CanvaDesignList::continuationFor(bool more) const
{
    return more ? m_continuation : QString();
}

bool CanvaDesignList::clear()
{
    // Nothing held means no new generation, so repeated clears leave existing row keys valid.
    if (m_designs.isEmpty() && m_continuation.isEmpty()) return false;
    m_designs.clear();
    m_continuation.clear();
    ++m_generation;
    return true;
}

void CanvaDesignList::take(const QList<CanvaDesign> &designs, const QString &continuation,
                           bool more)
{
    // A new listing clears first, which starts a new generation when something was held.
    if (!more) clear();
    m_designs.append(designs);
    m_continuation = continuation;
}

qsizetype CanvaDesignList::rowCount(int columns) const
{
    // Ceiling division with columns at least 1: 7 designs in 3 columns give (7+2)/3 = 3 rows.
    return (m_designs.size() + columns - 1) / columns;
}

qsizetype CanvaDesignList::rowStart(qsizetype row, int columns) const
{
    return row * columns;
}

qsizetype CanvaDesignList::rowLength(qsizetype row, int columns) const
{
    // With 7 designs in 3 columns, row 2 starts at 6 and holds 1; a row past the end would be
    // negative and is clamped to 0.
    return std::clamp<qsizetype>(m_designs.size() - rowStart(row, columns), 0, columns);
}

QString CanvaDesignList::rowKey(qsizetype row, int columns) const
{
    // Generation 2, row 1 of 3 columns with 7 designs gives "2:3:3:3".
    return QStringLiteral("%1:%2:%3:%4")
        .arg(m_generation)
        .arg(rowStart(row, columns))
        .arg(rowLength(row, columns))
        .arg(columns);
}

} // namespace vp
