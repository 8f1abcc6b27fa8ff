#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

namespace vp {

// A display duration offered ready-made, with the text shown for it.
struct LegalDurationPreset
{
    const char *code;
    const char *label; // UTF-8
};

// A custom duration: a count of days ('d'), weeks ('w') or months ('m').
struct LegalCustomDuration
{
    int count;
    char unit;

    bool operator==(const LegalCustomDuration &) const = default;
};

// The display-duration codes of a board's rubrics and documents: the ready-made ones, "until"
// (the user picks the last day), "none" (no end) and custom codes such as "3w", one to three
// ASCII digits and a unit, up to 365 days, 52 weeks or 24 months.
struct LegalDuration
{
    // "10d", "15d", "1m", "2m", "until", "none", in the order they are offered.
    static std::span<const LegalDurationPreset> presets();
    // The count and unit of a custom code within its limits (the ready-made counted codes
    // included); none for anything else.
    static std::optional<LegalCustomDuration> parse(const QString &code);
    // A code that means nothing reads as the rubrics' default, "2 mois".
    static QString label(const QString &code);
    static bool isPreset(const QString &code);
    // The last display day of a document published at `publishedAt` (its local calendar day
    // counts as day 0); none when the code gives no end by itself. The count runs on calendar
    // dates, so a change of the clock in between never moves the day.
    static std::optional<QDate> lastDay(const QDateTime &publishedAt, const QString &code);
    // The same day `months` months later, or the last day of that month when it is shorter.
    static QDate addMonths(const QDate &date, int months);
};

} // namespace vp
