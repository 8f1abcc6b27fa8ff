/*
 * Floating messages queued per window: each SnackBar is a direct child of the window, built
 * hidden, and enqueue shows it only when no sibling bar is shown. dismiss deletes the bar and
 * presents the first sibling, in the window's child order, that is not yet dismissed. The
 * single-shot timer, started by present, calls dismiss once the duration is up. place recomputes
 * the geometry on show, on each window resize (through the event filter) and after an action is
 * added. m_shown and m_dismissed hold the queue's state: a bar is presented at most once, and
 * never after it is dismissed.
 */
#include "ui/kit/snack_bar.h"

#include "ui/kit/app_theme.h"
#include "utils/french_spaces.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vp {

namespace {

constexpr int kMargin = 12;
// The property place looks for on the window's descendants; keepClearOfSnackBars sets it.
constexpr const char *kKeepClearProperty = "vpKeepClearOfSnackBars";
// The widest a bar gets; a narrower window gives its width minus two margins instead.
constexpr int kMaxWidth = 640;

} // namespace

SnackBar::SnackBar(QWidget *window, const QString &text, std::chrono::milliseconds duration)
    : QFrame(window), m_message(text)
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    const ColorScheme &scheme = appColorScheme();
    setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 4px; }"
                                 "#snackBarText { color: %2; }"
                                 "#snackBarAction { color: %3; background: transparent;"
                                 " border: none; font-weight: 600; padding: 4px 8px; }")
                      .arg(scheme.inverseSurface.name(), scheme.inverseOnSurface.name(),
                           scheme.inversePrimary.name()));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(8);
    // Only the label gets the no-break spaces; m_message keeps the text as given, which is what
    // text() returns.
    m_text = new QLabel(withNonBreakingSpaces(text), this);
    m_text->setObjectName(QStringLiteral("snackBarText"));
    // Plain text, so any markup in a message is shown as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_text, 1);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("snackBarTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(duration);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);

    // Hidden until the queue presents it, so a waiting bar takes no room and no clicks.
    hide();
    // Resizes of the window reach eventFilter, which places the bar again.
    window->installEventFilter(this);
}

void SnackBar::setAction(const QString &label, std::function<void()> action)
{
    if (!m_action) {
        m_action = new QPushButton(this);
        m_action->setObjectName(QStringLiteral("snackBarAction"));
        m_action->setCursor(Qt::PointingHandCursor);
        layout()->addWidget(m_action);
    }
    m_action->setText(label);
    // Drops the connection from an earlier setAction, so a second call replaces the action instead
    // of running both.
    m_action->disconnect(this);
    connect(m_action, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Close first: the action may open a screen or a dialog of its own.
        dismiss();
        if (action) action();
    });
    // The button changes the bar's height, so it is measured and placed again.
    place();
}

QString SnackBar::text() const
{
    return m_message;
}

std::chrono::milliseconds SnackBar::duration() const
{
    return m_timer->intervalAsDuration();
}

void SnackBar::dismiss()
{
    // The timer, the action button and the caller may each call dismiss; only the first call
    // counts.
    if (m_dismissed) return;
    m_dismissed = true;
    m_shown = false;
    m_timer->stop();
    hide();
    // The object lives on until the event loop deletes it; m_dismissed keeps it out of the search
    // below meanwhile.
    deleteLater();
    if (QWidget *window = parentWidget()) {
        for (SnackBar *next : window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly)) {
            if (!next->m_dismissed) {
                next->present();
                break;
            }
        }
    }
}

void SnackBar::enqueue()
{
    QWidget *window = parentWidget();
    for (SnackBar *other : window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly)) {
        // Another bar is on screen: this one waits, and that bar's dismiss presents it.
        if (other != this && other->m_shown) return;
    }
    present();
}

void SnackBar::present()
{
    if (m_shown || m_dismissed) return;
    m_shown = true;
    show();
    // The duration counts from when the bar appears, not from when it was queued.
    m_timer->start();
}

void SnackBar::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    place();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place()
{
    QWidget *window = parentWidget();
    if (!window) return;
    const int width = qMin(window->width() - 2 * kMargin, kMaxWidth);
    // The word-wrapped label needs more lines at a narrower width, so the height is asked for this
    // width.
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    int bottom = window->height();
    // Searches all descendants, not just direct children. Example: window 800 high, a visible
    // marked navigation bar at y 720: bottom is 720, and the bar's top is 720 − height − 12.
    for (QWidget *bar : window->findChildren<QWidget *>()) {
        if (bar->property(kKeepClearProperty).toBool() && bar->isVisible())
            bottom = qMin(bottom, bar->mapTo(window, QPoint(0, 0)).y());
    }
    setGeometry((window->width() - width) / 2, bottom - height - kMargin, width, height);
    // Keeps the bar above widgets added to the window after it.
    raise();
}

namespace {

SnackBar *openSnackBar(QWidget *context, const QString &text, std::chrono::milliseconds duration)
{
    // The bar belongs to the top-level window, so it outlives the screen or dialog given as
    // context.
    QWidget *window = context ? context->window() : nullptr;
    if (!window) return nullptr;
    return new SnackBar(window, text, duration);
}

} // namespace

QPointer<SnackBar> showSnackBar(QWidget *context, const QString &text,
                                std::chrono::milliseconds duration)
{
    SnackBar *bar = openSnackBar(context, text, duration);
    if (bar) bar->enqueue();
    return bar;
}

QPointer<SnackBar> showSnackBarWithAction(QWidget *context, const QString &text,
                                          const QString &actionLabel, std::function<void()> action,
                                          std::chrono::milliseconds duration)
{
    SnackBar *bar = openSnackBar(context, text, duration);
    if (!bar) return nullptr;
    // The action is set before enqueue, so the first placing already counts the button.
    bar->setAction(actionLabel, std::move(action));
    bar->enqueue();
    return bar;
}

void keepClearOfSnackBars(QWidget *bar)
{
    bar->setProperty(kKeepClearProperty, true);
}

} // namespace vp
