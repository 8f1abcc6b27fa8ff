#pragma once

#include "utils/json_fields.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vp {

// Where a posted document stands at a given moment.
enum class LegalDocumentState {
    scheduled, // its publication time has not come yet
    shown,
    removed, // its last day is over
};

// One document posted on a legal-notice board: a PDF or a photo, inside one rubric.
struct LegalDocument
{
    QString id{};
    QString rubricId{};
    QString title = QStringLiteral("Document");
    // Local time; the players' form keeps it to the minute. Whoever makes a document sets it.
    QDateTime publishedAt{};
    // The last whole day of display; none for a document without an end.
    std::optional<QDate> lastDay{};
    QString fileName{}; // name on the player, a key of the board's files
    QString kind{};     // "pdf" or "image"
    qint64 sizeBytes = 0;

    // Nothing when the entry cannot be used: it is not an object, or "fileName" or "rubricId" is
    // not a text. Other missing keys take their defaults (the kind follows the file name, the
    // publication is `now`). Dates are ISO 8601 texts, converted to local time when they carry a
    // zone; a text that is no such date counts as missing. Any other key holding another JSON type
    // throws JsonTypeError.
    static std::optional<LegalDocument> fromJson(const Json &value, const QDateTime &now);
    // Whether fromJson gives a document for `value`, throwing where it throws, without reading
    // the document: counting a board's documents costs a walk over their keys.
    static bool isReadable(const Json &value);
    Json toJson() const;

    // The whole last day is a display day: the document goes at the first instant of the day
    // after it, which is not always midnight when the clock changes that night.
    LegalDocumentState stateAt(const QDateTime &time) const;

    // "2026-04-30"; the year as a plain number.
    static QString isoDay(const QDate &date);
    // "2026-03-09T08:05" in local time: no seconds, no zone.
    static QString isoMinute(const QDateTime &time);
    // "30/04/2026".
    static QString frDay(const QDate &date);
    // At least two digits, "0" on the left.
    static QString two(int number);
};

} // namespace vp
