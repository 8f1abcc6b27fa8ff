#include "ui/kit/lazy_column.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vp {

namespace {

// Below this, the viewport is not laid out yet: the band is that tall.
constexpr int kLeastBand = 800;

} // namespace

LazyColumn::LazyColumn(QScrollArea *scroll, QMargins margins, int spacing)
    : QWidget(scroll), m_scroll(scroll), m_margins(margins), m_spacing(spacing)
{
    scroll->setWidget(this);
    scroll->viewport()->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
}

void LazyColumn::setRows(QList<int> heights, Make make)
{
    for (QPointer<QWidget> &widget : m_widgets) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    m_heights = std::move(heights);
    m_make = std::move(make);
    m_widgets.assign(m_heights.size(), nullptr);
    m_madeFirst = 0;
    m_madeLast = 0;
    m_tops.resize(m_heights.size());
    int top = m_margins.top();
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = top;
        top += m_heights[i] + m_spacing;
    }
    if (!m_heights.isEmpty()) top -= m_spacing;
    setMinimumHeight(top + m_margins.bottom());
    fill();
}

QWidget *LazyColumn::rowWidget(int index) const
{
    if (index < 0 || index >= rowCount()) return nullptr;
    return m_widgets[index];
}

bool LazyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) fill();
    return QWidget::eventFilter(watched, event);
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fill();
}

void LazyColumn::fill()
{
    if (m_heights.isEmpty()) return;
    const int page = std::max(m_scroll->viewport()->height(), kLeastBand);
    const int shownTop = -y();
    const int bandTop = shownTop - page;
    const int bandBottom = shownTop + 2 * page;
    // The first row that ends below the band's top, and the first that starts below its bottom.
    const int count = int(m_tops.size());
    int first = 0;
    for (int high = count; first < high;) {
        const int middle = (first + high) / 2;
        if (m_tops[middle] + m_heights[middle] < bandTop) {
            first = middle + 1;
        } else {
            high = middle;
        }
    }
    const int last =
        int(std::lower_bound(m_tops.begin(), m_tops.end(), bandBottom) - m_tops.begin());
    // Only the rows of the old band and of the new one are touched.
    for (int i = m_madeFirst; i < std::min(m_madeLast, count); ++i) {
        QPointer<QWidget> &widget = m_widgets[i];
        if ((i < first || i >= last) && widget) {
            widget->hide();
            widget->deleteLater();
            widget = nullptr;
        }
    }
    const int rowWidth = width() - m_margins.left() - m_margins.right();
    for (int i = first; i < last; ++i) {
        QPointer<QWidget> &widget = m_widgets[i];
        if (!widget) widget = m_make(i, this);
        if (!widget) continue;
        widget->setGeometry(m_margins.left(), m_tops[i], rowWidth, m_heights[i]);
        widget->show();
    }
    m_madeFirst = first;
    m_madeLast = last;
}

} // namespace vp
