/*
 * Connects the day information item and its form. read pulls the block toggles, theme, background
 * and header flags from a stored item's module settings. write lays the form over the settings
 * opened with the item. save builds the item from those settings and adds the header flags. The
 * round variant always writes the on-this-day block and both header flags as off.
 */
#include "models/modules/day_info_form.h"

#include "models/item_kind.h"
#include "models/modules/header_flags.h"
#include "models/modules/info_item.h"

namespace vp {

DayInfoForm DayInfoForm::read(const std::optional<PlaylistItem> &initial, bool round)
{
    // A new item reads from an empty object, so each field takes the default given in its call.
    const ModuleSettings settings(initial ? InfoItem::moduleConfig(*initial) : Json::object());
    DayInfoForm form;
    form.round = round;
    form.fete = settings.boolean("fete", true);
    form.ephemeride = settings.boolean("ephemeride", true);
    form.quote = settings.boolean("quote", true);
    form.fact = settings.boolean("fact", true);
    form.rotate = settings.boolean("rotate", false);
    // Any theme other than exactly "navy", including an absent one, reads as "cream".
    form.theme = settings.text("theme") == QLatin1String("navy") ? QStringLiteral("navy")
                                                                 : QStringLiteral("cream");
    // A stored text that is no colour still means the user chose a background of their own.
    form.customBg = settings.hasText("bg");
    form.bg = settings.color("bg", defaultCustomBg());
    const PlaylistItem *item = initial ? &*initial : nullptr;
    form.headerLogo = headerFlag(item, kHeaderLogoKey);
    form.headerClock = headerFlag(item, kHeaderClockKey);
    return form;
}

QString DayInfoForm::rawType() const
{
    return rawTypeOf(round ? KindId::roundDay : KindId::dayInfo);
}

bool DayInfoForm::canSave() const
{
    // On the round screen a form with only the on-this-day block ticked cannot be saved.
    return fete || (!round && ephemeride) || quote || fact;
}

Json DayInfoForm::write(const ModuleSettings &opened) const
{
    // Starting from a copy of the opened settings keeps the keys this form does not edit.
    Json settings = opened.copy();
    settings["fete"] = fete;
    settings["ephemeride"] = !round && ephemeride;
    settings["quote"] = quote;
    settings["fact"] = fact;
    settings["rotate"] = rotate;
    settings["theme"] = json::toStd(theme);
    // With the custom background off, "bg" is cleared instead of storing the kept colour, so the
    // next read sees no custom background.
    if (customBg) {
        ModuleSettings::setColor(settings, "bg", bg);
    } else {
        ModuleSettings::setOrRemove(settings, "bg", std::nullopt);
    }
    return settings;
}

PlaylistItem DayInfoForm::save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                               const std::optional<PlaylistItem> &initial) const
{
    const PlaylistItem built =
        ModuleSettings::saveInfo(keys, write(opened), durationSec, initial, rawType());
    // The arguments go clock first, then logo. Round screens always save both flags off, whatever
    // the form holds.
    return withHeaderFlags(built, !round && headerClock, !round && headerLogo);
}

} // namespace vp
