/*
 * Paints the kit's two-band focus ring and hooks it onto widgets. paintFocusRing() strokes both
 * bands as rounded outlines inset from the bounds. drawFocusRingOver() and
 * drawFocusRingOverCurrentTab() install a RingOver filter, a child of the widget, which lets the
 * widget paint first and then rings the rectangle its Place function returns. Colours are read
 * from appColorScheme() at each paint, so they follow the current scheme.
 */
#include "ui/kit/focus_ring.h"

#include "ui/kit/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace vp {

namespace {

constexpr qreal kBand = 2;

// Paints the ring after the widget it watches has painted itself, round the part of it that
// `place` gives (none: no ring).
class RingOver : public QObject
{
  public:
    using Place = std::function<std::optional<QRectF>(QWidget *)>;

    RingOver(QWidget *widget, const RingCorners &corners, Place place)
        : QObject(widget), m_corners(corners), m_place(std::move(place))
    {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only paint events of a focused widget are taken over; all other events, and the paints
        // of an unfocused widget, pass on unchanged.
        if (event->type() != QEvent::Paint || !widget || !widget->hasFocus()) return false;
        // The widget's own painting first, then the ring over it.
        static_cast<QObject *>(widget)->event(event);
        if (const std::optional<QRectF> place = m_place(widget)) {
            QPainter painter(widget);
            paintFocusRing(painter, *place, m_corners);
        }
        return true;
    }

  private:
    RingCorners m_corners;
    Place m_place;
};

// The outline of `box` whose corners are rounded by `corners`, each radius made `inset` smaller
// and none larger than half the box.
QPainterPath roundedOutline(const QRectF &box, const RingCorners &corners, qreal inset)
{
    // Radii are clamped to half the shorter side so opposite arcs cannot cross. For example, in a
    // box 10 high with inset 4, a radius of 8 keeps 4, while a radius of 12 is cut to 5.
    const qreal most = std::min(box.width(), box.height()) / 2;
    const auto fitted = [most, inset](qreal radius) {
        return std::clamp(radius - inset, qreal(0), most);
    };
    const qreal tl = fitted(corners.topLeft);
    const qreal tr = fitted(corners.topRight);
    const qreal br = fitted(corners.bottomRight);
    const qreal bl = fitted(corners.bottomLeft);
    QPainterPath path;
    path.moveTo(box.left() + tl, box.top());
    path.lineTo(box.right() - tr, box.top());
    // Each arcTo sweeps a quarter turn clockwise (a negative span) in a square twice the radius
    // wide in its corner. The path runs along the top edge, then the right, the bottom and the
    // left.
    path.arcTo(QRectF(box.right() - 2 * tr, box.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(box.right(), box.bottom() - br);
    path.arcTo(QRectF(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(box.left() + bl, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(box.left(), box.top() + tl);
    path.arcTo(QRectF(box.left(), box.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

QColor focusRingColor()
{
    return appColorScheme().onPrimaryContainer;
}

void paintFocusRing(QPainter &painter, const QRectF &bounds, qreal radius)
{
    paintFocusRing(painter, bounds, RingCorners::all(radius));
}

void paintFocusRing(QPainter &painter, const QRectF &bounds, const RingCorners &corners)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The focusRingColor() band is centred kBand/2 inside the gap and the onPrimary band one band
    // further in. With kRingGap 3 and kBand 2, their strokes cover 3 to 5 and 5 to 7 pixels from
    // the edge: they touch without overlapping.
    const std::pair<qreal, QColor> bands[] = {
        {kRingGap + kBand / 2, focusRingColor()},
        {kRingGap + kBand * 3 / 2, appColorScheme().onPrimary}};
    for (const auto &[inset, color] : bands) {
        const QRectF line = bounds.adjusted(inset, inset, -inset, -inset);
        // A box too small for a band after its inset skips that band.
        if (line.width() <= 0 || line.height() <= 0) continue;
        painter.setPen(QPen(color, kBand));
        // The inset is also taken off the corner radii, so each band stays concentric with the
        // control's corners.
        painter.drawPath(roundedOutline(line, corners, inset));
    }
    painter.restore();
}

void paintFocusRing(QWidget *widget, qreal radius)
{
    // Without focus nothing is painted, so a paintEvent can call this at its end every time.
    if (!widget->hasFocus()) return;
    QPainter painter(widget);
    paintFocusRing(painter, QRectF(widget->rect()), radius);
}

void drawFocusRingOver(QWidget *widget, qreal radius)
{
    drawFocusRingOver(widget, RingCorners::all(radius));
}

void drawFocusRingOver(QWidget *widget, const RingCorners &corners)
{
    widget->installEventFilter(
        new RingOver(widget, corners,
                     [](QWidget *over) -> std::optional<QRectF> { return QRectF(over->rect()); }));
}

void drawFocusRingOverCurrentTab(QTabBar *bar)
{
    bar->installEventFilter(
        new RingOver(bar, RingCorners::all(8), [](QWidget *over) -> std::optional<QRectF> {
            const auto *tabs = static_cast<QTabBar *>(over);
            // With no current tab, Place returns none: the bar paints as usual and no ring is
            // drawn.
            if (tabs->currentIndex() < 0) return std::nullopt;
            return QRectF(tabs->tabRect(tabs->currentIndex()));
        }));
}

} // namespace vp
