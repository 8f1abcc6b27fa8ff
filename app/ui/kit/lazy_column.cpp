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

void LazyColumn::setModel(LazyColumnModel *model, std::unique_ptr<LazyRowWidgets> widgets)
{
    m_rowWidgets = std::move(widgets);
    if (m_model != model) {
        if (m_model) disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (model) {
            connect(model, &LazyColumnModel::reset, this, &LazyColumn::modelReset);
            connect(model, &LazyColumnModel::inserted, this, &LazyColumn::rowsInserted);
            connect(model, &LazyColumnModel::removed, this, &LazyColumn::rowsRemoved);
            connect(model, &LazyColumnModel::moved, this, &LazyColumn::rowsMoved);
            connect(model, &LazyColumnModel::changed, this, &LazyColumn::rowsChanged);
            // Heights kept for another model's keys mean nothing for this one.
            m_measuredByKey.clear();
        }
    }
    modelReset();
}

LazyColumn::View LazyColumn::noteView() const
{
    View view;
    const QWidget *focus = QApplication::focusWidget();
    if (m_focusParked) {
        view.focusRow = -1;
    } else if (focus && isAncestorOf(focus)) {
        view.focusRow = rowOf(focus);
        if (view.focusRow >= 0) view.focusKey = m_keys.value(view.focusRow);
    }
    if (!isVisible() || m_tops.empty()) return view;
    const int shownTop = shownPart().first;
    const auto below = std::upper_bound(m_tops.begin(), m_tops.end(), shownTop,
                                        [this](int top, int rowTop) { return top < rowTop; });
    // The last row that starts at or above the view's top, or the first row.
    int anchor = int(below - m_tops.begin()) - 1;
    anchor = std::clamp(anchor, 0, int(m_tops.size()) - 1);
    // A focused row in view is what the eye is on.
    if (view.focusRow >= 0 && m_tops[view.focusRow] + m_heights[view.focusRow] > shownTop &&
        m_tops[view.focusRow] < shownTop + shownPart().second) {
        anchor = view.focusRow;
    }
    view.anchorRow = anchor;
    view.anchorKey = m_keys.value(anchor);
    view.anchorOffset = m_tops[anchor] - shownTop;
    view.scrolled = shownTop > m_margins.top();
    return view;
}

void LazyColumn::releaseRow(QWidget *widget)
{
    if (!widget) return;
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (widget == focus || widget->isAncestorOf(focus))) {
        // Hidden with the focus, the row would hand it to the next control as a Tab does, which
        // the scroll areas follow: the column keeps it until the list is settled.
        m_focusParked = true;
        setFocus(Qt::OtherFocusReason);
    }
    releaseWidget(widget);
}

void LazyColumn::modelReset()
{
    const View before = noteView();
    // Only the band holds widgets.
    QHash<QString, QWidget *> made;
    for (int i = m_madeFirst; i < std::min(m_madeLast, int(m_widgets.size())); ++i) {
        QWidget *widget = m_widgets[i];
        if (!widget) continue;
        if (i < m_keys.size() && !made.contains(m_keys.at(i))) {
            made.insert(m_keys.at(i), widget);
        } else {
            releaseRow(widget);
        }
    }
    const int count = m_model && m_rowWidgets ? m_model->count() : 0;
    m_count = count;
    m_keys.clear();
    m_keys.reserve(count);
    for (int i = 0; i < count; ++i)
        m_keys.append(m_model->key(i));
    m_measuredAt.clear();
    m_faces.clear();
    m_widgets.assign(count, nullptr);
    // The kept rows may now stand anywhere: the band to look at spans them all, and fill()
    // releases those outside the view's.
    m_madeFirst = count;
    m_madeLast = 0;
    for (int i = 0; i < count && !made.isEmpty(); ++i) {
        QWidget *widget = made.take(m_keys.at(i));
        if (!widget) continue;
        if (!m_rowWidgets->reuse(i, widget)) {
            releaseRow(widget);
            continue;
        }
        m_widgets[i] = widget;
        m_madeFirst = std::min(m_madeFirst, i);
        m_madeLast = i + 1;
        m_tabOrderStale = true;
    }
    for (QWidget *gone : std::as_const(made))
        releaseRow(gone);
    if (m_madeFirst >= m_madeLast) m_madeFirst = m_madeLast = 0;
    settle(before);
}

void LazyColumn::rowsInserted(int first, int count)
{
    if (!m_model || count <= 0 || first < 0 || first > m_count) return modelReset();
    const View before = noteView();
    QStringList keys;
    for (int i = first; i < first + count; ++i)
        keys.append(m_model->key(i));
    m_keys.insert(first, count, QString());
    std::copy(keys.begin(), keys.end(), m_keys.begin() + first);
    m_widgets.insert(m_widgets.begin() + first, count, nullptr);
    if (first < int(m_measuredAt.size()))
        m_measuredAt.insert(m_measuredAt.begin() + first, count, -1);
    if (first < int(m_faces.size())) m_faces.insert(m_faces.begin() + first, count, std::nullopt);
    m_heights.insert(first, count, 0);
    m_count += count;
    if (m_madeFirst >= first) m_madeFirst += count;
    if (m_madeLast > first) m_madeLast += count;
    m_tabOrderStale = true;
    settle(before);
}

void LazyColumn::rowsRemoved(int first, int count)
{
    if (!m_model || count <= 0 || first < 0 || first + count > m_count) return modelReset();
    View before = noteView();
    for (int i = first; i < first + count; ++i)
        releaseRow(m_widgets[i]);
    const auto erase = [first, count](auto &list) {
        if (first + count <= int(list.size()))
            list.erase(list.begin() + first, list.begin() + first + count);
    };
    erase(m_keys);
    erase(m_widgets);
    erase(m_measuredAt);
    erase(m_faces);
    erase(m_heights);
    m_count -= count;
    const auto shifted = [first, count](int index) {
        return index < first ? index : std::max(first, index - count);
    };
    m_madeFirst = shifted(m_madeFirst);
    m_madeLast = shifted(m_madeLast);
    // A focused row gone gives the focus to the row that takes its place.
    if (before.focusRow >= first && before.focusRow < first + count) before.focusRow = first;
    settle(before);
}

void LazyColumn::rowsMoved(int first, int count, int to)
{
    if (!m_model || count <= 0 || first < 0 || first + count > m_count || to < 0 ||
        to + count > m_count) {
        return modelReset();
    }
    const View before = noteView();
    const auto move = [first, count, to](auto &list) {
        if (first + count > int(list.size())) return;
        const auto begin = list.begin();
        if (to < first) {
            std::rotate(begin + to, begin + first, begin + first + count);
        } else {
            std::rotate(begin + first, begin + first + count, begin + to + count);
        }
    };
    move(m_keys);
    move(m_widgets);
    move(m_measuredAt);
    move(m_faces);
    move(m_heights);
    // The band may now have holes: it spans every row made, and fill() releases the others.
    m_madeFirst = m_count;
    m_madeLast = 0;
    for (int i = 0; i < m_count; ++i) {
        if (!m_widgets[i]) continue;
        m_madeFirst = std::min(m_madeFirst, i);
        m_madeLast = i + 1;
    }
    if (m_madeFirst >= m_madeLast) m_madeFirst = m_madeLast = 0;
    m_tabOrderStale = true;
    settle(before);
}

void LazyColumn::rowsChanged(int first, int count)
{
    if (!m_model || !m_rowWidgets) return;
    const View before = noteView();
    const int last = std::min(first + count, rowCount());
    for (int i = std::max(first, 0); i < last; ++i) {
        if (i < int(m_measuredAt.size())) m_measuredAt[i] = -1;
        if (i < int(m_faces.size())) m_faces[i].reset();
        m_measuredByKey.remove({m_measuredWidth, m_keys.at(i)});
        QPointer<QWidget> &widget = m_widgets[i];
        if (widget && !m_rowWidgets->reuse(i, widget)) {
            releaseRow(widget);
            widget = nullptr;
        }
    }
    settle(before);
}

void LazyColumn::settle(const View &before)
{
    sizeRows();
    placeRows();
    const int count = rowCount();
    const auto rowOfKey = [this, count](const QString &key, int was) {
        if (was >= 0 && was < count && m_keys.at(was) == key) return was;
        return int(m_keys.indexOf(key));
    };
    // The row that was at the top of the view stays where it stood, though rows above it came
    // or went; a view at the top of the list stays there, showing rows that came before the
    // first. The scroll range follows the new height first, without making rows at a place the
    // view is about to leave.
    const int anchor = before.anchorRow >= 0 ? rowOfKey(before.anchorKey, before.anchorRow) : -1;
    auto *scroll = qobject_cast<QScrollArea *>(m_viewport->parentWidget());
    if (anchor >= 0 && isVisible() && scroll && before.scrolled) {
        const int shift = m_tops[anchor] - before.anchorOffset - shownPart().first;
        if (shift != 0) {
            m_fillHeld = true;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QScrollBar *bar = scroll->verticalScrollBar();
            bar->setValue(bar->value() + shift);
            m_fillHeld = false;
        }
    }
    fill();
    if (!m_focusParked) return;
    m_focusParked = false;
    // The focus was in a row whose widget went: it goes to the row of its key, made anew, or
    // that row gone, to the row now in its place.
    if (QApplication::focusWidget() != this || count == 0) return;
    int row = before.focusRow >= 0 ? rowOfKey(before.focusKey, before.focusRow) : -1;
    if (row < 0) row = std::clamp(before.focusRow, 0, count - 1);
    focusRow(row, Qt::OtherFocusReason);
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
    if (!m_model || !m_rowWidgets || !isVisible() || rowWidth() == m_heightsWidth) return;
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
    const int count = m_model && m_rowWidgets ? m_model->count() : 0;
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
        if (height < 0) height = m_rowWidgets->sizeHint(kind, width);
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
        if (!shown || !m_rowWidgets->measured(kind)) {
            height = hint(kind);
        } else if (m_measuredAt[i] >= 0) {
            height = m_measuredAt[i];
        } else {
            // A row left unmeasured is looked at again at the next turns: its face is asked once.
            std::optional<std::size_t> &known = m_faces[i];
            if (!known) known = m_model->face(i);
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
                height = m_rowWidgets->measure(i, width);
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
    if (m_fillHeld) return;
    if (m_heights.isEmpty() || !m_model || !m_rowWidgets || m_model->count() != m_count) return;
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
        if (widget == focus || widget->isAncestorOf(focus)) {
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
            widget = m_rowWidgets->make(i, this);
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

bool LazyColumn::scrollToShow(const QWidget *widget)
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
    focusRow(to, up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool LazyColumn::focusRow(int index, Qt::FocusReason reason)
{
    scrollToRow(index);
    QWidget *row = m_widgets[index];
    if (!row) return false;
    QList<QWidget *> stops = row->findChildren<QWidget *>();
    stops.prepend(row);
    for (QWidget *stop : std::as_const(stops)) {
        if (isTabStop(stop) && stop->isEnabled() && stop->isVisibleTo(this)) {
            stop->setFocus(reason);
            return true;
        }
    }
    return false;
}

} // namespace vp
