/*
 * Converts a legal-notice board between a programme item's JSON and LegalBoardConfig, and answers
 * questions about its rubric tree. One reader, `readBoard`, serves both `fromItem` and
 * `summaryOf`: it reads leniently, then cuts over-long free texts and counts how many were cut.
 * `toItem` and `toWire` write the board back for the players, keeping only the files in use and
 * the documents whose rubric still exists. Rubric queries are answered either by walking the lists
 * of the config or, through LegalBoardIndex, by hash look-ups built once. The index keeps pointers
 * into the board, so it is only valid while the board is unchanged.
 */
#include "models/legal/legal_board_config.h"

#include "models/item_kind.h"
#include "models/legal/legal_picto.h"
#include "models/modules/service_item.h"
#include "utils/outside_text.h"
#include "utils/uuid.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace vp {

namespace {

// Gives the name → path pairs of the files object in the object's own iteration order. Entries
// whose path is not a string are skipped, and a missing or non-object key gives an empty list.
QList<std::pair<QString, QString>> filesOf(const Json &extra)
{
    QList<std::pair<QString, QString>> files;
    const auto entry = extra.find(kLegalFilesKey);
    if (entry == extra.end() || !entry->is_object()) return files;
    for (const auto &[name, path] : entry->items()) {
        if (path.is_string())
            files.append({json::toQString(name), json::toQString(path.get<std::string>())});
    }
    return files;
}

// The object under `key`; an empty one when it is missing or of another kind.
const Json &objectAt(const Json &object, std::string_view key)
{
    // The empty object is static so the reference returned for a missing key stays valid after the
    // function returns.
    static const Json empty = Json::object();
    const Json *value = json::find(object, key);
    return value && value->is_object() ? *value : empty;
}

// Only a stored boolean equal to `expected` counts. A missing key, null or the string "false" all
// give false, which is why `!isExactly(..., false)` defaults to true.
bool isExactly(const Json &object, std::string_view key, bool expected)
{
    const Json *value = json::find(object, key);
    return value && value->is_boolean() && value->get<bool>() == expected;
}

// `read` returns an optional, and every entry it rejects with nullopt is dropped. A missing or
// non-array key gives an empty list.
template <typename Record, typename Read>
QList<Record> listAt(const Json &object, std::string_view key, Read read)
{
    QList<Record> records;
    const Json *list = json::find(object, key);
    if (!list || !list->is_array()) return records;
    records.reserve(static_cast<qsizetype>(list->size()));
    for (const Json &entry : *list) {
        if (std::optional<Record> record = read(entry)) records.append(std::move(*record));
    }
    return records;
}

// A missing text and a blank one both become an empty string.
QString nonBlank(const std::optional<QString> &text)
{
    return text.value_or(QString()).trimmed();
}

// A text of exactly kLegalMaxTextLength units is left as it is; each longer text adds one to
// `cuts`.
void bound(QString &text, int &cuts)
{
    if (text.size() <= kLegalMaxTextLength) return;
    text = cutWithEllipsis(text, kLegalMaxTextLength);
    ++cuts;
}

void bound(std::optional<QString> &text, int &cuts)
{
    if (text) bound(*text, cuts);
}

// Each call draws a new uuid, so two boards built by `withDefaults` share no rubric id. A null
// subtitle leaves the rubric's default subtitle.
LegalRubric starterRubric(const char *name, const char *subtitle, const char *picto,
                          const char *colorName, const char *duration)
{
    LegalRubric rubric;
    rubric.id = newUuid();
    rubric.name = QString::fromUtf8(name);
    if (subtitle) rubric.subtitle = QString::fromUtf8(subtitle);
    rubric.picto = QString::fromLatin1(picto);
    rubric.color = LegalPicto::color(colorName);
    rubric.defaultDuration = QString::fromLatin1(duration);
    return rubric;
}

} // namespace

LegalBoardConfig LegalBoardConfig::withDefaults()
{
    LegalBoardConfig board;
    board.rubrics = {
        starterRubric("État civil", "Publications de mariage", "famille", "rose", "10d"),
        starterRubric("Urbanisme", "Permis, déclarations", "maison", "vert", "2m"),
        starterRubric("Marchés publics", "Avis, attributions", "marches", "marine", "until"),
        starterRubric("Arrêtés et délibérations", nullptr, "marteau", "violet", "2m"),
        starterRubric("Enquêtes publiques", nullptr, "loupe", "orange", "until"),
        starterRubric("Avis divers", nullptr, "megaphone", "gris", "1m"),
    };
    return board;
}

namespace {

// The board stored in `item`, as fromItem reads it; with `documentCount`, its documents are
// counted there rather than read, and its files are not read.
LegalBoardConfig readBoard(const PlaylistItem &item, const QDateTime &now, int *cutTexts,
                           int *documentCount)
{
    LegalBoardConfig board;
    if (!item.extra.is_object()) return board;
    // Files are only needed for a full read; `summaryOf` passes a counter and skips them.
    if (!documentCount) board.files = filesOf(item.extra);

    const auto found = item.extra.find("legal");
    if (found == item.extra.end() || !found->is_object()) return board;
    const Json &legal = *found;
    const Json &ticker = objectAt(legal, "ticker");
    const Json &background = objectAt(legal, "background");
    const Json &weather = objectAt(legal, "weather");

    // Entries that are not objects are dropped before LegalRubric::fromJson sees them.
    board.rubrics = listAt<LegalRubric>(legal, "rubrics", [](const Json &entry) {
        return entry.is_object() ? std::optional(LegalRubric::fromJson(entry)) : std::nullopt;
    });
    if (documentCount) {
        // Counts the entries LegalDocument::isReadable accepts in place of building each document.
        // A missing or non-array list counts 0.
        const Json *list = json::find(legal, "documents");
        *documentCount =
            list && list->is_array()
                ? int(std::count_if(list->begin(), list->end(), &LegalDocument::isReadable))
                : 0;
    } else {
        board.documents = listAt<LegalDocument>(legal, "documents", [&now](const Json &entry) {
            return LegalDocument::fromJson(entry, now);
        });
    }

    board.communeName = json::string(legal, "communeName");
    board.subtitle = json::string(legal, "subtitle", board.subtitle);
    board.logoFileName = json::optString(legal, "logoFileName");
    // The clock and e-mail stay on unless stored as exactly false.
    board.showClock = !isExactly(legal, "showClock", false);
    board.tickerMode = json::string(ticker, "mode", board.tickerMode);
    board.tickerFeedUrl = json::optString(ticker, "feedUrl");
    board.tickerText = json::optString(ticker, "text");
    board.backgroundFileName = json::optString(background, "fileName");
    board.backgroundColor = json::string(background, "color", board.backgroundColor);
    board.inactivitySec = json::optInt<int>(legal, "inactivitySec").value_or(board.inactivitySec);
    board.emailEnabled = !isExactly(legal, "emailEnabled", false);
    board.weatherCity = json::string(weather, "city").trimmed();
    // No separate weather flag is read: weather is on exactly when a non-blank city is stored,
    // which matches `toWire` writing the weather only in that case.
    board.weatherEnabled = !board.weatherCity.isEmpty();
    const Json *expiry = json::find(legal, "expiry");
    // Only the text "manual" keeps expired documents; "auto", a missing key or any other value
    // gives false.
    board.keepExpired = expiry && *expiry == "manual";
    if (const Json *minutes = json::find(legal, "idleSwitchMin"); minutes && minutes->is_number())
        board.idleSwitchMin = json::clampToInteger<int>(std::round(minutes->get<double>()));
    board.idleLoop = isExactly(legal, "idleLoop", true);
    if (const Json *message = json::find(legal, "idleMessage"); message && message->is_string())
        board.idleMessage = json::toQString(message->get<std::string>());

    // Cutting happens after every field is read, so `cuts` covers all free texts. Document titles
    // are only cut on a full read, because `summaryOf` leaves `documents` empty.
    int cuts = 0;
    for (QString *text :
         {&board.communeName, &board.subtitle, &board.weatherCity, &board.idleMessage})
        bound(*text, cuts);
    bound(board.tickerFeedUrl, cuts);
    bound(board.tickerText, cuts);
    for (LegalRubric &rubric : board.rubrics) {
        bound(rubric.name, cuts);
        bound(rubric.subtitle, cuts);
    }
    for (LegalDocument &document : board.documents)
        bound(document.title, cuts);
    // The count is only reported when the caller asked for it.
    if (cutTexts) *cutTexts = cuts;
    return board;
}

} // namespace

LegalBoardConfig LegalBoardConfig::fromItem(const PlaylistItem &item, const QDateTime &now,
                                            int *cutTexts)
{
    // A null counter selects the full read, with files and documents.
    return readBoard(item, now, cutTexts, nullptr);
}

LegalBoardConfig::Summary LegalBoardConfig::summaryOf(const PlaylistItem &item)
{
    // Titles never read a document's publication time: none is given.
    int documents = 0;
    const LegalBoardConfig board = readBoard(item, QDateTime{}, nullptr, &documents);
    // The commune name is already cut as `fromItem` would cut it.
    return {board.communeName, int(board.rubrics.size()), documents};
}

// Edits the raw JSON in place instead of building a board, so every other key of each document
// stays exactly as stored.
int LegalBoardConfig::boundDocumentTitles(PlaylistItem &item)
{
    if (!item.extra.is_object()) return 0;
    const auto legal = item.extra.find("legal");
    if (legal == item.extra.end() || !legal->is_object()) return 0;
    const auto documents = legal->find("documents");
    if (documents == legal->end() || !documents->is_array()) return 0;
    int cuts = 0;
    for (Json &document : *documents) {
        if (!document.is_object()) continue;
        const auto title = document.find("title");
        // A text of no more bytes than the limit has no more UTF-16 units either.
        if (title == document.end() || !title->is_string() ||
            title->get_ref<const std::string &>().size() <= std::size_t(kLegalMaxTextLength))
            continue;
        // Passing the byte check does not mean the title is too long. For example, 1200 bytes of
        // two-byte accented letters is only 600 units, so `bound` leaves it alone and the JSON is
        // not rewritten.
        QString text = json::toQString(title->get_ref<const std::string &>());
        const int before = cuts;
        bound(text, cuts);
        // The title is rewritten only when `bound` actually cut it.
        if (cuts > before) *title = json::text(text);
    }
    return cuts;
}

std::optional<QString> LegalBoardConfig::tooLargeReason(const PlaylistItem &item)
{
    // The rubrics fromItem would read, counted without reading them.
    qsizetype count = 0;
    // Follows `readBoard`'s rule: a non-object "legal" or a rubric entry that is not an object is
    // not counted.
    if (const Json *legal = item.extra.is_object() ? json::find(item.extra, "legal") : nullptr;
        legal && legal->is_object()) {
        if (const Json *list = json::find(*legal, "rubrics"); list && list->is_array())
            count = std::count_if(list->begin(), list->end(),
                                  [](const Json &entry) { return entry.is_object(); });
    }
    // Exactly kLegalMaxRubrics rubrics still opens; one more gives the reason.
    if (count <= kLegalMaxRubrics) return std::nullopt;
    return QStringLiteral("Cet affichage légal compte %1 rubriques ; l’éditeur en ouvre %2 au "
                          "plus. Il reste tel qu’il est enregistré.")
        .arg(count)
        .arg(kLegalMaxRubrics);
}

PlaylistItem LegalBoardConfig::toItem(const QString &id, const QString &weatherApiKey) const
{
    PlaylistItem item;
    item.id = id;
    // The type is left unknown; the kind travels in `rawType`.
    item.type = PlaylistItemType::unknown;
    item.rawType = rawTypeOf(KindId::legalBoard);
    // A board may carry thousands of files: ordered_json's own operator[] would cost the square.
    Json files = Json::object();
    json::ObjectWriter writer(files);
    for (const auto &[name, path] : usedFiles())
        writer[json::toStd(name)] = json::text(path);
    // `extra` holds only these two keys.
    item.extra = Json::object();
    item.extra["legal"] = toWire(weatherApiKey);
    item.extra[kLegalFilesKey] = std::move(files);
    return item;
}

Json LegalBoardConfig::toWire(const QString &weatherApiKey) const
{
    Json wire = Json::object();
    wire["communeName"] = json::text(communeName.trimmed());
    const QString title = subtitle.trimmed();
    // A subtitle that is blank after trimming is written as the default.
    wire["subtitle"] = json::text(title.isEmpty() ? QStringLiteral("Affichage légal") : title);
    if (logoFileName) wire["logoFileName"] = json::text(*logoFileName);
    wire["showClock"] = showClock;

    Json ticker = Json::object();
    ticker["mode"] = json::text(tickerMode);
    // Only the current mode's field is written, and only when it is non-blank; mode "none" writes
    // the mode alone, so the other mode's URL or text is dropped.
    if (tickerMode == QLatin1String("rss")) {
        if (const QString url = nonBlank(tickerFeedUrl); !url.isEmpty())
            ticker["feedUrl"] = json::text(url);
    } else if (tickerMode == QLatin1String("text")) {
        if (const QString text = nonBlank(tickerText); !text.isEmpty())
            ticker["text"] = json::text(text);
    }
    wire["ticker"] = std::move(ticker);

    Json background = Json::object();
    if (backgroundFileName) background["fileName"] = json::text(*backgroundFileName);
    background["color"] = json::text(backgroundColor);
    wire["background"] = std::move(background);

    wire["inactivitySec"] = inactivitySec;
    wire["emailEnabled"] = emailEnabled;
    // Without a non-blank city no "weather" key is written, so the API key is not sent and reading
    // the item back gives weatherEnabled false.
    if (const QString city = weatherCity.trimmed(); weatherEnabled && !city.isEmpty()) {
        Json weather = Json::object();
        weather["city"] = json::text(city);
        weather["apiKey"] = json::text(weatherApiKey);
        wire["weather"] = std::move(weather);
    }
    wire["expiry"] = keepExpired ? "manual" : "auto";
    wire["idleSwitchMin"] = idleSwitchMin;
    wire["idleLoop"] = idleLoop;
    // simplified() collapses and trims with one definition of white space, line breaks included.
    wire["idleMessage"] = json::text(idleMessage.simplified());

    Json rubricList = Json::array();
    // Rubrics are written in display order, not list order, so a board read back has its `rubrics`
    // in that order.
    for (const LegalRubric *rubric : ordered())
        rubricList.push_back(rubric->toJson());
    wire["rubrics"] = std::move(rubricList);

    // Only ids are compared, so a document is kept whenever any rubric carries its rubricId.
    QSet<QString> rubricIds;
    for (const LegalRubric &rubric : rubrics)
        rubricIds.insert(rubric.id);
    Json documentList = Json::array();
    for (const LegalDocument &document : documents) {
        if (rubricIds.contains(document.rubricId)) documentList.push_back(document.toJson());
    }
    wire["documents"] = std::move(documentList);
    return wire;
}

QList<std::pair<QString, QString>> LegalBoardConfig::usedFiles() const
{
    // A file is used when the logo, the background, a rubric icon, or a document of an existing
    // rubric names it.
    QSet<QString> referenced;
    if (logoFileName) referenced.insert(*logoFileName);
    if (backgroundFileName) referenced.insert(*backgroundFileName);
    QSet<QString> rubricIds;
    for (const LegalRubric &rubric : rubrics) {
        rubricIds.insert(rubric.id);
        if (rubric.iconFileName) referenced.insert(*rubric.iconFileName);
    }
    for (const LegalDocument &document : documents) {
        if (rubricIds.contains(document.rubricId)) referenced.insert(document.fileName);
    }
    QList<std::pair<QString, QString>> used;
    // The result follows the order of `files`, and an entry that appears twice under a referenced
    // name is kept twice.
    for (const auto &entry : files) {
        if (referenced.contains(entry.first)) used.append(entry);
    }
    return used;
}

QList<const LegalRubric *> LegalBoardConfig::ordered() const
{
    QList<const LegalRubric *> order;
    order.reserve(rubrics.size());
    // Children are looked up in the index, so ordering costs one pass rather than a walk of
    // `rubrics` for every top rubric.
    const LegalBoardIndex index(*this);
    QSet<const LegalRubric *> placed;
    for (const LegalRubric *top : topRubrics()) {
        order.append(top);
        placed.insert(top);
        // A board from elsewhere may repeat an id: each rubric is still shown once.
        for (const LegalRubric *child : index.childrenOf(top->id)) {
            if (placed.contains(child)) continue;
            order.append(child);
            placed.insert(child);
        }
    }
    // Rubrics not yet placed go last in list order: those with a missing parent and the
    // sub-folders of sub-folders.
    for (const LegalRubric &rubric : rubrics) {
        if (!placed.contains(&rubric)) order.append(&rubric);
    }
    return order;
}

QList<const LegalRubric *> LegalBoardConfig::topRubrics() const
{
    QList<const LegalRubric *> tops;
    for (const LegalRubric &rubric : rubrics) {
        // A rubric whose parentId names a rubric that does not exist is still not a top rubric.
        if (!rubric.parentId) tops.append(&rubric);
    }
    return tops;
}

QList<const LegalRubric *> LegalBoardConfig::childrenOf(const QString &rubricId) const
{
    QList<const LegalRubric *> children;
    for (const LegalRubric &rubric : rubrics) {
        // A rubric naming itself as parent (a broken file) is no folder of its own.
        if (rubric.parentId == rubricId && rubric.id != rubricId) children.append(&rubric);
    }
    return children;
}

const LegalRubric *LegalBoardConfig::rubricById(const std::optional<QString> &rubricId) const
{
    if (!rubricId) return nullptr;
    for (const LegalRubric &rubric : rubrics) {
        // When ids repeat, the first rubric in list order is returned.
        if (rubric.id == *rubricId) return &rubric;
    }
    return nullptr;
}

QString LegalBoardConfig::pathOf(const LegalRubric &rubric) const
{
    // A whole index is built for this one answer, so a pass over many rubrics should build a
    // LegalBoardIndex once instead.
    return LegalBoardIndex(*this).pathOf(rubric);
}

int LegalBoardConfig::documentCount(const QString &rubricId) const
{
    return static_cast<int>(
        std::count_if(documents.cbegin(), documents.cend(), [&](const LegalDocument &document) {
            return document.rubricId == rubricId;
        }));
}

int LegalBoardConfig::documentCountWithChildren(const QString &rubricId) const
{
    return LegalBoardIndex(*this).documentCountWithChildren(rubricId);
}

QList<const LegalDocument *> LegalBoardConfig::expiredDocuments(const QDateTime &now) const
{
    QList<const LegalDocument *> expired;
    for (const LegalDocument &document : documents) {
        // `stateAt` decides expiry; every other state is left out.
        if (document.stateAt(now) == LegalDocumentState::removed) expired.append(&document);
    }
    return expired;
}

// The board's document list is only pointed to, so the board must outlive the index.
LegalBoardIndex::LegalBoardIndex(const LegalBoardConfig &board) : m_documentList(&board.documents)
{
    m_byId.reserve(board.rubrics.size());
    for (const LegalRubric &rubric : board.rubrics) {
        // The first rubric with a given id wins, matching the config's own `rubricById`.
        if (!m_byId.contains(rubric.id)) m_byId.insert(rubric.id, &rubric);
        // A rubric naming itself as parent (a broken file) is no folder of its own.
        if (rubric.parentId && *rubric.parentId != rubric.id)
            m_children[*rubric.parentId].append(&rubric);
    }
}

const LegalRubric *LegalBoardIndex::rubricById(const std::optional<QString> &rubricId) const
{
    // QHash::value gives nullptr for an unknown id, as the config's linear search does.
    return rubricId ? m_byId.value(*rubricId) : nullptr;
}

QList<const LegalRubric *> LegalBoardIndex::childrenOf(const QString &rubricId) const
{
    // An id with no children, or an unknown one, gives an empty list.
    return m_children.value(rubricId);
}

QString LegalBoardIndex::pathOf(const LegalRubric &rubric) const
{
    const LegalRubric *parent = rubricById(rubric.parentId);
    // Only one level is shown: a grandparent never appears in the path. U+203A is the "›"
    // separator.
    return parent ? parent->name + QStringLiteral(" \u203A ") + rubric.name : rubric.name;
}

int LegalBoardIndex::documentCount(const QString &rubricId) const
{
    // The count is built on the first call; `m_documents` is mutable so that this const query can
    // fill it.
    if (!m_documents) {
        m_documents.emplace();
        for (const LegalDocument &document : *m_documentList)
            ++(*m_documents)[document.rubricId];
    }
    // A rubric with no documents, or an unknown id, gives 0.
    return m_documents->value(rubricId);
}

int LegalBoardIndex::documentCountWithChildren(const QString &rubricId) const
{
    // By ids, so that a document counts once even when two sub-folders share an id.
    QSet<QString> ids{rubricId};
    int count = documentCount(rubricId);
    // Only direct sub-folders are added, not their own children.
    for (const LegalRubric *child : childrenOf(rubricId)) {
        if (!ids.contains(child->id)) {
            ids.insert(child->id);
            count += documentCount(child->id);
        }
    }
    return count;
}

} // namespace vp
