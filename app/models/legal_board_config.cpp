/*
 * Reads a legal-notice board out of a programme item's extra JSON: first the file map under
 * kLegalFilesKey, then communeName, rubrics and documents from the "legal" object. Whenever a
 * container is missing or of the wrong type, the board built up to that point is returned.
 */
#include "models/legal_board_config.h"

#include "models/service_item.h"

namespace vp {

namespace {

QList<std::pair<QString, QString>> filesOf(const Json &extra)
{
    QList<std::pair<QString, QString>> files;
    const auto entry = extra.find(kLegalFilesKey);
    if (entry == extra.end() || !entry->is_object()) return files;
    // Only string paths are kept; any entry with another type is skipped.
    for (const auto &[name, path] : entry->items()) {
        if (path.is_string())
            files.append({json::toQString(name), json::toQString(path.get<std::string>())});
    }
    return files;
}

} // namespace

LegalBoardConfig LegalBoardConfig::fromItem(const PlaylistItem &item)
{
    LegalBoardConfig board;
    if (!item.extra.is_object()) return board;
    // The files are read before "legal" is checked, so they survive a board that is missing or
    // mistyped.
    board.files = filesOf(item.extra);

    const auto legal = item.extra.find("legal");
    if (legal == item.extra.end() || !legal->is_object()) return board;

    board.communeName = json::string(*legal, "communeName");
    if (const auto rubrics = legal->find("rubrics");
        rubrics != legal->end() && rubrics->is_array()) {
        for (const Json &entry : *rubrics) {
            // A rubric entry that is not an object is dropped silently.
            if (entry.is_object()) board.rubrics.append(LegalRubric::fromJson(entry));
        }
    }
    if (const auto documents = legal->find("documents");
        documents != legal->end() && documents->is_array()) {
        for (const Json &entry : *documents) {
            // An entry that LegalDocument::fromJson rejects is left out, so the list may hold
            // fewer documents than the JSON.
            if (auto document = LegalDocument::fromJson(entry)) board.documents.append(*document);
        }
    }
    return board;
}

} // namespace vp
