#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// What a programme shows over all its items: a logo, a clock, a news ticker.
// A default-constructed overlay is the one every new programme starts with.
struct ProgramOverlay
{
    bool enabled = false;
    std::optional<QString> logoLocalPath{};
    bool showClock = true;
    QString clockFormat = QStringLiteral("HH:mm");
    bool newsTickerEnabled = false;
    std::optional<QString> newsTickerFeedUrl{};

    bool hasLogo() const { return logoLocalPath && !logoLocalPath->isEmpty(); }
    bool hasNewsTicker() const
    {
        return newsTickerEnabled && newsTickerFeedUrl && !newsTickerFeedUrl->isEmpty();
    }

    Json toJson() const;
    // `object` may be null or absent (nullptr): the default overlay.
    static ProgramOverlay fromJson(const Json *object);

    bool operator==(const ProgramOverlay &) const = default;
};

} // namespace vp
