#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// One design of the linked Canva account, as the design pages list it.
struct CanvaDesign
{
    QString id;
    QString title;
    QString thumbnail = {};
    long long width = 0;
    long long height = 0;
    long long pages = 0;
    // Seconds since the Unix epoch; 0 or less when the service gives no time.
    long long updatedAt = 0;

    // None unless an object with a text "id". A blank or missing title reads as "Sans titre";
    // numbers are truncated and anything else counts as 0.
    static std::optional<CanvaDesign> fromJson(const Json &json);

    bool operator==(const CanvaDesign &) const = default;
};

} // namespace vp
