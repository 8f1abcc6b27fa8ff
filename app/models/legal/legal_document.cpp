/*
 * Converts a legal-board document between its JSON entry and LegalDocument, filling defaults for
 * missing keys, and formats its dates as ISO and French day texts. fromJson calls isReadable
 * first, so the two reject the same entries and raise the same type errors. toJson writes the
 * start to the minute in local time and leaves out an absent last day, which fromJson reads back
 * as none. stateAt sorts a document into scheduled, shown or removed for a given instant.
 */
#include "models/legal/legal_document.h"

#include "utils/iso_date.h"
#include "utils/uuid.h"

namespace vp {

namespace {

std::optional<QDateTime> optDateTime(const Json &object, std::string_view key)
{
    // A missing key and a text that parseIsoDateTime rejects both give nullopt, so the caller's
    // default applies.
    const std::optional<QString> text = json::optString(object, key);
    if (!text) return std::nullopt;
    std::optional<PreciseDateTime> time = parseIsoDateTime(*text);
    if (!time) return std::nullopt;
    return static_cast<QDateTime>(*time);
}

} // namespace

bool LegalDocument::isReadable(const Json &value)
{
    if (!value.is_object()) return false;
    const Json *fileName = json::find(value, "fileName");
    const Json *rubricId = json::find(value, "rubricId");
    if (!fileName || !fileName->is_string() || !rubricId || !rubricId->is_string()) return false;
    // The other keys in the order fromJson reads them, so that the same key is named.
    for (const std::string_view key : {"id", "publishedAt", "lastDay", "title", "kind"}) {
        // The stringValue result below is discarded: the call is made for the type error it raises
        // on a non-text, the same one fromJson would raise.
        if (const Json *text = json::find(value, key); text && !text->is_string())
            (void)json::stringValue(*text, key);
    }
    if (const Json *size = json::find(value, "sizeBytes"); size && !size->is_number())
        (void)json::intValue<qint64>(*size, "sizeBytes");
    return true;
}

std::optional<LegalDocument> LegalDocument::fromJson(const Json &value, const QDateTime &now)
{
    // isReadable has checked that fileName and rubricId are texts, so the get<std::string> calls
    // below read strings.
    if (!isReadable(value)) return std::nullopt;
    const Json *fileName = json::find(value, "fileName");
    const Json *rubricId = json::find(value, "rubricId");

    // The kind fallback tests this name lowercased: "Avis.PDF" gives "pdf", "avis.jpg" gives
    // "image".
    const QString name = json::toQString(fileName->get<std::string>());
    const std::optional<QString> id = json::optString(value, "id");
    const std::optional<QDateTime> published = optDateTime(value, "publishedAt");
    // Only the date part of lastDay is kept below; any time it carries is dropped.
    const std::optional<QDateTime> last = optDateTime(value, "lastDay");
    // Built whole, and with the fallbacks out of value_or, so that the random source is used
    // only for the documents that lack an id.
    LegalDocument document{
        .id = id ? *id : newUuid(),
        .rubricId = json::toQString(rubricId->get<std::string>()),
        .title = json::optString(value, "title").value_or(QStringLiteral("Document")),
        .publishedAt = published ? *published : now,
        .lastDay = last ? std::optional(last->date()) : std::nullopt,
        .fileName = name,
        .kind =
            json::optString(value, "kind")
                .value_or(name.toLower().endsWith(QLatin1String(".pdf")) ? QStringLiteral("pdf")
                                                                         : QStringLiteral("image")),
        .sizeBytes = json::optInt<qint64>(value, "sizeBytes").value_or(0),
    };
    return document;
}

Json LegalDocument::toJson() const
{
    Json object = Json::object();
    object["id"] = json::text(id);
    object["rubricId"] = json::text(rubricId);
    object["title"] = json::text(title);
    object["publishedAt"] = json::text(isoMinute(publishedAt));
    // An absent last day writes no key at all, rather than a null.
    if (lastDay) object["lastDay"] = json::text(isoDay(*lastDay));
    object["fileName"] = json::text(fileName);
    object["kind"] = json::text(kind);
    object["sizeBytes"] = sizeBytes;
    return object;
}

LegalDocumentState LegalDocument::stateAt(const QDateTime &time) const
{
    // A time equal to publishedAt is already shown. With lastDay 2026-04-30, 23:59 that day is
    // shown and 00:00 on 2026-05-01 is removed.
    if (time < publishedAt) return LegalDocumentState::scheduled;
    if (!lastDay || time < lastDay->addDays(1).startOfDay()) return LegalDocumentState::shown;
    return LegalDocumentState::removed;
}

QString LegalDocument::two(int number)
{
    // Field width 2, base 10, padded with '0': 5 gives "05", and 123 stays "123".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString LegalDocument::isoDay(const QDate &date)
{
    return QString::number(date.year()) + u'-' + two(date.month()) + u'-' + two(date.day());
}

QString LegalDocument::isoMinute(const QDateTime &time)
{
    // Converted to local time first, so a time carrying another zone prints on the local clock;
    // seconds are dropped, not rounded.
    const QDateTime local = time.toLocalTime();
    return isoDay(local.date()) + u'T' + two(local.time().hour()) + u':' +
           two(local.time().minute());
}

QString LegalDocument::frDay(const QDate &date)
{
    return two(date.day()) + u'/' + two(date.month()) + u'/' + QString::number(date.year());
}

} // namespace vp
