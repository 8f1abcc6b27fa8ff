#pragma once

#include <QList>
#include <QString>

namespace vp {

// One city the world clock offers: its French name, its country or territory in French, and the
// time zone the player uses for it. Cities without a zone of their own share the zone of a nearby
// city with the same offset and rules ("Luxembourg" uses "Europe/Brussels").
struct WorldCityChoice
{
    QString name;
    QString country;
    QString zone;

    bool operator==(const WorldCityChoice &) const = default;
};

// The 110 cities offered, in the order a search walks them.
const QList<WorldCityChoice> &worldCities();

// The cities found for what the user typed, in table order, at most kWorldCityHits: those whose
// folded name contains the folded text, or else whose folded country does. Nothing is found for a
// text that folds to nothing (blanks, apostrophes, hyphens).
inline constexpr int kWorldCityHits = 8;
QList<WorldCityChoice> searchWorldCities(const QString &typed);

// Whether the "city not in the list" hint shows: something other than blanks was typed and no
// city was found, so a lone hyphen shows it while blanks alone do not.
bool showsMissingCityHint(const QString &typed, const QList<WorldCityChoice> &hits);

} // namespace vp
