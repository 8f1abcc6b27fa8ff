#pragma once

#include "models/playlist_item.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vp {

// How a programme item is named and summed up on screen: the editor's tiles, the round-screen
// guard and the programmes tab all use these, so an item reads the same everywhere. None of them
// fails: settings of the wrong type count as missing.

// The one-line title of any item.
QString titleOf(const PlaylistItem &item);
// The line under the title. `today` (the local date) picks the next birthday of a birthdays
// module.
QString subtitleOf(const PlaylistItem &item, const QDate &today);

// Both at once, as titleOf and subtitleOf give them: an item whose two lines read the same
// settings (a board's thousands of documents, counted) reads them once.
struct ItemTexts
{
    QString title;
    QString subtitle;

    bool operator==(const ItemTexts &) const = default;
};
ItemTexts textsOf(const PlaylistItem &item, const QDate &today);

QString serviceTitle(const PlaylistItem &item);
QString serviceSubtitle(const PlaylistItem &item);
QString infoFamilyTitle(const PlaylistItem &item);
QString infoFamilySubtitle(const PlaylistItem &item, const QDate &today);

struct NextBirthday
{
    QString name;
    int day = 0; // as stored, even when this year's month is shorter
    int month = 0;
    int daysAway = 0;
};

// The person of a birthdays module's "people" list whose birthday comes first from `today`
// (today's counts, at 0 days), within 400 days; the earlier entry on a tie.
std::optional<NextBirthday> nextBirthday(const Json &people, const QDate &today);

} // namespace vp
