#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// One folder of a legal-notice board: a tile of the kiosk's home page, or a sub-folder of one.
struct LegalRubric
{
    QString id{};
    QString name = QStringLiteral("Rubrique");
    std::optional<QString> subtitle{};
    std::optional<QString> picto{};
    std::optional<QString> iconFileName{};
    QString iconBg = QStringLiteral("color"); // "color", "white" or "none"
    QString color = QStringLiteral("#2C5D8A");
    QString defaultDuration = QStringLiteral("2m");
    std::optional<QString> parentId{}; // none for a rubric of the home page

    // Missing keys take the defaults above (a missing id a new one); a key holding another JSON
    // type throws JsonTypeError. `object` must be an object.
    static LegalRubric fromJson(const Json &object);
    // The players' form: a customer image replaces the pictogram, and a blank subtitle is left
    // out.
    Json toJson() const;

    friend bool operator==(const LegalRubric &, const LegalRubric &) = default;
};

} // namespace vp
