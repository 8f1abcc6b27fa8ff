/*
 * Makes the same rows as ListRows, but as a model owned by `body`. The sample height is measured
 * on the first ask and cached. Each row it makes reports taps through `choose` with its place.
 */
#include "ui/kit/list_rows_model.h"

#include "ui/kit/list_row.h"

#include <utility>

namespace vp {

ListRowsModel::ListRowsModel(Rows rows, LinesOf linesOf, Choose choose, QWidget *body)
    : LazyColumnModel(body), m_rows(std::move(rows)), m_linesOf(std::move(linesOf)),
      m_choose(std::move(choose)), m_body(body)
{}

int ListRowsModel::sizeHint(int, int)
{
    if (m_rowHeight < 0) {
        // Built under `body` and polished, so the cached height matches the styled rows; later
        // width changes do not measure again.
        ListRow sample(m_rows.icon, m_rows.sample.title, m_rows.sample.subtitle, m_body);
        sample.ensurePolished();
        m_rowHeight = sample.sizeHint().height();
    }
    return m_rowHeight;
}

QWidget *ListRowsModel::make(int row, QWidget *parent)
{
    const Lines lines = m_linesOf(row);
    auto *widget = new ListRow(m_rows.icon, lines.title, lines.subtitle, parent);
    widget->setObjectName(m_rows.namePrefix + QString::number(row));
    // The model is the context, not the row, so the slot stops being called once the row or the
    // model is destroyed.
    connect(widget, &ListRow::clicked, this, [this, row] { m_choose(row); });
    return widget;
}

} // namespace vp
