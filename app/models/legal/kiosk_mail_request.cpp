/*
 * A request holds either settings or nothing. save and clear are its only constructors, because
 * the constructor is private. toJson writes the settings as an object, or writes {"clear": true}
 * when there are none.
 */
#include "models/legal/kiosk_mail_request.h"

#include <utility>

namespace vp {

KioskMailRequest::KioskMailRequest(std::optional<KioskMailSettings> settings)
    : m_settings(std::move(settings))
{}

KioskMailRequest KioskMailRequest::save(KioskMailSettings settings)
{
    return KioskMailRequest(std::move(settings));
}

KioskMailRequest KioskMailRequest::clear()
{
    return KioskMailRequest(std::nullopt);
}

Json KioskMailRequest::toJson() const
{
    if (!m_settings) return Json{{"clear", true}};
    const KioskMailSettings &s = *m_settings;
    Json object = Json::object();
    object["host"] = json::text(s.host);
    object["port"] = s.port;
    object["security"] = json::text(s.security);
    object["fromAddress"] = json::text(s.fromAddress);
    object["username"] = json::text(s.username);
    // With no password, the key is left out and the kiosk keeps its stored one. request() never
    // sets an empty password, because it maps a blank field to none.
    if (s.password) object["password"] = json::text(*s.password);
    object["fromName"] = json::text(s.fromName);
    object["replyTo"] = json::text(s.replyTo);
    return object;
}

} // namespace vp
