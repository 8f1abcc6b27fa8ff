/*
 * Turns one entry of a board's documents into a LegalDocument. An entry without a text fileName
 * and rubricId is refused.
 */
#include "models/legal_document.h"

#include "utils/uuid.h"

namespace vp {

std::optional<LegalDocument> LegalDocument::fromJson(const Json &value)
{
    if (!value.is_object()) return std::nullopt;
    const Json *fileName = json::find(value, "fileName");
    const Json *rubricId = json::find(value, "rubricId");
    if (!fileName || !fileName->is_string() || !rubricId || !rubricId->is_string())
        return std::nullopt;

    LegalDocument document;
    document.id = json::optString(value, "id").value_or(newUuid());
    document.rubricId = json::toQString(rubricId->get<std::string>());
    document.title = json::string(value, "title", document.title);
    document.fileName = json::toQString(fileName->get<std::string>());
    // A stored kind is taken as it is. Otherwise the file name decides: "Avis.PDF", once
    // lower-cased, ends with ".pdf" and gives "pdf", while "photo.jpg" gives "image".
    document.kind = json::optString(value, "kind")
                        .value_or(document.fileName.toLower().endsWith(QLatin1String(".pdf"))
                                      ? QStringLiteral("pdf")
                                      : QStringLiteral("image"));
    // A missing size counts as 0.
    document.sizeBytes = json::optInt<qint64>(value, "sizeBytes").value_or(0);
    return document;
}

} // namespace vp
