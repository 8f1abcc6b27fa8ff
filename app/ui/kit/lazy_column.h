#pragma once

#include "ui/kit/lazy_column_model.h"
#include "ui/kit/lazy_row_widgets.h"
#include "ui/kit/vertical_scroll.h"

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QScrollArea;

namespace vp {

// The content of a vertical scroll area that lists the rows of a model (`LazyColumnModel`), where
// only the rows in view and a screenful on each side exist as widgets, made by the screen's
// `LazyRowWidgets`: a list of thousands of rows costs what a few screenfuls do, to show and to
// scroll. Rows leaving that band are deleted, and made again when they come back; the row holding
// the focus is kept until it loses it. A change of the list (a reset, or inserted, removed, moved
// or changed rows) keeps the widgets of the keys still there, the focus in the row of its key (or,
// that row gone, in its neighbour's) and the rows in view where they were, and never hands the
// focus on as a Tab would, so that nothing scrolls after it. The rows in view are made at once,
// those around them a turn of the event loop later, so that the frame showing the list does not
// wait for rows it does not show. The column sizes the rows as the model says: by their kind's size
// hint, or measured one by one, near the view first, the heights measured kept by key and face. The
// keyboard walks the rows as the mouse does: Tab reaches each row that is (or holds) a Tab stop, Up
// and Down move from a row to the next one, made if it was not, and the row the keyboard moves the
// focus to is scrolled into view, whole (its scroll area shows the focus: showFocusIn()).
class LazyColumn : public QWidget, public ShowsItsFocus
{
  public:
    // Becomes the widget of `scroll`.
    LazyColumn(QScrollArea *scroll, QMargins margins, int spacing);
    // A column inside `parent`, which is in the content of `scroll`, under other widgets: it is as
    // tall as its rows and makes those of its part in view.
    LazyColumn(QScrollArea *scroll, QWidget *parent, int spacing);

    // Lists the rows of `model`, which stays its owner's, drawn by `widgets`, which the column
    // keeps; the column follows the model's signals. Rows of a model set again are asked again, as
    // on its reset.
    void setModel(LazyColumnModel *model, std::unique_ptr<LazyRowWidgets> widgets);
    int rowCount() const { return int(m_heights.size()); }
    // The height the row is given now: measured, or its kind's hint.
    int rowHeight(int index) const { return m_heights.at(index); }
    // The row's widget, or nullptr while it is out of the band.
    QWidget *rowWidget(int index) const;
    // Scrolls the least that shows the whole of the row that is or holds `widget`, with
    // kFocusRoom around it; false when `widget` is in no row.
    bool scrollToShow(const QWidget *widget) override;
    // Gives the focus to the first Tab stop of row `index`, made if it was not, scrolling the
    // least that shows it; false when the row has none.
    bool focusRow(int index, Qt::FocusReason reason);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    struct Measured
    {
        std::size_t face = 0;
        int height = 0;
    };

    // What the keyboard and the eye were on before a change of the list.
    struct View
    {
        // The row holding the focus, or -1.
        int focusRow = -1;
        QString focusKey;
        // The row at the top of the view and how far its top stands below the view's, or -1.
        int anchorRow = -1;
        QString anchorKey;
        int anchorOffset = 0;
        // The view was scrolled down from the top of the list.
        bool scrolled = false;
    };

    // The model's rows all changed: the widgets of the keys still there are kept, the others go.
    void modelReset();
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void rowsMoved(int first, int count, int to);
    void rowsChanged(int first, int count);
    View noteView() const;
    // After a change of the list: sizes, places and fills the rows, puts the row that was at the
    // top of the view back where it stood and gives the focus back to its row.
    void settle(const View &before);
    // Deletes a row's widget; the focus in it is first put on the column, not handed on as a Tab
    // would, and given back by settle().
    void releaseRow(QWidget *widget);
    int rowWidth() const;
    // How far the top of the viewport is below this column's top, and the height of a screenful.
    std::pair<int, int> shownPart() const;
    // Gives every row its height at the column's width; rows of measured kinds left out for the
    // time are measured at the next turn of the event loop.
    void sizeRows();
    // Sizes the rows again when the width changed since they were sized, or when they were sized
    // while the column was hidden, its width not yet known.
    void refreshHeights();
    void placeRows();
    // Makes the rows in view at once; those of the band around them are made too when
    // `wholeBand`, else a turn of the event loop later, after the frame.
    void fill(bool wholeBand = false);
    // Puts the Tab stops of the rows made back in the order of the rows, after the last stop
    // before the column: a row made as the list scrolls otherwise joins the end of the window's
    // Tab order.
    void orderTabStops();
    // The row that is or holds `widget`, or -1.
    int rowOf(const QWidget *widget) const;
    // Scrolls the least that shows the whole of row `index` with kFocusRoom around it, made if
    // it was not.
    void scrollToRow(int index);

    // The scroll area's viewport, kept from the start: the scroll area is no longer one while it
    // is being deleted, when its viewport's last events still pass through here.
    QWidget *m_viewport;
    QMargins m_margins;
    int m_spacing;
    QPointer<LazyColumnModel> m_model;
    std::unique_ptr<LazyRowWidgets> m_rowWidgets;
    // The focus was put on the column while the widget of its row went.
    bool m_focusParked = false;
    // The view is being moved to where a change of the list left its rows: nothing is made on
    // the way.
    bool m_fillHeld = false;
    // The number of rows at the model's last reset.
    int m_count = 0;
    // The width the rows were sized for; -1 when sized while hidden.
    int m_heightsWidth = -1;
    QList<int> m_heights;
    // The rows of measured kinds measured since the last reset, at `m_measuredWidth`; -1 for one
    // not measured yet.
    std::vector<int> m_measuredAt;
    // The faces of the rows asked since the last reset, whatever the width.
    std::vector<std::optional<std::size_t>> m_faces;
    int m_measuredWidth = -1;
    // By width and key: the heights measured and the face they were measured for.
    QHash<std::pair<int, QString>, Measured> m_measuredByKey;
    // Rows were given their hint rather than measured: they are measured at the next turn.
    bool m_measureQueued = false;
    QStringList m_keys;
    std::vector<int> m_tops;
    std::vector<QPointer<QWidget>> m_widgets;
    // The band of rows made: [first, last).
    int m_madeFirst = 0;
    int m_madeLast = 0;
    // Kept rows moved: their Tab stops are out of order.
    bool m_tabOrderStale = false;
    // Rows of the band were left to be made after the frame.
    bool m_bandQueued = false;
};

} // namespace vp
