#include "ui/legal_board/legal_rubric_entry_list.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/press_keys.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>

namespace vp {

int legalRubricMoveStep(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (held != Qt::AltModifier && held != Qt::ControlModifier) return 0;
    switch (event->key()) {
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

LegalRubricEntryList::LegalRubricEntryList(QWidget *parent) : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    // The rows draw their own dark texts over the selection: it is a light one.
    const ColorScheme &scheme = appColorScheme();
    QPalette selection = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        selection.setColor(group, QPalette::Highlight, scheme.primaryContainer);
        selection.setColor(group, QPalette::HighlightedText, scheme.onPrimaryContainer);
    }
    setPalette(selection);
}

void LegalRubricEntryList::keyPressEvent(QKeyEvent *event)
{
    const int current = currentRow();
    if (const int step = legalRubricMoveStep(event); step != 0) {
        event->accept();
        if (current >= 0 && stepped) stepped(current, step);
        return;
    }
    // Only on the list itself: a key left by a button of a row is not meant for the entry.
    const QWidget *focus = QApplication::focusWidget();
    const bool ofARow = focus && focus != this && isAncestorOf(focus);
    if (isPressKey(event) && !ofARow && current >= 0) {
        event->accept();
        if (pressed) pressed(current);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void LegalRubricEntryList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    // The entry the keyboard acts on shows as chosen from the first stop on the list.
    if (selectedItems().isEmpty() && currentItem() && currentRow() < movable)
        currentItem()->setSelected(true);
}

void LegalRubricEntryList::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus() || !currentIndex().isValid()) return;
    QPainter painter(viewport());
    paintFocusRing(painter, QRectF(visualRect(currentIndex())), 8);
}

LegalRubricsTab::DropPlace LegalRubricEntryList::dropPlace() const
{
    using P = LegalRubricsTab::DropPlace;
    switch (dropIndicatorPosition()) {
    case AboveItem:
        return P::above;
    case BelowItem:
        return P::below;
    case OnItem:
        return P::on;
    case OnViewport:
        return P::outside;
    }
    return P::outside;
}

void LegalRubricEntryList::dropEvent(QDropEvent *event)
{
    const int from = currentRow();
    const QModelIndex at = indexAt(event->position().toPoint());
    const int to = LegalRubricsTab::dropTarget(at.isValid() && at.row() < movable ? at.row() : -1,
                                               dropPlace(), from, movable);
    // The board is moved and the list drawn again from it; Qt moves nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from < 0 || from >= movable || to == from || to == from + 1) return;
    // After the drop has fully ended: the list is rebuilt.
    QMetaObject::invokeMethod(
        this,
        [this, from, to] {
            if (moved) moved(from, to);
        },
        Qt::QueuedConnection);
}

} // namespace vp
