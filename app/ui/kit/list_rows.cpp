/*
 * Wires a lazy column to fixed list rows. show gives the column a model that knows only the count,
 * together with these row widgets. The row widgets make a ListRow for each visible place and
 * measure one sample row, once, for the height every row shares.
 */
#include "ui/kit/list_rows.h"

#include "ui/kit/lazy_column.h"
#include "ui/kit/list_row.h"
#include "ui/kit/placed_rows.h"

#include <memory>
#include <utility>

namespace vp {

void ListRows::show(LazyColumn *column, Rows rows, LinesOf linesOf, Choose choose, QWidget *body)
{
    auto *model = new PlacedRows(rows.count, column);
    column->setModel(model, std::make_unique<ListRows>(std::move(rows), std::move(linesOf),
                                                       std::move(choose), body));
}

ListRows::ListRows(Rows rows, LinesOf linesOf, Choose choose, QWidget *body)
    : m_rows(std::move(rows)), m_linesOf(std::move(linesOf)), m_choose(std::move(choose)),
      m_body(body)
{}

int ListRows::sizeHint(int, int)
{
    if (m_rowHeight < 0) {
        // A throw-away row under `body`, polished so that body's styling sizes it as real rows
        // will be; it lives only for this call.
        ListRow sample(m_rows.icon, m_rows.sample.title, m_rows.sample.subtitle, m_body);
        sample.ensurePolished();
        m_rowHeight = sample.sizeHint().height();
    }
    return m_rowHeight;
}

QWidget *ListRows::make(int row, QWidget *parent)
{
    const Lines lines = m_linesOf(row);
    auto *widget = new ListRow(m_rows.icon, lines.title, lines.subtitle, parent);
    widget->setObjectName(m_rows.namePrefix + QString::number(row));
    // The row is the connection's context, so the connection ends with the row; this object must
    // outlive every row it makes.
    QObject::connect(widget, &ListRow::clicked, widget, [this, row] { m_choose(row); });
    return widget;
}

} // namespace vp
