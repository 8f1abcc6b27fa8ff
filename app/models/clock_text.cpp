/*
 * Writes a date and time with an LDML pattern through ICU's French date formatter. The formatter
 * is given a zone matching the one the QDateTime carries.
 */
#include "models/clock_text.h"

#include <QTimeZone>

#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace vp {

std::optional<QString> formatClockTime(const QString &pattern, const QDateTime &now)
{
    if (!now.isValid()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // QString's UTF-16 buffer is handed to ICU as UChar units, without conversion.
    const icu::UnicodeString icuPattern(reinterpret_cast<const UChar *>(pattern.utf16()),
                                        static_cast<int32_t>(pattern.size()));
    icu::SimpleDateFormat format(icuPattern, icu::Locale::getFrance(), status);
    if (U_FAILURE(status)) return std::nullopt;
    // A named zone is looked up in ICU by its id. A UTC or fixed-offset time gets a zone at that
    // offset, given in milliseconds (3600 s gives 3 600 000). Local time keeps ICU's default zone.
    if (now.timeSpec() == Qt::TimeZone) {
        const QByteArray id = now.timeZone().id();
        format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
            icu::StringPiece(id.constData(), static_cast<int32_t>(id.size())))));
    } else if (now.timeSpec() != Qt::LocalTime) {
        format.adoptTimeZone(
            new icu::SimpleTimeZone(now.offsetFromUtc() * 1000, icu::UnicodeString(u"GMT")));
    }
    icu::UnicodeString text;
    // Both sides count milliseconds since the epoch, so the instant passes unchanged and the zone
    // alone decides the wall-clock text.
    format.format(static_cast<UDate>(now.toMSecsSinceEpoch()), text, nullptr, status);
    if (U_FAILURE(status)) return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace vp
