#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QPainter;
class QSizeF;

namespace vp {

// The small analog dial that the clock dialogs show as a preview of their colours and numerals:
// 60 ticks, the numerals of `numerals` (read through normalizeDialNumerals), the hour and minute
// hands in `ink`, and the seconds hand and the hub in `accent`. It always shows 10:08:32, where
// the hands stand clear of each other; the players draw the real clock.
struct MiniDialPainter
{
    std::optional<QColor> face{};
    QColor ink = Qt::black;
    QColor accent = Qt::red;
    QString numerals = QStringLiteral("all");
    bool showSeconds = true;
    int hour = 10;
    int minute = 8;
    int second = 32;

    // Draws into the circle inscribed in a canvas of `size` whose top-left corner is the
    // painter's origin; nothing when the canvas has no area.
    void paint(QPainter &painter, const QSizeF &size) const;

    // Whether a canvas drawn with `previous` must be drawn again for this one.
    bool shouldRepaint(const MiniDialPainter &previous) const;
};

} // namespace vp
