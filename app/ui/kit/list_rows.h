#pragma once

#include "ui/kit/lazy_row_widgets.h"

#include <QString>

#include <functional>

class QWidget;

namespace vp {

class LazyColumn;

// The rows of a lazy column that lists entries as the kit's list rows (`ListRow`), one per entry
// and every one as tall: an icon, a title and a subtitle, in the look of the sheet or dialog that
// holds them. Only the rows in view exist, so that a list of thousands of entries opens as fast as
// one of ten. Each row is named after a prefix and its place (`prefix`0, 1…); a tap calls
// `choose` with the place.
class ListRows : public LazyRowWidgets
{
  public:
    struct Lines
    {
        QString title;
        QString subtitle;
    };
    // What the row at a place shows.
    using LinesOf = std::function<Lines(int row)>;
    using Choose = std::function<void(int row)>;

    struct Rows
    {
        int count = 0;
        QString icon;
        // Lines as tall as any row's: every row is given the height of a row showing them.
        Lines sample;
        QString namePrefix;
    };

    // Lists in `column` the fixed rows of a sheet or dialog, which take the look of `body`'s
    // children; the rows are keyed by their place.
    static void show(LazyColumn *column, Rows rows, LinesOf linesOf, Choose choose, QWidget *body);

    ListRows(Rows rows, LinesOf linesOf, Choose choose, QWidget *body);

    int sizeHint(int kind, int width) override;
    QWidget *make(int row, QWidget *parent) override;

  private:
    const Rows m_rows;
    const LinesOf m_linesOf;
    const Choose m_choose;
    QWidget *const m_body;
    int m_rowHeight = -1;
};

} // namespace vp
