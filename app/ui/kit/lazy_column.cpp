#include "ui/kit/lazy_column.h"

#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/vertical_scroll.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vp {

namespace {

// Below this, the viewport is not laid out yet: the band is that tall.
constexpr int kLeastBand = 800;
// Sizing the rows measures rows out of the band while this time lasts, and at least this many
// rows each time, however long it takes, so that the measuring ends.
constexpr qint64 kMeasuringNs = 8'000'000;
constexpr int kLeastMeasured = 20;
// The heights kept by key: a cache that grows past this many is started again rather than kept
// for rows long gone.
constexpr qsizetype kMostKept = 200'000;

} // namespace

LazyColumn::LazyColumn(QScrollArea *scroll, QMargins margins, int spacing)
    : QWidget(scroll), m_viewport(scroll->viewport()), m_margins(margins), m_spacing(spacing)
{
    scroll->setWidget(this);
    scroll->viewport()->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
    // A row reached by Tab from outside the list, or by Shift+Tab from below it, may stand a
    // screenful away from the view.
    showFocusIn(scroll);
}

LazyColumn::LazyColumn(QScrollArea *scroll, QWidget *parent, int spacing)
    : QWidget(parent), m_viewport(scroll->viewport()), m_spacing(spacing)
{
    scroll->viewport()->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
    showFocusIn(scroll);
}

void LazyColumn::setModel(LazyColumnModel *model)
{
    if (m_model != model) {
        if (m_model) disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (model) {
            connect(model, &LazyColumnModel::reset, this, &LazyColumn::modelReset);
            connect(model, &LazyColumnModel::changed, this, &LazyColumn::rowsChanged);
            // Heights kept for another model's keys mean nothing for this one.
            m_measuredByKey.clear();
        }
    }
    modelReset();
}

void LazyColumn::modelReset()
{
    // Only the band holds widgets.
    QHash<QString, QWidget *> made;
    const bool keyed = m_keys.size() == qsizetype(m_widgets.size());
    for (int i = m_madeFirst; i < std::min(m_madeLast, int(m_widgets.size())); ++i) {
        QWidget *widget = m_widgets[i];
        if (!widget) continue;
        if (keyed && !made.contains(m_keys.at(i))) {
            made.insert(m_keys.at(i), widget);
        } else {
            releaseWidget(widget);
        }
    }
    const int count = m_model ? m_model->count() : 0;
    m_count = count;
    m_keys.clear();
    if (count > 0 && !m_model->key(0).isEmpty()) {
        m_keys.reserve(count);
        for (int i = 0; i < count; ++i)
            m_keys.append(m_model->key(i));
    }
    m_measuredAt.clear();
    m_faces.clear();
    sizeRows();
    m_widgets.assign(count, nullptr);
    // The kept rows may now stand anywhere: the band to look at spans them all, and fill()
    // releases those outside the view's.
    m_madeFirst = count;
    m_madeLast = 0;
    for (int i = 0; i < m_keys.size() && !made.isEmpty(); ++i) {
        QWidget *widget = made.take(m_keys.at(i));
        if (!widget) continue;
        if (!m_model->update(i, widget)) {
            releaseWidget(widget);
            continue;
        }
        m_widgets[i] = widget;
        m_madeFirst = std::min(m_madeFirst, i);
        m_madeLast = i + 1;
        m_tabOrderStale = true;
    }
    for (QWidget *gone : std::as_const(made))
        releaseWidget(gone);
    if (m_madeFirst >= m_madeLast) m_madeFirst = m_madeLast = 0;
    placeRows();
    fill();
}

void LazyColumn::rowsChanged(int first, int count)
{
    if (!m_model) return;
    const int last = std::min(first + count, rowCount());
    for (int i = std::max(first, 0); i < last; ++i) {
        if (i < int(m_measuredAt.size())) m_measuredAt[i] = -1;
        if (i < int(m_faces.size())) m_faces[i].reset();
        if (!m_keys.isEmpty()) m_measuredByKey.remove({m_measuredWidth, m_keys.at(i)});
        QPointer<QWidget> &widget = m_widgets[i];
        if (widget && !m_model->update(i, widget)) {
            releaseWidget(widget);
            widget = nullptr;
        }
    }
    sizeRows();
    placeRows();
    fill();
}

int LazyColumn::rowWidth() const
{
    return width() - m_margins.left() - m_margins.right();
}

void LazyColumn::placeRows()
{
    m_tops.resize(m_heights.size());
    int top = m_margins.top();
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = top;
        top += m_heights[i] + m_spacing;
    }
    if (!m_heights.isEmpty()) top -= m_spacing;
    setMinimumHeight(top + m_margins.bottom());
}

QWidget *LazyColumn::rowWidget(int index) const
{
    if (index < 0 || index >= rowCount()) return nullptr;
    return m_widgets[index];
}

bool LazyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize) fill();
    return QWidget::eventFilter(watched, event);
}

void LazyColumn::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fill();
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshHeights();
    fill();
}

void LazyColumn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshHeights();
    fill();
}

void LazyColumn::refreshHeights()
{
    if (!m_model || !isVisible() || rowWidth() == m_heightsWidth) return;
    sizeRows();
    placeRows();
}

std::pair<int, int> LazyColumn::shownPart() const
{
    // A viewport taller than its window is a passing state, such as a dialog shown at the full
    // height of its content before it is placed: no more is made than the window can show.
    const int shown = std::min(m_viewport->height(), window()->height());
    int shownTop = 0;
    for (const QWidget *w = this; w && w != m_viewport; w = w->parentWidget())
        shownTop -= w->y();
    return {shownTop, shown};
}

void LazyColumn::sizeRows()
{
    // A model that changed tells it: until then, its rows are not asked.
    const int count = m_model ? m_model->count() : 0;
    if (count != m_count) return;
    const int width = rowWidth();
    const bool shown = isVisible();
    m_heightsWidth = shown ? width : -1;
    if (m_measuredWidth != width || int(m_measuredAt.size()) != count) {
        m_measuredAt.assign(count, -1);
        m_measuredWidth = width;
    }
    if (int(m_faces.size()) != count) m_faces.assign(count, std::nullopt);
    m_heights.resize(count);
    if (count == 0) return;
    if (m_measuredByKey.size() > kMostKept) m_measuredByKey.clear();
    std::vector<int> hints;
    const auto hint = [&](int kind) {
        if (kind >= int(hints.size())) hints.resize(kind + 1, -1);
        int &height = hints[kind];
        if (height < 0) height = m_model->sizeHint(kind, width);
        return height;
    };
    // The rows from a screenful above the view to two below it are measured, as are others while
    // the time allowed lasts; the rest are given their hint and measured at the next turns of the
    // event loop. Thousands of rows whose heights follow their texts then wait for none out of
    // view.
    const auto [shownTop, shownHeight] = shownPart();
    const int page = std::max(shownHeight, kLeastBand);
    QElapsedTimer measuring;
    measuring.start();
    int measured = 0;
    bool guessed = false;
    int top = m_margins.top();
    for (int i = 0; i < count; ++i) {
        const int kind = m_model->kind(i);
        int height = 0;
        if (!shown || !m_model->measured(kind)) {
            height = hint(kind);
        } else if (m_measuredAt[i] >= 0) {
            height = m_measuredAt[i];
        } else {
            // A row left unmeasured is looked at again at the next turns: its face is asked once.
            std::optional<std::size_t> &known = m_faces[i];
            if (!known) known = m_keys.isEmpty() ? 0 : m_model->face(i);
            const std::size_t face = *known;
            const auto kept =
                face ? m_measuredByKey.constFind({width, m_keys.at(i)}) : m_measuredByKey.cend();
            if (kept != m_measuredByKey.cend() && kept->face == face) {
                height = kept->height;
                m_measuredAt[i] = height;
            } else if (measured >= kLeastMeasured && measuring.nsecsElapsed() > kMeasuringNs &&
                       (top + hint(kind) <= shownTop - page || top >= shownTop + 2 * page)) {
                guessed = true;
                height = hint(kind);
            } else {
                height = m_model->measure(i, width);
                ++measured;
                if (face) m_measuredByKey.insert({width, m_keys.at(i)}, {face, height});
                m_measuredAt[i] = height;
            }
        }
        m_heights[i] = height;
        top += height + m_spacing;
    }
    if (guessed && !m_measureQueued) {
        m_measureQueued = true;
        // On a timer rather than a posted call, so that the timers already due, and the frame,
        // pass first: the next part of the measuring does not lengthen this turn's pause.
        QTimer::singleShot(1, Qt::PreciseTimer, this, [this] {
            m_measureQueued = false;
            // Hidden, the rows are sized again, and measured on, when the column shows.
            if (!isVisible()) {
                m_heightsWidth = -1;
                return;
            }
            sizeRows();
            placeRows();
            fill();
        });
    }
}

void LazyColumn::fill(bool wholeBand)
{
    if (m_heights.isEmpty() || !m_model || m_model->count() != m_count) return;
    const auto [shownTop, shown] = shownPart();
    const int page = std::max(shown, kLeastBand);
    // Before the viewport is laid out, its height says nothing: all of the band is made.
    wholeBand = wholeBand || shown <= 0;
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
    // Only the rows of the old band and of the new one are touched. The row holding the focus
    // stays, wherever it goes: what is being typed in it is not lost to a turn of the wheel.
    const int width = rowWidth();
    const QWidget *focus = QApplication::focusWidget();
    int keptFirst = first;
    int keptLast = last;
    for (int i = m_madeFirst; i < std::min(m_madeLast, count); ++i) {
        QPointer<QWidget> &widget = m_widgets[i];
        if ((i >= first && i < last) || !widget) continue;
        if (widget->isAncestorOf(focus)) {
            widget->setGeometry(m_margins.left(), m_tops[i], width, m_heights[i]);
            keptFirst = std::min(keptFirst, i);
            keptLast = std::max(keptLast, i + 1);
            continue;
        }
        releaseWidget(widget);
        widget = nullptr;
    }
    bool madeAny = false;
    bool leftOut = false;
    for (int i = first; i < last; ++i) {
        QPointer<QWidget> &widget = m_widgets[i];
        if (!widget) {
            if (!wholeBand &&
                (m_tops[i] >= shownTop + shown || m_tops[i] + m_heights[i] <= shownTop)) {
                leftOut = true;
                continue;
            }
            widget = m_model->make(i, this);
            madeAny = madeAny || widget;
        }
        if (!widget) continue;
        widget->setGeometry(m_margins.left(), m_tops[i], width, m_heights[i]);
        widget->show();
    }
    m_madeFirst = keptFirst;
    m_madeLast = keptLast;
    if (madeAny || m_tabOrderStale) orderTabStops();
    if (leftOut && !m_bandQueued) {
        m_bandQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bandQueued = false;
                fill(true);
            },
            Qt::QueuedConnection);
    }
}

namespace {

// A widget Tab stops at; one whose focus goes to another is not one of its own (a spin box's
// field).
bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

QWidget *nextTabStop(QWidget *widget)
{
    for (QWidget *next = widget->nextInFocusChain(); next && next != widget;
         next = next->nextInFocusChain()) {
        if (isTabStop(next)) return next;
    }
    return nullptr;
}

} // namespace

void LazyColumn::orderTabStops()
{
    m_tabOrderStale = false;
    // The rows follow the last stop before them: walking back from the column, the scroll area
    // or a stop inside it, or else the first stop before the scroll area. A stop met before the
    // scroll area is reached stands below it, made after it but before the column.
    const QWidget *area = m_viewport->parentWidget();
    QWidget *previous = nullptr;
    bool areaPassed = false;
    for (QWidget *w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
        if (isAncestorOf(w)) continue;
        const bool inArea = w == area || area->isAncestorOf(w);
        if (isTabStop(w) && (inArea || areaPassed)) {
            previous = w;
            break;
        }
        areaPassed = areaPassed || w == area;
        if (w->isWindow()) break;
    }
    // Each row's stops in the order they were made, which is the order they are drawn in; a stop
    // already after the one before it is left where it is.
    for (int i = m_madeFirst; i < std::min(m_madeLast, int(m_widgets.size())); ++i) {
        if (!m_widgets[i]) continue;
        // A row may be a stop itself (a card), before the stops it holds.
        QList<QWidget *> stops = m_widgets[i]->findChildren<QWidget *>();
        stops.prepend(m_widgets[i]);
        for (QWidget *stop : std::as_const(stops)) {
            if (!isTabStop(stop)) continue;
            if (previous && nextTabStop(previous) != stop) QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

int LazyColumn::rowOf(const QWidget *widget) const
{
    if (!widget || !isAncestorOf(widget)) return -1;
    for (int i = m_madeFirst; i < std::min(m_madeLast, int(m_widgets.size())); ++i) {
        const QWidget *row = m_widgets[i];
        if (row && (row == widget || row->isAncestorOf(widget))) return i;
    }
    return -1;
}

bool LazyColumn::scrollToRowOf(const QWidget *widget)
{
    const int row = rowOf(widget);
    if (row < 0) return false;
    scrollToRow(row);
    return true;
}

void LazyColumn::scrollToRow(int index)
{
    auto *scroll = qobject_cast<QScrollArea *>(m_viewport->parentWidget());
    if (!scroll || !scroll->widget()) return;
    QScrollBar *bar = scroll->verticalScrollBar();
    const int top = mapTo(scroll->widget(), QPoint(0, m_tops[index])).y() - kFocusRoom;
    const int bottom = top + m_heights[index] + 2 * kFocusRoom;
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom > bar->value() + m_viewport->height()) {
        bar->setValue(std::min(top, bottom - m_viewport->height()));
    }
    if (!m_widgets[index]) fill(true);
}

void LazyColumn::keyPressEvent(QKeyEvent *event)
{
    const bool up = event->key() == Qt::Key_Up;
    const bool down = event->key() == Qt::Key_Down;
    const int from = rowOf(QApplication::focusWidget());
    if ((!up && !down) || event->modifiers() != Qt::NoModifier || from < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Held here, so that the scroll area does not scroll under a focus that stays put at the
    // ends of the list.
    event->accept();
    const int to = up ? from - 1 : from + 1;
    if (to < 0 || to >= rowCount()) return;
    scrollToRow(to);
    QWidget *row = m_widgets[to];
    if (!row) return;
    QList<QWidget *> stops = row->findChildren<QWidget *>();
    stops.prepend(row);
    for (QWidget *stop : std::as_const(stops)) {
        if (isTabStop(stop) && stop->isEnabled() && stop->isVisibleTo(this)) {
            stop->setFocus(up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace vp
