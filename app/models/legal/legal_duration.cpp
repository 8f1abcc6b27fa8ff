/*
 * Turns a rubric's or document's display-duration code into its label and its last display day. A
 * code is first looked up among the six ready-made entries. Anything else goes through the
 * anchored custom-code pattern, and its count is then checked against the ceiling of its unit.
 * `label` and `lastDay` both rest on `parse`, so "10d", "15d", "1m" and "2m" get an end day
 * exactly like custom codes, while "until" and "none" give none.
 */
#include "models/legal/legal_duration.h"

#include <QRegularExpression>

#include <array>

namespace vp {

namespace {

constexpr std::array<LegalDurationPreset, 6> kPresets = {{
    {"10d", "10 jours"},
    {"15d", "15 jours"},
    {"1m", "1 mois"},
    {"2m", "2 mois"},
    {"until", "Jusqu'au… (date)"},
    {"none", "Sans date de fin"},
}};

// A linear scan of the six entries; the pointer returned points into the static table and stays
// valid for the whole run.
const LegalDurationPreset *presetOf(const QString &code)
{
    for (const LegalDurationPreset &preset : kPresets) {
        if (code == QLatin1String(preset.code)) return &preset;
    }
    return nullptr;
}

// Digits are ASCII on purpose: other scripts' digits are no code. Anchored on the whole text:
// "$" alone would also accept a final line break.
const QRegularExpression &customCode()
{
    static const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,3})([dwm])")));
    return expression;
}

// Any unit other than 'd' and 'w' reads as months; the pattern lets only 'm' through besides those
// two, so 24 is the month ceiling.
int highestCount(char unit)
{
    switch (unit) {
    case 'd':
        return 365;
    case 'w':
        return 52;
    default:
        return 24;
    }
}

// The "s" is added from two on: 1 gives "1 jour", 3 gives "3 semaines".
QString counted(int count, const char *singular)
{
    return QString::number(count) + u' ' + QLatin1String(singular) +
           (count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

std::span<const LegalDurationPreset> LegalDuration::presets()
{
    return kPresets;
}

std::optional<LegalCustomDuration> LegalDuration::parse(const QString &code)
{
    const QRegularExpressionMatch match = customCode().match(code);
    if (!match.hasMatch()) return std::nullopt;
    // At most three digits, so the conversion cannot overflow; a leading zero is accepted, and
    // "007d" reads as 7.
    const int count = match.capturedView(1).toInt();
    const char unit = match.capturedView(2).front().toLatin1();
    // Zero fails, and so does a count past the unit's ceiling: "0d", "366d" and "25m" give none,
    // while "365d" and "24m" pass.
    if (count < 1 || count > highestCount(unit)) return std::nullopt;
    return LegalCustomDuration{count, unit};
}

QString LegalDuration::label(const QString &code)
{
    // Ready-made codes take their label from the table, so "until" and "none" get their own text,
    // which no custom code could produce.
    if (const LegalDurationPreset *preset = presetOf(code)) return QString::fromUtf8(preset->label);
    const std::optional<LegalCustomDuration> custom = parse(code);
    if (!custom) return QStringLiteral("2 mois");
    switch (custom->unit) {
    case 'd':
        return counted(custom->count, "jour");
    case 'w':
        return counted(custom->count, "semaine");
    default:
        // No plural here: "mois" is the same in the singular and the plural, so "1 mois" and "24
        // mois".
        return QString::number(custom->count) + QStringLiteral(" mois");
    }
}

bool LegalDuration::isPreset(const QString &code)
{
    return presetOf(code) != nullptr;
}

std::optional<QDate> LegalDuration::lastDay(const QDateTime &publishedAt, const QString &code)
{
    const std::optional<LegalCustomDuration> custom = parse(code);
    if (!custom) return std::nullopt;
    // The count starts from the local calendar day of publication, so "3w" published on a Monday
    // ends on the Monday 21 days later.
    const QDate day = publishedAt.toLocalTime().date();
    switch (custom->unit) {
    case 'd':
        return day.addDays(custom->count);
    case 'w':
        return day.addDays(7 * qint64(custom->count));
    default:
        return addMonths(day, custom->count);
    }
}

QDate LegalDuration::addMonths(const QDate &date, int months)
{
    // QDate::addMonths clamps to the end of a shorter month the same way.
    return date.addMonths(months);
}

} // namespace vp
