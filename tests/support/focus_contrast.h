#pragma once

// Whether the focus of a control can be seen: what the window shows of the control with the focus
// and without it, compared pixel by pixel. The focus is seen when, all round the control, pixels
// change by a contrast of 3:1 at least (relative luminance, as for text and its ground).

#include "support/tab_walk.h"
#include "ui/items/item_thumbnail.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <string>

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

// What the window shows over `widget`'s place, overlays and parents' clipping included.
inline QImage shownOver(QWidget *widget)
{
    QWidget *window = widget->window();
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when `focused` differs from `plain` by 3:1 at least all round a ring: within the box of
// the pixels that differ so, on every row of its middle half both in its left third and in its
// right third, and on every column of its middle half both in its top third and in its bottom
// third. The ring may be drawn round a part of the control (a navigation button's icon), but it
// must go round the control's centre. Else where it does not.
inline std::string focusGap(const QImage &focused, const QImage &plain)
{
    if (focused.size() != plain.size() || focused.isNull()) return "nothing grabbed";
    const auto seen = [&](int x, int y) {
        return contrastRatio(focused.pixel(x, y), plain.pixel(x, y)) >= 3.0;
    };
    QRect box;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (seen(x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    if (box.isEmpty()) return "nothing changes at 3:1";
    if (!box.contains(focused.rect().center())) return "the focus does not go round the centre";
    const auto anySeen = [&](int fromX, int toX, int fromY, int toY) {
        for (int y = fromY; y < toY; ++y) {
            for (int x = fromX; x < toX; ++x) {
                if (seen(x, y)) return true;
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

// Where `stop` does not show its focus, once given it; empty when it does.
inline std::string focusGapOf(QWidget *stop)
{
    stop->setFocus(Qt::TabFocusReason);
    if (!stop->hasFocus()) return "it takes no focus";
    const QImage focused = shownOver(stop);
    stop->clearFocus();
    return focusGap(focused, shownOver(stop));
}

// Every stop Tab goes through in `window` (which must be active) shows its focus all round at 3:1
// at least against what is there without it.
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
