/*
 * Turns a world clock module's stored settings into an editable form and back. read builds the
 * form from an item's module config, and add, move and remove edit its cities. write lays the
 * form's keys over the settings map read at opening, and save wraps them into a playlist item. The
 * flat and round forms share one struct; round chooses the item's kind, the default for seconds,
 * and whether perCity and roundLayout are written or erased.
 */
#include "models/modules/world_clock_form.h"

#include "models/item_kind.h"
#include "models/modules/dial_numerals.h"
#include "models/modules/header_flags.h"
#include "models/modules/info_item.h"
#include "utils/whole_number.h"

#include <algorithm>
#include <cmath>

namespace vp {

namespace {

// Dark preset, used both by read's colour fallbacks and by applyTheme for any theme but light, so
// a new module opens matching the dark theme.
const QColor kDarkBg(0xFF13324A);
const QColor kDarkInk(0xFFFFFFFF);
const QColor kDarkAccent(0xFFF4B331);

// Cities whose element is a map with a non-empty "zone"; the name falls back to the zone.
QList<WorldClockCity> storedCities(const Json &settings)
{
    QList<WorldClockCity> cities;
    const auto list = settings.find("cities");
    if (list == settings.end() || !list->is_array()) return cities;
    for (const Json &element : *list) {
        if (!element.is_object()) continue;
        const auto zone = element.find("zone");
        // Elements without a non-empty text zone are skipped, so a list made only of such elements
        // reads as empty.
        if (zone == element.end() || !zone->is_string() || zone->get<std::string>().empty()) {
            continue;
        }
        const QString zoneText = json::toQString(zone->get<std::string>());
        const auto name = element.find("name");
        // A missing or non-text name falls back to the zone: an element holding only "zone":
        // "Asia/Tokyo" reads with name and zone both "Asia/Tokyo".
        cities.append({name != element.end() && name->is_string()
                           ? json::toQString(name->get<std::string>())
                           : zoneText,
                       zoneText});
    }
    return cities;
}

// The stored seconds as the field shows them: any number, rounded half away from zero.
QString perCityShown(const Json &settings)
{
    const auto value = settings.find("perCity");
    if (value == settings.end() || !value->is_number()) {
        return QString::number(WorldClockForm::kDefaultPerCity);
    }
    // std::round goes half away from zero, so 7.5 shows "8" and -2.5 shows "-3"; no 2..60 bound
    // applies here, perCitySec applies it at save.
    return QString::number(json::clampToInteger<qint64>(std::round(value->get<double>())));
}

} // namespace

QList<WorldClockCity> WorldClockForm::defaultCities()
{
    return {
        {QStringLiteral("Paris"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("New York"), QStringLiteral("America/New_York")},
        {QStringLiteral("Pékin"), QStringLiteral("Asia/Shanghai")},
    };
}

WorldClockForm WorldClockForm::read(const std::optional<PlaylistItem> &initial, bool round)
{
    const ModuleSettings settings(initial ? InfoItem::moduleConfig(*initial) : Json::object());
    const Json &opened = settings.opened();
    WorldClockForm form;
    form.round = round;
    form.cities = storedCities(opened);
    // Defaults only for a new module: an edited item whose list is empty or unreadable opens with
    // no cities, and canSave stays false until one is added.
    if (!initial && form.cities.isEmpty()) form.cities = defaultCities();
    form.perCityText = perCityShown(opened);
    // Any style other than exactly "digital" (missing, misspelt, another type) reads as analog, so
    // a freshly read form holds one of the two.
    form.style = settings.text("style") == QLatin1String("digital") ? QStringLiteral("digital")
                                                                    : QStringLiteral("analog");
    const auto numerals = opened.find("numerals");
    // Passes the raw value, or null when the key is absent, leaving odd values to
    // normalizeDialNumerals.
    form.numerals = normalizeDialNumerals(numerals == opened.end() ? nullptr : &*numerals);
    form.dayNight = settings.boolean("dayNight", true);
    // With no stored key, the seconds hand is on for the round form and off for the flat one.
    form.seconds = settings.boolean("seconds", round);
    form.bg = settings.color("bg", kDarkBg);
    form.ink = settings.color("ink", kDarkInk);
    form.accent = settings.color("accent", kDarkAccent);
    form.roundLayout = settings.text("roundLayout") == QLatin1String("compact")
                           ? QStringLiteral("compact")
                           : QStringLiteral("scroll");
    // A new module passes null, so headerFlag's own default decides both flags there.
    const PlaylistItem *item = initial ? &*initial : nullptr;
    form.headerLogo = headerFlag(item, kHeaderLogoKey);
    form.headerClock = headerFlag(item, kHeaderClockKey);
    return form;
}

QString WorldClockForm::rawType() const
{
    return rawTypeOf(round ? KindId::roundWorldClock : KindId::worldClock);
}

bool WorldClockForm::add(const WorldCityChoice &choice)
{
    // Refuses only once kMaxCities (6) cities are held; duplicates are not checked.
    if (!canAddCity()) return false;
    cities.append({choice.name, choice.zone});
    return true;
}

bool WorldClockForm::move(int index, int step)
{
    // Both ends must be in range, so moving the first city up (index 0, step -1) or the last one
    // down returns false; with [A, B, C], move(0, 2) gives [B, C, A].
    const int target = index + step;
    if (index < 0 || index >= cities.size() || target < 0 || target >= cities.size()) {
        return false;
    }
    cities.move(index, target);
    return true;
}

bool WorldClockForm::remove(int index)
{
    if (index < 0 || index >= cities.size()) return false;
    cities.removeAt(index);
    return true;
}

void WorldClockForm::applyTheme(const QString &theme)
{
    if (theme == QLatin1String("light")) {
        bg = QColor(0xFFF3F5F8);
        ink = QColor(0xFF14324F);
        accent = QColor(0xFFD9822B);
    } else {
        bg = kDarkBg;
        ink = kDarkInk;
        accent = kDarkAccent;
    }
}

// "1" gives 2, "90" gives 60, and an unreadable text gives 5.
int WorldClockForm::perCitySec(const QString &text)
{
    return std::clamp(readWholeNumber(text).value_or(kDefaultPerCity), kLowestPerCity,
                      kHighestPerCity);
}

std::optional<QString> WorldClockForm::durationHelp() const
{
    // No hint when all cities are on screen at once (compact layout) or there is only one.
    if (!round || isCompact() || cities.size() < 2) return std::nullopt;
    // Three cities with "10" typed give 30 s; with "abc" typed they give 15 s.
    return QStringLiteral("Au moins %1 s pour voir toutes les villes")
        .arg(perCitySec(perCityText) * cities.size());
}

Json WorldClockForm::write(const ModuleSettings &opened) const
{
    // Starting from the opened map keeps keys this form does not know, which pass through the save
    // unchanged.
    Json settings = opened.copy();
    Json list = Json::array();
    for (const WorldClockCity &city : cities) {
        list.push_back({{"name", json::toStd(city.name)}, {"zone", json::toStd(city.zone)}});
    }
    settings["cities"] = std::move(list);
    settings["style"] = json::toStd(style);
    settings["numerals"] = json::toStd(numerals);
    settings["dayNight"] = dayNight;
    settings["seconds"] = seconds;
    ModuleSettings::setColor(settings, "bg", bg);
    ModuleSettings::setColor(settings, "ink", ink);
    ModuleSettings::setColor(settings, "accent", accent);
    // perCity is stored already clamped, so a typed "90" is saved as 60; a flat item never carries
    // the two round keys, even when the opened map held them.
    if (round) {
        settings["perCity"] = perCitySec(perCityText);
        settings["roundLayout"] = json::toStd(roundLayout);
    } else {
        settings.erase("perCity");
        settings.erase("roundLayout");
    }
    return settings;
}

PlaylistItem WorldClockForm::save(const ApiKeys &keys, const ModuleSettings &opened,
                                  int durationSec, const std::optional<PlaylistItem> &initial) const
{
    const PlaylistItem built =
        ModuleSettings::saveInfo(keys, write(opened), durationSec, initial, rawType());
    // The round screen has no header: its flags are dropped whatever the item held.
    return withHeaderFlags(built, !round && headerClock, !round && headerLogo);
}

} // namespace vp
