#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vp {

struct RoundModuleForm;

// What the round module dialog's preview shows for a form: the disc, its edge and a centred
// column of lines with sample values where the player shows live data. One painter draws any
// description.
struct RoundModulePreview
{
    static constexpr int kDisc = 150;
    static constexpr int kMargin = 18;
    static constexpr double kLineHeight = 1.1;

    struct Line
    {
        enum class Fit {
            // Drawn as it comes, wrapped onto at most `maxLines` lines.
            wrap,
            // One line cut where it ends (no ellipsis).
            oneLine,
            // One line ending with an ellipsis when too long.
            elide,
            // One line shrunk to the disc's width, never wrapped.
            shrink,
        };

        QString text;
        QColor color;
        int pixelSize = 0;
        // QFont weights: 500 medium, 600 semi-bold, 700 bold, 800 extra bold, 900 heaviest.
        int weight = 400;
        double opacity = 1.0;
        Fit fit = Fit::wrap;
        int maxLines = 1;

        bool operator==(const Line &) const = default;
    };

    // The brand's inner disc: the logo scaled to fit when `logoPath` is set (a shop-front symbol
    // when it cannot be drawn), else `label`.
    struct BrandDisc
    {
        static constexpr int kSize = 70;
        static constexpr int kMargin = 10;
        static constexpr int kSymbolSize = 30;

        QColor fill;
        QColor outline;
        QColor symbol;
        QString logoPath{};
        std::optional<Line> label{};

        bool operator==(const BrandDisc &) const = default;
    };

    QColor background;
    // The ring drawn along the disc's edge, for the types that have one.
    std::optional<QColor> edge{};
    int edgeWidth = 0;
    QList<Line> lines{};
    // A white rounded square holding a QR-code symbol, under the lines.
    bool qrCode = false;
    std::optional<BrandDisc> brand{};

    // `fileExists` tells whether the brand logo's copy is still there.
    static RoundModulePreview describe(const RoundModuleForm &form,
                                       const std::function<bool(const QString &)> &fileExists);

    bool operator==(const RoundModulePreview &) const = default;
};

} // namespace vp
