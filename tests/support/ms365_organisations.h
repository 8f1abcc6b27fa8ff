#pragma once

// Organisations and answers shared by the tests of the Microsoft 365 linking and of its panel.

#include "models/accounts/ms365_connection.h"
#include "utils/json_fields.h"

#include <QString>

namespace vp::test {

// A linked organisation "Org <id>" of one mail domain, ready with screen key `key` unless it is
// empty.
inline Ms365Connection org(const char *id, const char *domain, const char *key = "K")
{
    return Ms365Connection{QString::fromUtf8(id),
                           QStringLiteral("secret-") + QString::fromUtf8(id),
                           QString::fromUtf8(key),
                           QStringLiteral("Org ") + QString::fromUtf8(id),
                           {QString::fromUtf8(domain)}};
}

// A status answer: the organisation "Mairie" is linked with screen key `key`.
inline Json connected(const char *key, const char *domain)
{
    return {{"state", "connected"},
            {"screenKey", key},
            {"name", "Mairie"},
            {"domains", Json::array({domain})}};
}

} // namespace vp::test
