#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// One Facebook Page the user allowed the maker's service to publish on.
struct MetaPage
{
    QString id;
    QString name;
    QString instagram; // the Instagram account attached to the Page, when the service knows it
    bool hasInstagram = false;

    // None for anything but an object with a text "id". A missing or blank name reads as
    // "Page Facebook"; an Instagram name alone is enough to count as having Instagram.
    static std::optional<MetaPage> fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const MetaPage &) const = default;
};

} // namespace vp
