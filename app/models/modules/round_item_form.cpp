/*
 * Converts the stored settings of the round clock and round weather modules into the fields of
 * their form, and back. read fills every field from a ModuleSettings map, using defaults where
 * keys are missing. The dialog then edits the fields. write lays the form's keys over a copy of
 * the map it is given, so it should get the same map read at opening. canSave, cityValue and
 * cityName serve the weather's city field and decide when the weather may be saved.
 */
#include "models/modules/round_item_form.h"

#include "models/item_kind.h"
#include "models/modules/dial_numerals.h"

namespace vp {

namespace {

const QColor kClockBackground(0x0E, 0x27, 0x40);
const QColor kWeatherBackground(0x1B, 0x4F, 0x86);
const QColor kInk(Qt::white);
const QColor kAccent(0xF4, 0xB3, 0x31);

} // namespace

QColor RoundItemForm::defaultBackground(bool isClock)
{
    return isClock ? kClockBackground : kWeatherBackground;
}

RoundItemForm RoundItemForm::read(const QString &rawType, const ModuleSettings &settings)
{
    RoundItemForm form;
    // Any raw type other than the round weather's is treated as the clock, unknown ones included.
    form.isClock = rawType != rawTypeOf(KindId::roundWeather);
    form.style = settings.oneOf("style", {QStringLiteral("digital")}, QStringLiteral("analog"));
    form.numerals = normalizeDialNumerals(json::find(settings.opened(), "numerals"));
    form.bg = settings.color("bg", defaultBackground(form.isClock));
    form.ink = settings.color("ink", kInk);
    form.accent = settings.color("accent", kAccent);
    form.showDate = settings.boolean("showDate", true);
    form.showSeconds = settings.boolean("showSeconds", true);
    // autoBg is on whenever no "bg" text is stored. The bg field above still gets the type's
    // default colour for the swatch.
    form.autoBg = !settings.hasText("bg");
    form.label = settings.text("label");
    form.city = settings.text("city");
    return form;
}

Json RoundItemForm::write(const ModuleSettings &settings) const
{
    Json out = settings.copy();
    if (isClock) {
        ModuleSettings::setOrRemove(
            out, "style",
            json::text(isDigital() ? QStringLiteral("digital") : QStringLiteral("analog")));
        // The numerals are normalised again on the way out, so a value changed on the form after
        // reading is still written as a known code.
        ModuleSettings::setOrRemove(out, "numerals", json::text(normalizeDialNumerals(numerals)));
        ModuleSettings::setColor(out, "bg", bg);
        ModuleSettings::setColor(out, "ink", ink);
        ModuleSettings::setColor(out, "accent", accent);
        ModuleSettings::setOrRemove(out, "showDate", Json(showDate));
        ModuleSettings::setOrRemove(out, "showSeconds", Json(showSeconds));
        // The players have no logo to show on the clock.
        ModuleSettings::setOrRemove(out, "showLogo", Json(false));
        ModuleSettings::setOrRemoveText(out, "label", label);
    } else {
        // The weather writes only its city and background. The clock keys stay untouched in the
        // copy.
        ModuleSettings::setOrRemove(out, "city", json::text(cityValue(city)));
        if (autoBg) {
            ModuleSettings::setOrRemove(out, "bg", std::nullopt);
        } else {
            ModuleSettings::setColor(out, "bg", bg);
        }
    }
    return out;
}

bool RoundItemForm::canSave() const
{
    return isClock || !city.trimmed().isEmpty();
}

QString RoundItemForm::cityValue(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    // Worked cases: "  Lyon " becomes "Lyon,FR", "Genève,CH" is kept as typed, and blank input
    // stays empty.
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char(','))) return trimmed;
    return trimmed + QStringLiteral(",FR");
}

QString RoundItemForm::cityName(const QString &typed)
{
    // cityValue runs first, so "Lyon" and "Lyon,FR" both give "Lyon".
    return cityValue(typed).section(QLatin1Char(','), 0, 0);
}

} // namespace vp
