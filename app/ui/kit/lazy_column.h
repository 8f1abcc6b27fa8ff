#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace vp {

// The content of a vertical scroll area that lists rows of known heights, where only the rows in
// view and a screenful on each side exist as widgets: a list of thousands of rows costs what a few
// screenfuls do, to show and to scroll. Rows leaving that band are deleted, and made again by
// `make` when they come back; the row holding the focus is kept until it loses it. The rows in
// view are made at once, those around them a turn of the event loop later, so that the frame
// showing the list does not wait for rows it does not show. The keyboard walks the rows as the
// mouse does: Tab reaches each row that is (or holds) a Tab stop, Up and Down move from a row to
// the next one, made if it was not, and the row that takes the focus is scrolled into view.
class LazyColumn : public QWidget
{
  public:
    using Make = std::function<QWidget *(int index, QWidget *parent)>;
    // The heights of the rows, top to bottom, for rows `width` pixels wide.
    using Heights = std::function<QList<int>(int width)>;
    // Readies the kept widget of a row for the row now at `index`; false when it cannot show that
    // row, which is then made anew.
    using Update = std::function<bool(int index, QWidget *widget)>;

    // Becomes the widget of `scroll`.
    LazyColumn(QScrollArea *scroll, QMargins margins, int spacing);
    // A column inside `parent`, which is in the content of `scroll`, under other widgets: it is as
    // tall as its rows and makes those of its part in view.
    LazyColumn(QScrollArea *scroll, QWidget *parent, int spacing);
    ~LazyColumn() override;

    // Replaces every row: `heights` in pixels, top to bottom.
    void setRows(QList<int> heights, Make make);
    // Replaces every row, whose heights follow the width of the column: they are asked again
    // when it changes.
    void setRowsByWidth(Heights heights, Make make);
    // Replaces every row as setRowsByWidth does, each known by its key: the widget made for a key
    // that is still there, wherever it now stands, is kept and handed to `update` instead of being
    // made again, so that a row moved or changed keeps its state and focus. Only the rows made
    // are touched: a change costs the same whatever the length of the list.
    void setKeyedRows(QStringList keys, Heights heights, Make make, Update update);
    // The heights of the same rows changed (a list that first gave estimates for rows out of view
    // now knows them): they are asked again and the rows placed again, none made anew.
    void heightsChanged();
    int rowCount() const { return int(m_heights.size()); }
    // The row's widget, or nullptr while it is out of the band.
    QWidget *rowWidget(int index) const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    int rowWidth() const;
    // Asks the heights again when the width changed since they were asked, or when they were
    // asked while the column was hidden, its width not yet known.
    void refreshHeights();
    void placeRows();
    // Makes the rows in view at once; those of the band around them are made too when
    // `wholeBand`, else a turn of the event loop later, after the frame.
    void fill(bool wholeBand = false);
    // Puts the Tab stops of the rows made back in the order of the rows, after the last stop
    // before the column: a row made as the list scrolls otherwise joins the end of the window's
    // Tab order.
    void orderTabStops();
    // Scrolls a row that takes the focus into view.
    void followFocus();
    // The row that is or holds `widget`, or -1.
    int rowOf(const QWidget *widget) const;
    // Scrolls the least that shows the whole of row `index`, made if it was not.
    void scrollToRow(int index);

    // The scroll area's viewport, kept from the start: the scroll area is no longer one while it
    // is being deleted, when its viewport's last events still pass through here.
    QWidget *m_viewport;
    QMargins m_margins;
    int m_spacing;
    Heights m_heightsFor;
    // The width `m_heights` were asked for; -1 when asked while hidden.
    int m_heightsWidth = -1;
    QList<int> m_heights;
    // The rows' keys when they have some, else empty.
    QStringList m_keys;
    std::vector<int> m_tops;
    Make m_make;
    std::vector<QPointer<QWidget>> m_widgets;
    // The band of rows made: [first, last).
    int m_madeFirst = 0;
    int m_madeLast = 0;
    // Kept rows moved: their Tab stops are out of order.
    bool m_tabOrderStale = false;
    // Rows of the band were left to be made after the frame.
    bool m_bandQueued = false;
    // Cut before the rows go: their deletion moves the focus.
    QMetaObject::Connection m_focusWatch;
};

} // namespace vp
