/*
 * Paints its own track rather than the style's bar. With no value (minimum equals maximum), a 16
 * ms timer repaints and the elapsed clock places the running stretch through runningStretch. With
 * a value, the track fills up to its fraction of the range.
 */
#include "ui/kit/thin_progress_bar.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/kept_place.h"

#include <QPainter>
#include <QTimer>

namespace vp {

namespace {

constexpr qint64 kRunMs = 1500;
constexpr qreal kStretch = 0.35;

} // namespace

ThinProgressBar::ThinProgressBar(QWidget *parent, int height) : QProgressBar(parent)
{
    // Range 0..0: the bar starts in the running, value-less mode.
    setRange(0, 0);
    setTextVisible(false);
    setFixedHeight(height);
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
}

std::pair<qreal, qreal> ThinProgressBar::runningStretch(qint64 elapsedMs)
{
    // Eased so that the stretch sets off slowly, crosses fast and slows down as it leaves.
    const qreal t = static_cast<qreal>(elapsedMs % kRunMs) / kRunMs;
    // Ease in and out. Example: t 0.25 gives 0.125; t 0.75 gives 0.875.
    const qreal eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // The start runs from −0.35 to 1. Example: eased 0.5 gives a start of 0.325, so the stretch
    // covers 0.325 to 0.675; at the ends it is clamped to 0..1.
    const qreal start = -kStretch + eased * (1 + kStretch);
    return {qMax<qreal>(0, start), qMin<qreal>(1, start + kStretch)};
}

void ThinProgressBar::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = appColorScheme();
    QPainter painter(this);
    painter.fillRect(rect(), scheme.primaryContainer);
    qreal from = 0;
    qreal to = 0;
    if (maximum() == minimum()) {
        std::tie(from, to) = runningStretch(m_clock.elapsed());
    } else {
        to = static_cast<qreal>(value() - minimum()) / (maximum() - minimum());
    }
    // Nothing is drawn when the stretch is clamped away entirely or the value sits at the minimum.
    if (to > from)
        painter.fillRect(QRectF(from * width(), 0, (to - from) * width(), height()),
                         scheme.primary);
}

void ThinProgressBar::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    // The mode is checked when the bar is shown.
    if (maximum() == minimum()) m_timer->start();
}

void ThinProgressBar::hideEvent(QHideEvent *event)
{
    QProgressBar::hideEvent(event);
    m_timer->stop();
}

QProgressBar *makeThinProgressBar(QWidget *parent, int height)
{
    auto *bar = new ThinProgressBar(parent, height);
    keepPlaceWhenHidden(bar);
    return bar;
}

} // namespace vp
