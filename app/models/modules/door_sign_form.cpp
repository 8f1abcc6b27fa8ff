/*
 * Carries a door sign item's service settings into the form and back. read keeps the opened
 * settings in `opened` and fills the fields from them. canSave checks the name, the calendar and
 * the code. write copies `opened` and lays the fields over it, trimming texts and removing the
 * calendar keys when no provider is chosen. save hands the result to serviceModuleItem.
 */
#include "models/modules/door_sign_form.h"

#include "models/item_kind.h"
#include "models/modules/service_item.h"

#include <QRegularExpression>

namespace vp {

DoorSignForm DoorSignForm::read(const std::optional<PlaylistItem> &initial)
{
    DoorSignForm form;
    // `opened` is kept so that write can carry over the keys this form does not edit.
    form.opened = ModuleSettings(initial ? ServiceItem::serviceConfig(*initial) : Json::object());
    const ModuleSettings &cfg = form.opened;
    form.name = cfg.text("name");
    form.role = cfg.text("role");
    form.service = cfg.text("service");
    form.calendarId = cfg.text("calendarId");
    form.code = cfg.text("code");
    form.showLogo = cfg.boolean("showLogo", true);
    form.buttons = cfg.boolean("buttons", true);
    // The code toggle opens switched on whenever a code was stored.
    form.useCode = !form.code.isEmpty();
    // No calendar id means no provider, whatever "provider" holds. A stored id with any provider
    // other than ms365 reads as google.
    form.provider = form.calendarId.isEmpty()         ? none()
                    : cfg.text("provider") == ms365() ? ms365()
                                                      : google();
    // Any label other than the masculine one reads as feminine, and any theme other than "dark"
    // reads as light.
    form.busyLabel = cfg.text("busyLabel") == masculine() ? masculine() : feminine();
    form.theme = cfg.text("theme") == QLatin1String("dark") ? QStringLiteral("dark")
                                                            : QStringLiteral("light");
    form.presence = cfg.boolean("presence", false);
    // Blanks around the stored text would make the player read it as another service's
    // address: it is kept trimmed, as the meeting room keeps it.
    form.storedEmail = cfg.text("email").trimmed();
    form.storedKey = cfg.text("key");
    return form;
}

bool DoorSignForm::codeValid() const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    // The code is trimmed, then must be 4 to 8 ASCII digits: " 1234 " passes, while "123" and
    // "12a4" fail.
    return digits.match(code.trimmed()).hasMatch();
}

bool DoorSignForm::canSave() const
{
    if (name.trimmed().isEmpty()) return false;
    if (provider != none() && calendarId.trimmed().isEmpty()) return false;
    // A Microsoft 365 calendar also needs an account to be selected.
    if (provider == ms365() && !account) return false;
    // The code only counts when its toggle is on.
    return !useCode || codeValid();
}

Json DoorSignForm::write() const
{
    Json settings = opened.copy();
    settings["name"] = json::text(name.trimmed());
    ModuleSettings::setOrRemoveText(settings, "role", role);
    ModuleSettings::setOrRemoveText(settings, "service", service);
    settings["showLogo"] = showLogo;
    settings["buttons"] = buttons;
    settings["busyLabel"] = json::text(busyLabel);
    settings["theme"] = json::text(theme);
    // With the toggle off, an empty text goes in place of the code, so the stored code is cleared.
    ModuleSettings::setOrRemoveText(settings, "code", useCode ? code : QString());
    if (provider == none()) {
        // serviceModuleItem drops the provider and the credentials of a sign without one.
        settings.erase("calendarId");
        settings.erase("presence");
        return settings;
    }
    settings["calendarId"] = json::text(calendarId.trimmed());
    settings["provider"] = json::text(provider);
    const bool isMs365 = provider == ms365();
    // When no account is selected, the email and key copied from `opened` stay as they were.
    if (isMs365 && account) {
        settings["email"] = json::text(account->credentials);
        settings["key"] = json::text(account->key);
    }
    // "presence" is stored only for a Microsoft 365 sign with presence ticked; otherwise the key
    // is removed.
    ModuleSettings::setOrRemove(settings, "presence",
                                isMs365 && presence ? std::optional<Json>(true) : std::nullopt);
    return settings;
}

PlaylistItem DoorSignForm::save(const ApiKeys &keys, int durationSec,
                                const std::optional<PlaylistItem> &initial) const
{
    return serviceModuleItem(keys, write(), durationSec, initial, rawTypeOf(KindId::doorSign));
}

} // namespace vp
