/*
 * Reads one rubric of a board from its JSON and writes it back in the form the players read.
 * fromJson starts from the struct's own defaults, so each key that is absent keeps its default
 * value.
 */
#include "models/legal/legal_rubric.h"

#include "utils/uuid.h"

namespace vp {

LegalRubric LegalRubric::fromJson(const Json &object)
{
    LegalRubric rubric;
    // An entry without an id gets a fresh one from newUuid, so two reads of the same entry give it
    // two different ids.
    rubric.id = json::optString(object, "id").value_or(newUuid());
    rubric.name = json::string(object, "name", rubric.name);
    rubric.subtitle = json::optString(object, "subtitle");
    rubric.picto = json::optString(object, "picto");
    rubric.iconFileName = json::optString(object, "iconFileName");
    rubric.iconBg = json::string(object, "iconBg", rubric.iconBg);
    rubric.color = json::string(object, "color", rubric.color);
    rubric.defaultDuration = json::string(object, "defaultDuration", rubric.defaultDuration);
    rubric.parentId = json::optString(object, "parentId");
    return rubric;
}

Json LegalRubric::toJson() const
{
    Json object = Json::object();
    object["id"] = json::text(id);
    object["name"] = json::text(name);
    // The subtitle goes out trimmed, so "  Avis " is written as "Avis", and a subtitle of only
    // spaces is not written at all.
    if (const QString shown = subtitle.value_or(QString()).trimmed(); !shown.isEmpty())
        object["subtitle"] = json::text(shown);
    // When both are set, only iconFileName is written, so reading this output back loses the
    // picto.
    if (iconFileName)
        object["iconFileName"] = json::text(*iconFileName);
    else if (picto)
        object["picto"] = json::text(*picto);
    object["iconBg"] = json::text(iconBg);
    object["color"] = json::text(color);
    object["defaultDuration"] = json::text(defaultDuration);
    if (parentId) object["parentId"] = json::text(*parentId);
    return object;
}

} // namespace vp
