#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace vp {

// The content of a vertical scroll area that lists rows of known heights, where only the rows in
// view and a screenful on each side exist as widgets: a list of thousands of rows costs what a few
// screenfuls do, to show and to scroll. Rows leaving that band are deleted, and made again by
// `make` when they come back.
class LazyColumn : public QWidget
{
  public:
    using Make = std::function<QWidget *(int index, QWidget *parent)>;

    // Becomes the widget of `scroll`.
    LazyColumn(QScrollArea *scroll, QMargins margins, int spacing);

    // Replaces every row: `heights` in pixels, top to bottom.
    void setRows(QList<int> heights, Make make);
    int rowCount() const { return int(m_heights.size()); }
    // The row's widget, or nullptr while it is out of the band.
    QWidget *rowWidget(int index) const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void fill();

    QScrollArea *m_scroll;
    QMargins m_margins;
    int m_spacing;
    QList<int> m_heights;
    std::vector<int> m_tops;
    Make m_make;
    std::vector<QPointer<QWidget>> m_widgets;
    // The band of rows made: [first, last).
    int m_madeFirst = 0;
    int m_madeLast = 0;
};

} // namespace vp
