#pragma once

#include "models/accounts/meta_page.h"
#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The link to the establishment's Facebook Page held by the maker's service: the identifier and
// secret it issued, and the Page chosen for publishing.
struct MetaConnection
{
    QString id;
    QString secret;
    std::optional<MetaPage> page;

    // None unless an object with text "id" and "secret"; a "page" that does not read is none.
    static std::optional<MetaConnection> fromJson(const Json &json);
    // "page" only when a Page is chosen.
    Json toJson() const;

    MetaConnection withPage(std::optional<MetaPage> chosen) const;

    bool operator==(const MetaConnection &) const = default;
};

} // namespace vp
