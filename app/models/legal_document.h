#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// One document posted on a legal-notice board: a PDF or a photo, inside one rubric.
struct LegalDocument
{
    QString id{};
    QString rubricId{};
    QString title = QStringLiteral("Document");
    QString fileName{}; // name on the player, a key of the board's files
    QString kind{};     // "pdf" or "image"
    qint64 sizeBytes = 0;

    // Nothing when the entry cannot be used: it is not an object, or "fileName" or "rubricId" is
    // not a text. Other missing keys take their defaults (the kind follows the file name); any
    // other key holding another JSON type throws JsonTypeError.
    static std::optional<LegalDocument> fromJson(const Json &value);
};

} // namespace vp
