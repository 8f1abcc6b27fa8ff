#pragma once

#include "utils/json_fields.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

// One Microsoft 365 organisation linked (or being linked) through the maker's service. Ready for
// room calendars once the service has given its screen key.
struct Ms365Connection
{
    QString id;
    QString secret;
    QString screenKey = {};
    QString name = {};
    QStringList domains = {};

    // None unless an object with text "id" and "secret"; other values of the wrong kind read as
    // empty, and only the text entries of "domains" are kept.
    static std::optional<Ms365Connection> fromJson(const Json &json);
    Json toJson() const;

    // What a status answer says of the organisation: an empty screen key, a blank name or an
    // empty domain list keeps what is known; new domains are kept in lower case.
    Ms365Connection withStatus(const Json &body) const;
    // Whether the domain of a mail address (after its last "@") is one of this organisation's.
    bool owns(const QString &address) const;
    QString label() const;
    // What a room item carries in place of a calendar service account.
    QString credentials() const;

    bool operator==(const Ms365Connection &) const = default;
};

// The connection identifier that a room item's credentials text names, if any.
std::optional<QString> ms365ConnectionIdOf(const std::optional<QString> &credentials);

} // namespace vp
