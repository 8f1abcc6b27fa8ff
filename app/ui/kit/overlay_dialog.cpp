#include "ui/kit/overlay_dialog.h"

#include "ui/kit/vertical_scroll.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/enter_presses_buttons.h"
#include "ui/kit/kept_edits.h"
#include "ui/kit/overlay_step_aside.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleHints>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vp {

namespace {

constexpr qreal kScrimOpacity = 0.32;
constexpr qreal kSheetMaxHeightRatio = 0.9;
constexpr int kCornerRadius = 28;
constexpr int kDialogMargin = 24;
constexpr int kDialogMinWidth = 320;
constexpr int kDialogMaxWidth = 560;
constexpr int kSheetMaxWidth = 640;

QList<QPointer<OverlayDialog>> &openDialogs()
{
    static QList<QPointer<OverlayDialog>> dialogs;
    return dialogs;
}

// The panel's rounded surface; a sheet's lower corners stay square against the window's edge.
class OverlayPanel : public QFrame
{
  public:
    OverlayPanel(const QColor &color, bool roundBottom, QWidget *parent)
        : QFrame(parent), m_color(color), m_roundBottom(roundBottom)
    {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        const QRectF area = QRectF(rect()).adjusted(0, 0, 0, m_roundBottom ? 0 : kCornerRadius);
        painter.drawRoundedRect(area, kCornerRadius, kCornerRadius);
    }

  private:
    QColor m_color;
    bool m_roundBottom;
};

// The body as tall as its content for the width it gets, so the panel can ask how much room it
// needs; the panel then gives it what is left under the window's height and it scrolls.
class OverlayScrollArea : public QScrollArea
{
  public:
    using QScrollArea::QScrollArea;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QWidget *content = widget();
        if (!content) return 0;
        if (!content->hasHeightForWidth()) return content->sizeHint().height();
        // Measured as if the scroll bar were shown: text wrapped a little narrower never needs
        // more room than it is given, so a scroll bar shown while the panel grew goes away.
        return content->heightForWidth(qMax(0, width - verticalScrollBar()->sizeHint().width()));
    }
    QSize sizeHint() const override
    {
        if (!widget()) return QScrollArea::sizeHint();
        QSize hint = widget()->sizeHint();
        // The content gets its width (its own, as an item dialog's, or what it asks for) with
        // room for the scroll bar whether or not it shows, so a tall form is never cut on its
        // right when the window is too low to show it whole.
        const int content = qMax(hint.width(), widget()->minimumWidth());
        hint.setWidth(content + verticalScrollBar()->sizeHint().width());
        return hint;
    }
    QSize minimumSizeHint() const override { return {0, 48}; }
};

// The content of the scrolling body. Its height is what it needs at the width it is given: a
// child that would be taller when narrow (a grid that wraps) must not make it taller when wide.
class OverlayBody : public QWidget
{
  public:
    using QWidget::QWidget;

    QSize minimumSizeHint() const override
    {
        const QSize minimum = QWidget::minimumSizeHint();
        return hasHeightForWidth() ? QSize(minimum.width(), 0) : minimum;
    }
};

// Sees every key typed in its dialog first, from the dialog's opening on, and keeps from its
// controls the press keys (Enter, the keypad's Enter, Space) that began before: the release or
// the repeats of a key down when it opened (the press of a button that acts on the release), and
// the second press of a double press, pressed sooner after the last stroke of the same key before
// the dialog opened than the keyboard's interval between two presses: typed at what opened the
// dialog before it could be seen, not at the row it opens on. Times the window system did not give
// (0) tell nothing.
class KeyGuard : public QObject
{
  public:
    explicit KeyGuard(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
    {
        const PressKeyStroke stroke = lastPressKeyStroke();
        m_keyBefore = stroke.key;
        m_keyBeforeAt = stroke.released ? stroke.released : stroke.pressed;
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        if (!watched->isWidgetType()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != m_dialog && !m_dialog->isAncestorOf(widget)) return false;
        return beganBefore(static_cast<const QKeyEvent *>(event));
    }

  private:
    bool beganBefore(const QKeyEvent *key)
    {
        const int code = key->key();
        if (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Space) return false;
        if (m_keysPressed.contains(code)) return false;
        if (key->type() == QEvent::KeyRelease || key->isAutoRepeat()) {
            // A press right after this release still belongs to the stroke before.
            if (code == m_keyBefore && key->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                m_keyBeforeAt = key->timestamp();
            return true;
        }
        const qint64 gap = qint64(key->timestamp()) - qint64(m_keyBeforeAt);
        if (code == m_keyBefore && key->timestamp() != 0 && m_keyBeforeAt != 0 && gap >= 0 &&
            gap < QGuiApplication::styleHints()->keyboardInputInterval()) {
            m_keyBeforeAt = key->timestamp();
            return true;
        }
        m_keysPressed.insert(code);
        return false;
    }

    QWidget *m_dialog;
    int m_keyBefore = 0;
    quint64 m_keyBeforeAt = 0;
    QSet<int> m_keysPressed;
};

} // namespace

struct OverlayDialog::Completion
{
    std::shared_ptr<Outcome> outcome;

    bool await_ready() const noexcept { return outcome->done; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { outcome->waiter = waiter; }
    int await_resume() const noexcept { return outcome->result; }
};

OverlayDialog::OverlayDialog(QWidget *context, Placement placement)
    : QWidget(context ? context->window() : nullptr), m_placement(placement),
      m_window(context ? context->window() : nullptr),
      m_maxPanelWidth(placement == Placement::bottom ? kSheetMaxWidth : kDialogMaxWidth)
{
    setObjectName(QStringLiteral("overlayDialog"));
    setAttribute(Qt::WA_NoMousePropagation);
    hide();

    const ColorScheme &scheme = appColorScheme();
    const bool sheet = placement == Placement::bottom;
    m_panel = new OverlayPanel(sheet ? scheme.surfaceContainerLow : scheme.surfaceContainerHigh,
                               !sheet, this);
    m_panel->setObjectName(QStringLiteral("overlayPanel"));
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(24, sheet ? 12 : 24, 24, sheet ? 24 : 20);
    m_panelLayout->setSpacing(16);

    m_scroll = new OverlayScrollArea(m_panel);
    setUpVerticalScroll(m_scroll, QStringLiteral("overlayScroll"));
    m_body = new OverlayBody(m_scroll);
    m_body->setObjectName(QStringLiteral("overlayBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(12);
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    m_panelLayout->addWidget(m_scroll, 1);

    m_footer = new QWidget(m_panel);
    m_footer->setObjectName(QStringLiteral("overlayFooter"));
    m_footerLayout = new QHBoxLayout(m_footer);
    m_footerLayout->setContentsMargins(0, 0, 0, 0);
    m_footerLayout->setSpacing(8);
    m_panelLayout->addWidget(m_footer);

    m_panel->installEventFilter(this);
    m_body->installEventFilter(this);
    if (m_window) m_window->installEventFilter(this);
    if (context) {
        connect(context, &QObject::destroyed, this, [this] { finish(Rejected, false); });
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { keepFocus(now); });
}

OverlayDialog::~OverlayDialog()
{
    // Children are torn down after this body: nothing may reach this object's code then.
    disconnect(qApp, nullptr, this, nullptr);
    if (m_window) m_window->removeEventFilter(this);
    finish(Rejected, true);
}

void OverlayDialog::setDefaultButton(QAbstractButton *button)
{
    m_defaultButton = button;
}

void OverlayDialog::setEnterButton(QAbstractButton *button)
{
    m_enterButton = button;
}

void OverlayDialog::setMaximumPanelWidth(int width)
{
    m_maxPanelWidth = width;
    if (isVisible()) placePanel();
}

void OverlayDialog::holdInPlace(QWidget *widget, int y)
{
    m_held = widget;
    m_heldY = y;
    if (!isVisible()) return;
    // The body's new content is laid out before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    placePanel();
}

void OverlayDialog::releaseHold()
{
    if (!m_held) return;
    m_held = nullptr;
    m_bodyLayout->setAlignment({});
    if (isVisible()) placePanel();
}

void OverlayDialog::open()
{
    if (m_outcome->done || isOpen()) return;
    // The window's own focus widget: the application has none while a file chooser is active.
    m_returnFocus = m_window ? m_window->focusWidget() : QApplication::focusWidget();
    m_footer->setVisible(m_footerLayout->count() > 0);
    if (m_window) {
        setGeometry(m_window->rect());
    } else {
        resize(480, 640);
    }
    openDialogs().append(this);
    new KeyGuard(this);
    show();
    raise();
    placePanel();
    focusInside();
}

QCoro::Task<int> OverlayDialog::run()
{
    // The dialog may be gone when this resumes: only the shared outcome is read after the wait.
    const std::shared_ptr<Outcome> outcome = m_outcome;
    open();
    Completion completion{outcome};
    co_return co_await completion;
}

void stepAside(OverlayDialog &dialog)
{
    if (!dialog.isOpen()) return;
    openDialogs().removeAll(&dialog);
    dialog.hide();
}

bool OverlayDialog::isOpen() const
{
    return openDialogs().contains(this);
}

OverlayDialog *OverlayDialog::topmost()
{
    const QList<QPointer<OverlayDialog>> &dialogs = openDialogs();
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it) {
        if (*it) return *it;
    }
    return nullptr;
}

void OverlayDialog::accept()
{
    done(Accepted);
}

void OverlayDialog::reject()
{
    done(Rejected);
}

void OverlayDialog::done(int result)
{
    finish(result, false);
}

void OverlayDialog::dismiss()
{
    if (!m_dismissible) return;
    if (holdsEdits(this)) {
        askToDropEdits(this);
        return;
    }
    reject();
}

void OverlayDialog::finish(int result, bool deleting)
{
    if (m_outcome->done) return;
    m_outcome->done = true;
    m_outcome->result = result;
    openDialogs().removeAll(this);
    openDialogs().removeAll(nullptr);
    if (!deleting) {
        hide();
        if (m_returnFocus) m_returnFocus->setFocus(Qt::OtherFocusReason);
    }
    emit finished(result);
    if (result == Accepted) emit accepted();
    if (m_outcome->waiter && qApp) {
        // Resumed from the event loop, never from inside a click handler or a destructor.
        QMetaObject::invokeMethod(
            qApp,
            [outcome = m_outcome] {
                if (std::coroutine_handle<> waiter = std::exchange(outcome->waiter, {})) {
                    waiter.resume();
                }
            },
            Qt::QueuedConnection);
    }
    if (!deleting) deleteLater();
}

void OverlayDialog::placePanel()
{
    const QRect area = rect();
    int width = 0;
    int maxHeight = 0;
    if (m_placement == Placement::bottom) {
        width = qMin(area.width(), m_maxPanelWidth);
        maxHeight = qRound(area.height() * kSheetMaxHeightRatio);
    } else {
        const QRect room =
            area.adjusted(kDialogMargin, kDialogMargin, -kDialogMargin, -kDialogMargin);
        const int widest = qMax(0, qMin(m_maxPanelWidth, room.width()));
        width =
            qBound(qMin(kDialogMinWidth, widest), m_panelLayout->totalSizeHint().width(), widest);
        maxHeight = room.height();
    }
    const int needed = m_panelLayout->hasHeightForWidth()
                           ? m_panelLayout->totalHeightForWidth(width)
                           : m_panelLayout->totalSizeHint().height();
    const int height = qMax(0, qMin(needed, maxHeight));
    const int left = (area.width() - width) / 2;
    const int top =
        m_placement == Placement::bottom ? area.height() - height : (area.height() - height) / 2;
    m_panel->setGeometry(left, top, width, height);
    if (m_placement == Placement::bottom && m_held && m_held->isVisible() &&
        m_body->isAncestorOf(m_held)) {
        keepHeldInPlace(maxHeight);
    }
}

void OverlayDialog::keepHeldInPlace(int maxHeight)
{
    // A panel taller than its content keeps the content at its top rather than spreading it.
    m_bodyLayout->setAlignment(Qt::AlignTop);
    const auto heldTop = [this] {
        m_panelLayout->activate();
        m_bodyLayout->activate();
        return m_held->mapTo(this, QPoint(0, 0)).y();
    };
    // The panel's top moves as far as the held widget must, within the sheet's tallest and a
    // strip of the window's bottom; the body's scrolling does the rest.
    const QRect area = rect();
    const QRect placed = m_panel->geometry();
    const int highest = area.height() - maxHeight;
    const int lowest = qMax(highest, area.height() - m_panelLayout->minimumSize().height());
    const int top = std::clamp(placed.top() + m_heldY - heldTop(), highest, lowest);
    m_panel->setGeometry(placed.left(), top, placed.width(), area.height() - top);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() + heldTop() - m_heldY);
}

namespace {

// The focusable widgets in the order they are drawn: the scrolling body, then what lies under it
// (the footer's buttons), each as rows from top to bottom and each row from left to right. The
// order widgets were made in says nothing to the user (a form's buttons are made before its
// fields), so the chain is read from where they stand in the body, scrolled out of view or not.
// `gone`, a control being hidden, keeps its place in it.
QList<QWidget *> drawnChain(const QWidget *dialog, const QWidget *body, const QWidget *gone)
{
    struct Placed
    {
        QWidget *widget;
        bool belowBody;
        QRect area;
    };
    QList<Placed> placed;
    for (QWidget *next = dialog->nextInFocusChain(); next && next != dialog;
         next = next->nextInFocusChain()) {
        if (dialog->isAncestorOf(next) &&
            (next == gone || (next->isEnabled() && next->isVisible())) &&
            (next->focusPolicy() & Qt::TabFocus)) {
            const bool inBody = body->isAncestorOf(next);
            const QWidget *frame = inBody ? body : dialog;
            placed.append({next, !inBody, QRect(next->mapTo(frame, QPoint(0, 0)), next->size())});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (a.belowBody != b.belowBody) return b.belowBody;
        return a.area.top() < b.area.top();
    });
    // A widget whose middle lies within the height of the first one of a row is on that row.
    QList<QWidget *> chain;
    for (qsizetype first = 0; first < placed.size();) {
        const Placed &start = placed.at(first);
        qsizetype end = first + 1;
        while (end < placed.size() && placed.at(end).belowBody == start.belowBody &&
               placed.at(end).area.center().y() <= start.area.bottom())
            ++end;
        std::stable_sort(
            placed.begin() + first, placed.begin() + end,
            [](const Placed &a, const Placed &b) { return a.area.left() < b.area.left(); });
        for (qsizetype i = first; i < end; ++i)
            chain.append(placed.at(i).widget);
        first = end;
    }
    return chain;
}

} // namespace

QList<QWidget *> OverlayDialog::focusChain() const
{
    return drawnChain(this, m_body, nullptr);
}

namespace {

// Where typing goes: the fields of a form, as opposed to its buttons, chips and switches.
bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

// The whole text of a field, so that what is typed replaces it.
void selectWhole(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->selectAll();
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field)) {
        spin->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->selectAll();
    } else if (auto *rich = qobject_cast<QTextEdit *>(field)) {
        rich->selectAll();
    }
}

} // namespace

void OverlayDialog::setOpeningFocus(QWidget *widget)
{
    m_openingFocus = widget;
}

void OverlayDialog::focusInside()
{
    if (m_openingFocus && m_openingFocus->isEnabled() && m_openingFocus->isVisible()) {
        m_openingFocus->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The chain is read from where the widgets stand: a form just filled is laid out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<QWidget *> chain = focusChain();
    const auto field = std::find_if(chain.begin(), chain.end(), isField);
    if (field != chain.end()) {
        // Typed keys go where the form is filled, replacing what the field shows, as when Tab
        // reaches it: a button in front would take them for presses, or drop them. The text is
        // selected here and not left to the focus event: in a window that is not active (a file
        // chooser has just closed) the field gets its focus only once the window is activated,
        // and then as a window's focus, which selects nothing.
        (*field)->setFocus(Qt::TabFocusReason);
        selectWhole(*field);
    } else if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible()) {
        m_defaultButton->setFocus(Qt::OtherFocusReason);
    } else if (!chain.isEmpty()) {
        chain.first()->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void OverlayDialog::focusDrawnContent()
{
    if (isOpen() && focusWidget() == this) focusInside();
}

bool OverlayDialog::holdFocusForRedraw()
{
    // Called while the control with the focus is being hidden: a chip or a button that draws
    // again the part of the form it stands in (a chosen duration, a day picked) takes itself
    // away. Moved on to the next control, the focus would land on the form's first field with
    // its text selected, which the next Space replaces. It waits on the dialog instead and goes
    // to the control of the same name in the new drawing, once that stands; a control gone for
    // good (a date's clear button once the date is cleared) leaves it where it stood, on the
    // control beside it, from where Tab goes on.
    QWidget *focus = focusWidget();
    if (!isOpen() || !isVisible() || !focus || focus == this || !isAncestorOf(focus) ||
        focus->isVisible()) {
        return false;
    }
    // The control drawn before it (after it, for the first).
    const QList<QWidget *> chain = drawnChain(this, m_body, focus);
    const qsizetype place = chain.indexOf(focus);
    QPointer<QWidget> neighbour = place > 0 ? chain.at(place - 1) : chain.value(place + 1, nullptr);
    const QString name = focus->objectName();
    if (name.isEmpty()) {
        // Nothing tells its new drawing: the neighbour at once.
        if (!neighbour) return false;
        neighbour->setFocus(Qt::OtherFocusReason);
        return true;
    }
    setFocus(Qt::OtherFocusReason);
    QPointer<OverlayDialog> self(this);
    const auto refocus = [self, name, neighbour] {
        if (!self || !self->isOpen() || self->focusWidget() != self.data()) return;
        QList<QWidget *> again;
        for (QWidget *widget : self->findChildren<QWidget *>(name)) {
            if (widget->isVisible() && widget->isEnabled()) again.append(widget);
        }
        if (again.size() == 1) {
            again.first()->setFocus(Qt::OtherFocusReason);
        } else if (neighbour && neighbour->isVisible() && neighbour->isEnabled()) {
            neighbour->setFocus(Qt::OtherFocusReason);
        }
    };
    // Two turns of the event loop: widgets added to a shown form are shown on the turn after
    // they are added.
    QMetaObject::invokeMethod(
        this, [self, refocus] { QMetaObject::invokeMethod(self, refocus, Qt::QueuedConnection); },
        Qt::QueuedConnection);
    return true;
}

void OverlayDialog::keepFocus(QWidget *now)
{
    if (!isOpen() || !now || now == this || isAncestorOf(now) || now->window() != window()) {
        return;
    }
    // Only the front dialog of a window holds on to the focus.
    const QList<QPointer<OverlayDialog>> &dialogs = openDialogs();
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it) {
        if (*it && (*it)->window() == window()) {
            if (*it != this) return;
            break;
        }
    }
    focusInside();
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    if (holdFocusForRedraw()) return true;
    const QList<QWidget *> chain = focusChain();
    if (chain.isEmpty()) return true;
    const qsizetype count = chain.size();
    // The dialog's own focus child: the same as the application's while its window is active,
    // and still right while it is not.
    const qsizetype current = chain.indexOf(focusWidget());
    qsizetype target = 0;
    if (current < 0) {
        target = next ? 0 : count - 1;
    } else {
        target = (current + (next ? 1 : count - 1)) % count;
    }
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dismiss();
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return: {
        // A focused button was pressed before the key came here (enter_presses_buttons.h); on
        // one, the Enter left to the dialog (with Shift or Ctrl) presses nothing. Enter in a
        // one-line field presses the enter button (a form's save) and never the default, so
        // what was typed is never lost to "Annuler"; elsewhere outside the fields, the default,
        // the safe choice.
        QWidget *focus = focusWidget();
        const bool inside = focus && focus != this && isAncestorOf(focus);
        const bool oneLineField =
            qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus) ||
            (focus && qobject_cast<QAbstractSpinBox *>(focus->parentWidget()));
        QAbstractButton *target = nullptr;
        if (inside && oneLineField) {
            if (!focus->property("ownEnter").toBool()) target = m_enterButton.data();
        } else if (!inside && !holdsEdits(this)) {
            // With no control focused, what was typed is never lost to the default either.
            target = m_defaultButton.data();
        }
        if (target && target->isEnabled() && target->isVisible()) target->click();
        break;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint())) dismiss();
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor scrim(Qt::black);
    scrim.setAlphaF(kScrimOpacity);
    painter.fillRect(rect(), scrim);
}

void OverlayDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    dismiss();
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(m_window->rect());
        releaseHold();
        placePanel();
    } else if (watched == m_panel && event->type() == QEvent::Leave) {
        // Out of the pointer's way, the sheet takes the height of its content again.
        releaseHold();
    } else if (watched == m_body && event->type() == QEvent::LayoutRequest) {
        // The scroll area does not pass its content's changes on: tell the panel's layout, whose
        // own request then places the panel with the new height.
        m_scroll->updateGeometry();
    } else if (watched == m_panel && event->type() == QEvent::LayoutRequest && isVisible()) {
        placePanel();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vp
