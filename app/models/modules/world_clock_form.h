#pragma once

#include "models/modules/module_settings.h"
#include "models/modules/world_city.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// One clock of the world clock module: the name shown under it and the time zone the player
// computes its time in.
struct WorldClockCity
{
    QString name;
    QString zone;

    bool operator==(const WorldClockCity &) const = default;
};

// The form of the world clock module, flat ("world_clock") or round ("round_world_clock"): what
// it shows when it opens, what each action changes, and the item its save builds.
struct WorldClockForm
{
    static constexpr int kMaxCities = 6;
    static constexpr int kDefaultPerCity = 5;
    static constexpr int kLowestPerCity = 2;
    static constexpr int kHighestPerCity = 60;

    bool round = false;
    QList<WorldClockCity> cities;
    // "analog" (hands) or "digital" (figures).
    QString style = QStringLiteral("analog");
    QString numerals = QStringLiteral("all");
    bool dayNight = true;
    bool seconds = false;
    QColor bg;
    QColor ink;
    QColor accent;
    // Round form: "scroll" (one city at a time) or "compact" (the others small under the first).
    QString roundLayout = QStringLiteral("scroll");
    // Round form: the seconds each city stays shown, as typed.
    QString perCityText = QStringLiteral("5");
    bool headerLogo = false;
    bool headerClock = false;

    // A new module (no `initial`) starts with Paris, New York and Beijing; an edited one shows
    // only the cities it holds, none when its list is empty or unreadable.
    static WorldClockForm read(const std::optional<PlaylistItem> &initial, bool round);
    static QList<WorldClockCity> defaultCities();

    QString rawType() const;
    bool isDigital() const { return style == QLatin1String("digital"); }
    bool isCompact() const { return roundLayout == QLatin1String("compact"); }
    bool canSave() const { return !cities.isEmpty(); }
    bool canAddCity() const { return cities.size() < kMaxCities; }

    // Each returns false and changes nothing when it cannot apply. The same city may be added
    // twice: a list that shows it twice is the user's choice.
    bool add(const WorldCityChoice &choice);
    bool move(int index, int step);
    bool remove(int index);

    // The colours of the "light" preset, or of "dark" for any other value.
    void applyTheme(const QString &theme);

    // The typed per-city seconds, 5 when unreadable, kept within 2..60.
    static int perCitySec(const QString &text);
    // "Au moins N s pour voir toutes les villes" under the duration, only in the round form's
    // scroll layout with two cities or more.
    std::optional<QString> durationHelp() const;

    // The settings to save: the map read at opening with this form's keys written over it.
    Json write(const ModuleSettings &opened) const;
    // The item to return: the settings, the duration and, on the flat form only, the header
    // flags; an edited item keeps its identifier and its other keys.
    PlaylistItem save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;
};

} // namespace vp
