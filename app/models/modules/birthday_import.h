#pragma once

#include "models/modules/birthday_entry.h"
#include "utils/table_file.h"
#include "utils/user_error.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vp {

// A birth date read from one cell: day and month always valid together, the year only when it
// is a plausible birth year.
struct ParsedBirthDate
{
    int day = 1;
    int month = 1;
    std::optional<int> year{};

    bool operator==(const ParsedBirthDate &) const = default;
};

// The dates people type in a spreadsheet: "1995-11-07" (with a time after it or not),
// "07/11", "7.11.95", a serial day number of the spreadsheet ("35000"), "1er janvier 1990",
// "15 févr. 85". Two-digit years belong to the last hundred years; a year is kept only when it
// lies after 1900 and before `currentYear` (a date typed without a year in the spreadsheet
// arrives dated this year and is no birth year).
std::optional<ParsedBirthDate> parseBirthDate(QStringView text, int currentYear);

// A table that is no people list: more rows than a board ever holds, or a cell read for a person
// far longer than a name, a date or a service. Its text is the French reason alone, without a
// capital or a final stop, for the reader to put in its sentence.
class BirthdayListTooBig : public UserError
{
  public:
    using UserError::UserError;
};

inline constexpr qsizetype kMaxBirthdayRows = 10'000;
inline constexpr qsizetype kMaxBirthdayCellChars = 300;

// The people of a table: columns found from a French header among the first five rows
// ("Prénom", "Nom", "Date…", "Service"…), or else each row guessed from its cells. Rows without a
// first name or a readable date are skipped. People come out in row order, without photos.
// Throws BirthdayListTooBig beyond kMaxBirthdayRows rows under the header, or for a cell read for
// a person of more than kMaxBirthdayCellChars characters: such a table is refused before any cell
// is parsed.
QList<BirthdayEntry> parseBirthdayRows(const TableFile::Table &rows, int currentYear);

// The people of a pasted text or a downloaded CSV.
QList<BirthdayEntry> parseBirthdayList(QStringView text, int currentYear);

// A list read from a file merged into a board's list.
struct BirthdayMerge
{
    // The new list, sorted.
    QList<BirthdayEntry> people;
    // People who were not on the list before (a year filled in does not count).
    int added = 0;
};

// With `replace`, the read list takes the place of the board's; without, its new people are
// added. Either way a person already on the board keeps their photo, a known person without a
// year takes the year read, and a person listed twice in the file counts once (the first).
BirthdayMerge mergeBirthdays(const QList<BirthdayEntry> &board, const QList<BirthdayEntry> &read,
                             bool replace);

// The rows of the exported file: the header the import recognises, then one row per person
// (date as "07/11" or "07/11/1995"). With nobody, the header alone: the model file.
TableFile::Table birthdayExportRows(const QList<BirthdayEntry> &people);

} // namespace vp
