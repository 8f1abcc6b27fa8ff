#pragma once

// Whether the focus of a control can be seen: what the window shows of the control with the focus
// and without it, compared pixel by pixel. The focus is seen when, all round the control, pixels
// change by a contrast of 3:1 at least (relative luminance, as for text and its ground); and it
// stands out so from what the pointer resting on the control shows too.

#include "support/tab_walk.h"
#include "ui/items/item_thumbnail.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <QApplication>
#include <QEnterEvent>
#include <QHoverEvent>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vp::test {

// The relative luminance the thumbnails judge their colours by: the same formula, and for 8-bit
// channels the same values whichever published threshold of the linear part is taken.
inline double relativeLuminance(QRgb color)
{
    return ItemThumbnail::relativeLuminance(QColor(color));
}

inline double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The same contrast, fast enough for every pixel of every stop: a channel's linear value read
// from a table (a grey's luminance is its channels' linear value, the weights adding up to one).
class ContrastTable
{
  public:
    ContrastTable()
    {
        for (int v = 0; v < 256; ++v)
            m_linear[v] = ItemThumbnail::relativeLuminance(QColor(v, v, v));
    }

    bool atLeastThreeToOne(QRgb a, QRgb b) const
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        return std::max(la, lb) + 0.05 >= 3.0 * (std::min(la, lb) + 0.05);
    }

  private:
    double luminance(QRgb c) const
    {
        return 0.2126 * m_linear[qRed(c)] + 0.7152 * m_linear[qGreen(c)] +
               0.0722 * m_linear[qBlue(c)];
    }

    std::array<double, 256> m_linear{};
};

// What the window shows over `widget`'s place, overlays and parents' clipping included.
inline QImage shownOver(QWidget *widget)
{
    QWidget *window = widget->window();
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where `focused` differs from `plain` by 3:1 at least.
class ContrastMask
{
  public:
    ContrastMask(const QImage &focused, const QImage &plain) : m_width(focused.width())
    {
        static const ContrastTable table;
        if (focused.size() != plain.size() || focused.isNull()) return;
        m_seen.resize(std::size_t(focused.width()) * focused.height());
        for (int y = 0; y < focused.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(focused.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(plain.constScanLine(y));
            for (int x = 0; x < m_width; ++x) {
                if (a[x] == b[x] || !table.atLeastThreeToOne(a[x], b[x])) continue;
                m_seen[std::size_t(y) * m_width + x] = true;
                m_box |= QRect(x, y, 1, 1);
            }
        }
    }

    bool seen(int x, int y) const { return m_seen[std::size_t(y) * m_width + x]; }
    // The box of the pixels seen.
    const QRect &box() const { return m_box; }

  private:
    int m_width;
    std::vector<bool> m_seen;
    QRect m_box;
};

// Empty when `focused` differs from `plain` by 3:1 at least all round a ring: within the box of
// the pixels that differ so, on every row of its middle half both in its left third and in its
// right third, and on every column of its middle half both in its top third and in its bottom
// third. The ring may be drawn round a part of the control (a navigation button's icon, a tab
// bar's current tab), but it must go round the centre of what changes. Else where it does not.
inline std::string focusGap(const QImage &focused, const QImage &plain)
{
    if (focused.size() != plain.size() || focused.isNull()) return "nothing grabbed";
    const ContrastMask mask(focused, plain);
    const QRect box = mask.box();
    if (box.isEmpty()) return "nothing changes at 3:1";
    const auto anySeen = [&](int fromX, int toX, int fromY, int toY) {
        for (int y = fromY; y < toY; ++y) {
            for (int x = fromX; x < toX; ++x) {
                if (mask.seen(x, y)) return true;
            }
        }
        return false;
    };
    const int width = box.width();
    const int height = box.height();
    for (int y = box.top() + height / 4; y <= box.bottom() - height / 4; ++y) {
        if (!anySeen(box.left(), box.left() + width / 3, y, y + 1))
            return "no focus at 3:1 on the left at y " + std::to_string(y);
        if (!anySeen(box.right() + 1 - width / 3, box.right() + 1, y, y + 1))
            return "no focus at 3:1 on the right at y " + std::to_string(y);
    }
    for (int x = box.left() + width / 4; x <= box.right() - width / 4; ++x) {
        if (!anySeen(x, x + 1, box.top(), box.top() + height / 3))
            return "no focus at 3:1 at the top at x " + std::to_string(x);
        if (!anySeen(x, x + 1, box.bottom() + 1 - height / 3, box.bottom() + 1))
            return "no focus at 3:1 at the bottom at x " + std::to_string(x);
    }
    return {};
}

// What the window shows over `stop` while the pointer rests on it at `at` (in the stop's
// coordinates), as the application tells a widget the pointer came in.
inline QImage hoveredOver(QWidget *stop, QPoint at)
{
    const QPointF local(at);
    const QPointF global(stop->mapToGlobal(at));
    stop->setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent enter(local, local, global);
    QApplication::sendEvent(stop, &enter);
    QHoverEvent hoverEnter(QEvent::HoverEnter, local, global, QPointF(-1, -1));
    QApplication::sendEvent(stop, &hoverEnter);
    QHoverEvent hoverMove(QEvent::HoverMove, local, global, local);
    QApplication::sendEvent(stop, &hoverMove);
    const QImage hovered = shownOver(stop);
    QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), local);
    QApplication::sendEvent(stop, &hoverLeave);
    stop->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(stop, &leave);
    return hovered;
}

// Where `stop` does not show its focus, once given it, against its look without it and against
// its look under the pointer (which must never pass for the focus); empty when it does.
inline std::string focusGapOf(QWidget *stop)
{
    stop->setFocus(Qt::TabFocusReason);
    if (!stop->hasFocus()) return "it takes no focus";
    const QImage focused = shownOver(stop);
    stop->clearFocus();
    const QImage plain = shownOver(stop);
    if (std::string gap = focusGap(focused, plain); !gap.empty()) return gap;
    // The pointer rests where the focus shows.
    const QImage hovered = hoveredOver(stop, ContrastMask(focused, plain).box().center());
    if (std::string gap = focusGap(focused, hovered); !gap.empty())
        return "against the pointer's look, " + gap;
    return {};
}

// Every stop Tab goes through in `window` (which must be active) shows its focus all round at 3:1
// at least against what is there without it, and against what the pointer over it shows.
inline void expectEveryStopSeen(QWidget *window)
{
    const QList<QWidget *> stops = tabStops(window);
    EXPECT_FALSE(stops.isEmpty());
    for (QWidget *stop : stops) {
        const std::string gap = focusGapOf(stop);
        EXPECT_TRUE(gap.empty()) << describeStop(stop) << ": " << gap;
    }
}

} // namespace vp::test
