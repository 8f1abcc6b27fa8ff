#pragma once

#include "models/accounts/canva_design.h"
#include "utils/json_fields.h"

#include <QString>

#include <optional>
#include <set>

namespace vp {

// The Canva item's settings as its dialog edits them: the chosen design, how it is shown (images,
// one per page, or a video) and which pages. Read back from the stored map, and written anew.
struct CanvaSettings
{
    static constexpr int kMaxPageChips = 60;
    // "Choisir…" chooses pages one by one up to this many: a design has far fewer, and a larger
    // count can only come from a damaged map, whose every page would not fit in memory.
    static constexpr long long kMostPagesChosen = 10000;

    std::optional<QString> design;
    QString title;
    long long pageCount = 0;
    bool portrait = false;
    QString kind = QStringLiteral("images");
    // The pages shown, from 1; none: all of them.
    std::optional<std::set<long long>> pages;
    int perPage = 10;
    bool autoUpdate = true;
    QString orientation = QStringLiteral("horizontal");

    // The stored map of an edited item (empty for a new one).
    static CanvaSettings read(const Json &stored);
    // The stored map names the Canva connection its design was picked with (any text).
    static bool hasConnection(const Json &stored);

    bool video() const { return kind == QLatin1String("video"); }

    // The tapped design becomes the chosen one. Another design than the chosen one shows all its
    // pages again; the orientation always follows the design (a square one is landscape).
    void select(const CanvaDesign &chosen);
    // "Choisir…": every page, one by one (at most kMostPagesChosen of them).
    void chooseEachPage();
    // A page chip: the page in or out, except that the last one chosen stays.
    void togglePage(long long page);

    // The number of pages shown, at least 1.
    long long shownPages() const;
    // The video is shown in the other orientation than the design's.
    bool orientationMismatch() const;
    // For images: the pages shown times the seconds per page, as the dialog shows it (the
    // largest number when a damaged page count makes it larger).
    long long imagesSeconds() const;
    // The item's duration: for images imagesSeconds() within 3..3600; for a video the typed
    // seconds, 30 when not a whole number of 5 or more.
    int itemDuration(const QString &videoSecondsText) const;
    static int videoSeconds(const QString &typed);

    // The map saved under the item's "canva" key: eleven keys at most, in their order. The
    // stored "connection" stays unless a design was picked in this dialog; `syncNowMs` is the
    // time of a "Synchroniser maintenant", else the stored "sync" number stays.
    Json toJson(const Json &stored, bool picked, const std::optional<QString> &connectionId,
                std::optional<qint64> syncNowMs) const;
};

} // namespace vp
