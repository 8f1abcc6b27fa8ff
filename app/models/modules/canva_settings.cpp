/*
 * Turns the stored "canva" map of an item into CanvaSettings and back, with the dialog's edits in
 * between. read keeps a member's default for every key it cannot use. select, chooseEachPage and
 * togglePage change the design and the page set. shownPages, imagesSeconds and itemDuration derive
 * the item's length from those values. toJson writes the map again, carrying the stored connection
 * and sync over from the map that was read.
 */
#include "models/modules/canva_settings.h"

#include "utils/lenient_json.h"

#include <algorithm>
#include <limits>

namespace vp {

namespace {

constexpr int kMinPerPage = 3;
constexpr int kMaxPerPage = 600;
constexpr int kMinItemSeconds = 3;
constexpr int kMaxItemSeconds = 3600;
constexpr int kMinVideoSeconds = 5;
constexpr int kDefaultVideoSeconds = 30;

} // namespace

CanvaSettings CanvaSettings::read(const Json &stored)
{
    CanvaSettings settings;
    // An empty design text counts as no design, so `design` stays unset rather than holding "".
    if (std::optional<QString> design = lenient::text(stored, "design");
        design && !design->isEmpty())
        settings.design = design;
    if (std::optional<QString> title = lenient::text(stored, "title"); title && !title->isEmpty())
        settings.title = *title;
    if (const Json *count = lenient::value(stored, "pageCount"); count && count->is_number())
        settings.pageCount = json::numberToInteger<long long>(*count);
    // Only "video" is taken; any other kind text leaves the default "images".
    if (lenient::text(stored, "kind") == QStringLiteral("video"))
        settings.kind = QStringLiteral("video");
    // The set drops duplicate page numbers and keeps the rest sorted.
    if (const Json *pages = lenient::value(stored, "pages"); pages && pages->is_array()) {
        std::set<long long> numbers;
        for (const Json &entry : *pages) {
            if (entry.is_number()) numbers.insert(json::numberToInteger<long long>(entry));
        }
        // A list of nothing but other values leaves every page shown.
        if (!numbers.empty()) settings.pages = std::move(numbers);
    }
    if (const Json *perPage = lenient::value(stored, "perPage"); perPage && perPage->is_number()) {
        // Stored values outside the range are clamped: 1 becomes 3, and 5000 becomes 600.
        settings.perPage = int(std::clamp<long long>(json::numberToInteger<long long>(*perPage),
                                                     kMinPerPage, kMaxPerPage));
    }
    // An absent or unreadable "auto" leaves automatic updates on.
    settings.autoUpdate = lenient::boolean(stored, "auto").value_or(true);
    // Only a quality starting with "vertical" makes the orientation vertical, as toJson writes
    // "vertical_1080p"; anything else keeps horizontal.
    if (std::optional<QString> quality = lenient::text(stored, "quality");
        quality && quality->startsWith(QLatin1String("vertical"))) {
        settings.orientation = QStringLiteral("vertical");
    }
    settings.portrait = lenient::isTrue(stored, "portrait");
    return settings;
}

bool CanvaSettings::hasConnection(const Json &stored)
{
    return lenient::text(stored, "connection").has_value();
}

void CanvaSettings::select(const CanvaDesign &chosen)
{
    // The comparison comes before the overwrite: a different design clears the page selection,
    // while picking the same design again keeps it.
    if (design != chosen.id) pages.reset();
    design = chosen.id;
    title = chosen.title;
    pageCount = chosen.pages;
    // A square design (height equal to width) gives false, so it counts as landscape.
    portrait = chosen.height > chosen.width;
    orientation = portrait ? QStringLiteral("vertical") : QStringLiteral("horizontal");
}

void CanvaSettings::chooseEachPage()
{
    std::set<long long> all;
    // With a pageCount of 0 or less the set ends up empty, which shownPages treats like no
    // selection.
    const long long last = std::min(pageCount, kMostPagesChosen);
    for (long long page = 1; page <= last; ++page)
        all.insert(page);
    pages = std::move(all);
}

void CanvaSettings::togglePage(long long page)
{
    // With no selection the toggle starts from an empty set, so the first tap chooses that page
    // alone.
    std::set<long long> changed = pages.value_or(std::set<long long>{});
    if (!changed.erase(page)) changed.insert(page);
    // Removing the only chosen page would empty the set; that change is dropped, so the page stays
    // chosen.
    if (!changed.empty()) pages = std::move(changed);
}

long long CanvaSettings::shownPages() const
{
    // An absent or empty selection counts the design's pageCount instead. A pageCount of 0 still
    // gives 1.
    const long long count = pages && !pages->empty() ? (long long)pages->size() : pageCount;
    return std::max<long long>(1, count);
}

bool CanvaSettings::orientationMismatch() const
{
    return portrait != (orientation == QLatin1String("vertical"));
}

long long CanvaSettings::imagesSeconds() const
{
    long long seconds = 0;
    // A negative perPage counts as 0. For example, 4 pages at 10 s give 40. On overflow the
    // largest long long is returned instead of a wrapped value.
    if (__builtin_mul_overflow(shownPages(), std::max(0, perPage), &seconds))
        return std::numeric_limits<long long>::max();
    return seconds;
}

int CanvaSettings::videoSeconds(const QString &typed)
{
    bool whole = false;
    const int seconds = typed.trimmed().toInt(&whole);
    // "3" and "abc" both give 30; " 12 " gives 12 after trimming.
    return whole && seconds >= kMinVideoSeconds ? seconds : kDefaultVideoSeconds;
}

int CanvaSettings::itemDuration(const QString &videoSecondsText) const
{
    if (video()) return videoSeconds(videoSecondsText);
    // For example, 1 page at 3 s gives 3, and 100 pages at 60 s give 6000, clamped to 3600.
    return int(std::clamp<long long>(imagesSeconds(), kMinItemSeconds, kMaxItemSeconds));
}

Json CanvaSettings::toJson(const Json &stored, bool picked,
                           const std::optional<QString> &connectionId,
                           std::optional<qint64> syncNowMs) const
{
    Json map = Json::object();
    const std::optional<QString> storedConnection = lenient::text(stored, "connection");
    // A stored connection stays unless the design was picked in this dialog. In that case the
    // given connectionId is written, and null when there is none.
    if (storedConnection && !picked) {
        map["connection"] = json::toStd(*storedConnection);
    } else if (connectionId) {
        map["connection"] = json::toStd(*connectionId);
    } else {
        map["connection"] = nullptr;
    }
    map["portrait"] = portrait;
    map["design"] = json::toStd(design.value_or(QString()));
    map["title"] = json::toStd(title);
    map["kind"] = json::toStd(kind);
    // A selection as large as pageCount is left out of the map, so reading the map back shows
    // every page.
    if (pages && !pages->empty() && (long long)pages->size() != pageCount) {
        Json list = Json::array();
        for (long long page : *pages)
            list.push_back(page);
        map["pages"] = std::move(list);
    }
    map["pageCount"] = pageCount;
    map["perPage"] = perPage;
    // Only videos get a quality, for example "vertical_1080p", which read turns back into the
    // orientation.
    if (video()) map["quality"] = json::toStd(orientation + QStringLiteral("_1080p"));
    map["auto"] = autoUpdate;
    // A fresh sync time wins. Otherwise a stored numeric "sync" is copied, and with neither the
    // key is absent.
    if (syncNowMs) {
        map["sync"] = *syncNowMs;
    } else if (const Json *sync = lenient::value(stored, "sync"); sync && sync->is_number()) {
        map["sync"] = *sync;
    }
    return map;
}

} // namespace vp
