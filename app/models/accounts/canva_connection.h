#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The link to the establishment's Canva account held by the maker's service.
struct CanvaConnection
{
    QString id;
    QString secret;
    QString name = {}; // the account's name, once the service gives it

    // None unless an object with text "id" and "secret"; a "name" that is not a text is empty.
    static std::optional<CanvaConnection> fromJson(const Json &json);
    Json toJson() const;

    CanvaConnection withName(const QString &accountName) const;

    bool operator==(const CanvaConnection &) const = default;
};

} // namespace vp
