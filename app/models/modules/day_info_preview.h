#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

namespace vp {

struct DayInfoForm;

// What the day information's preview shows for a form and today's date: a card (flat) or a disc
// (round) filled with the theme's gradient, and sample lines standing for the blocks. Only the
// date is real; the player fetches the rest.
struct DayInfoPreview
{
    static constexpr int kFlatHeight = 110;

    struct Line
    {
        QString text;
        QColor color;
        // Pixel size the line is drawn at when it fits; a line that does not fit is shrunk.
        int pixelSize = 0;
        // QFont weight: 600 semi-bold, 700 bold, 800 extra bold.
        int weight = 400;
        bool italic = false;
        double letterSpacing = 0;

        bool operator==(const Line &) const = default;
    };

    bool round = false;
    // The gradient runs from `start` (top-left corner, or the middle of the disc) to `end`.
    QColor start;
    QColor end;
    QList<Line> lines{};

    static DayInfoPreview describe(const DayInfoForm &form, const QDate &today);

    bool operator==(const DayInfoPreview &) const = default;
};

} // namespace vp
