#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The link to the establishment's TikTok account held by the maker's service.
struct TikTokConnection
{
    QString id;
    QString secret;
    QString name = {}; // the account's display name, once the service gives it
    bool canList = true;
    bool canUpload = true;

    // None unless an object with text "id" and "secret"; each right is granted unless stored
    // as exactly false.
    static std::optional<TikTokConnection> fromJson(const Json &json);
    Json toJson() const;

    // What a status answer says of the account: a blank name or a right that is not a boolean
    // keeps what is known.
    TikTokConnection withStatus(const Json &body) const;

    bool operator==(const TikTokConnection &) const = default;
};

} // namespace vp
