/*
 * Turns a birthday list read as table rows or CSV text into board people, merges them into a
 * board, and writes a board back as rows. parseBirthdayRows looks for a header in the first five
 * rows to map its columns. Before parsing, it refuses an oversized table or cell by throwing
 * BirthdayListTooBig. Each row is then read either through those columns or by guessing which cell
 * holds the date. parseBirthDate tries the ISO, day-first numeric, spreadsheet serial and written
 * French forms, in that order. mergeBirthdays matches people by identityKey, carries known photos
 * over and counts the people added.
 */
#include "models/modules/birthday_import.h"

#include "utils/fold_for_search.h"
#include "utils/french_number.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace vp {

namespace {

// Digits are written as [0-9]: other scripts' digits would match \d but not read as numbers.
const QRegularExpression &isoForm()
{
    // Year, month, day separated by "-", "/" or ".", optionally followed by a time after "T" or a
    // blank. For example, "1990-03-07T00:00" reads as day 7, month 3.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{4})[-/.]([0-9]{1,2})[-/.]([0-9]{1,2})(?:[T ].*)?$"));
    return re;
}

const QRegularExpression &numericForm()
{
    // Day first, then month, then an optional year of 2 to 4 digits. So "03/07" is day 3 of month
    // 7, never the month-first reading.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,2})[-/.]([0-9]{1,2})(?:[-/.]([0-9]{2,4}))?$"));
    return re;
}

const QRegularExpression &serialForm()
{
    // Four or five digits with an optional fraction after "." or ",", as a spreadsheet date number
    // reads when written as text.
    static const QRegularExpression re(QStringLiteral("^[0-9]{4,5}(?:[.,][0-9]+)?$"));
    return re;
}

const QRegularExpression &writtenForm()
{
    // Matched against folded text: a day, an optional "er", a month word with an optional trailing
    // dot, and an optional year, as in "1er mars 1985".
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,2})(?:er)?\\s+([^\\s\\d]+)\\.?(?:\\s+([0-9]{2,4}))?$"));
    return re;
}

// Month (1..12) of a folded month word with its dots removed, or 0.
int monthOfWord(const QString &word)
{
    static const std::array<const char16_t *, 12> full{
        u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
        u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};
    static const std::array<const char16_t *, 12> abbreviated{
        u"janv.", u"févr.", u"mars",  u"avr.", u"mai",  u"juin",
        u"juil.", u"août",  u"sept.", u"oct.", u"nov.", u"déc."};
    for (int i = 0; i < 12; ++i) {
        // The month names are folded the same way as the input word, so both sides are compared in
        // the same form.
        const QString fullName = foldForSearch(QString::fromUtf16(full[std::size_t(i)]));
        QString shortName = foldForSearch(QString::fromUtf16(abbreviated[std::size_t(i)]));
        // The caller removes dots from the word too, so "sept." in the table matches a typed
        // "sept" or "sept.".
        shortName.remove(QLatin1Char('.'));
        if (word == fullName || word == shortName) return i + 1;
    }
    return 0;
}

// The year rule: a two-digit year in the last hundred years, and only years after 1900 and
// before this one count as birth years.
std::optional<int> birthYear(const QString &part, int currentYear)
{
    if (part.isEmpty()) return std::nullopt;
    bool ok = false;
    int year = part.toInt(&ok);
    if (!ok) return std::nullopt;
    // A two-digit year above currentYear's last two digits falls in the 1900s, anything else in
    // the 2000s. With currentYear 2030, "90" gives 1990 and "05" gives 2005, while "30" gives 2030
    // and is then refused as not before this year.
    if (part.size() == 2) year += year > currentYear % 100 ? 1900 : 2000;
    if (year > 1900 && year < currentYear) return year;
    return std::nullopt;
}

std::optional<ParsedBirthDate> dateOf(int day, int month, const QString &yearPart, int currentYear)
{
    // An impossible day or month drops the whole date, while an unusable year drops only the year.
    if (!BirthdayEntry::isValidDate(day, month)) return std::nullopt;
    return ParsedBirthDate{day, month, birthYear(yearPart, currentYear)};
}

struct Columns
{
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype date = -1;
    qsizetype team = -1;
};

// A header label or a person's field is short; a cell far longer is none of them.
bool isShort(const QString &cell)
{
    // A cell longer than kMaxBirthdayCellChars is skipped when looking for header labels, and
    // refuses the table when it is read as a person's field.
    return cell.size() <= kMaxBirthdayCellChars;
}

[[noreturn]] void refuseLongCell(qsizetype row)
{
    // The row is shown counting from 1 over the whole table, header included, so index 0 is "ligne
    // 1".
    throw BirthdayListTooBig(QStringLiteral("la ligne %1 a une case de plus de %2 caractères")
                                 .arg(frenchInteger(row + 1))
                                 .arg(frenchInteger(kMaxBirthdayCellChars)));
}

Columns columnsOf(const QStringList &header)
{
    Columns columns;
    // Each column kind keeps the first header cell that matches it; later matches are ignored.
    auto keep = [](qsizetype &column, qsizetype index) {
        if (column < 0) column = index;
    };
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (!isShort(header[i])) continue;
        const QString cell = foldForSearch(header[i]);
        if (cell.startsWith(QLatin1String("prenom"))) {
            keep(columns.first, i);
        } else if (cell == QLatin1String("nom") || cell.startsWith(QLatin1String("nom ")) ||
                   cell == QLatin1String("nom de famille")) {
            keep(columns.last, i);
        } else if (cell.startsWith(QLatin1String("date")) ||
                   cell.contains(QLatin1String("anniversaire")) ||
                   cell.contains(QLatin1String("naissance"))) {
            keep(columns.date, i);
        } else if (cell.startsWith(QLatin1String("service")) ||
                   cell.startsWith(QLatin1String("equipe")) ||
                   cell.startsWith(QLatin1String("bureau"))) {
            keep(columns.team, i);
        }
    }
    return columns;
}

bool isHeader(const QStringList &row)
{
    // A row is the header when any short cell starts with "prenom" or "date" once folded. A header
    // of only "Nom" and "Naissance" is not found, and its row is read as data.
    for (const QString &cell : row) {
        if (!isShort(cell)) continue;
        const QString folded = foldForSearch(cell);
        if (folded.startsWith(QLatin1String("prenom")) || folded.startsWith(QLatin1String("date")))
            return true;
    }
    return false;
}

QString cellAt(const QStringList &row, qsizetype column)
{
    // A missing or out-of-range column reads as empty, so a short row gives empty fields instead
    // of failing.
    return column >= 0 && column < row.size() ? row[column].trimmed() : QString();
}

std::optional<BirthdayEntry> personOf(QString name, const ParsedBirthDate &date, QString team,
                                      QString last)
{
    BirthdayEntry person;
    person.name = std::move(name);
    person.last = std::move(last);
    person.team = std::move(team);
    person.day = date.day;
    person.month = date.month;
    person.year = date.year;
    return person;
}

// Without usable columns, the first cell that parses as a date is the birthday, the first other
// non-empty cell is the name and the second is the team. So "Anne", "12/05", "Compta" gives Anne
// of Compta on day 12 of month 5. Cells that look like dates after the first one count as text.
std::optional<BirthdayEntry> guessedPerson(const QStringList &row, int currentYear)
{
    std::optional<ParsedBirthDate> date;
    QStringList fields;
    for (const QString &raw : row) {
        const QString cell = raw.trimmed();
        if (cell.isEmpty()) continue;
        if (!date) {
            date = parseBirthDate(cell, currentYear);
            if (date) continue;
        }
        fields.append(cell);
    }
    if (!date || fields.isEmpty()) return std::nullopt;
    return personOf(fields[0], *date, fields.size() > 1 ? fields[1] : QString(), QString());
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<ParsedBirthDate> parseBirthDate(QStringView input, int currentYear)
{
    // Surrounding blanks are trimmed first, so " 7/3 " parses like "7/3".
    const QString text = input.trimmed().toString();

    QRegularExpressionMatch match = isoForm().match(text);
    if (match.hasMatch()) {
        return dateOf(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1),
                      currentYear);
    }
    match = numericForm().match(text);
    if (match.hasMatch()) {
        return dateOf(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3),
                      currentYear);
    }
    if (serialForm().match(text).hasMatch()) {
        QString number = text;
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        // Four digits with leading zeros, such as "0999", match the pattern but stay below 1000,
        // so they are not taken as a serial.
        if (number.toDouble() >= 1000) {
            if (const std::optional<QDate> serial = TableFile::excelSerialToDate(text)) {
                // The serial's year goes through the same birth-year rule, so a serial in the
                // current year keeps its day and month but no year.
                return ParsedBirthDate{serial->day(), serial->month(),
                                       birthYear(QString::number(serial->year()), currentYear)};
            }
        }
    }
    // Only the written form is matched on folded text; the earlier forms use the trimmed text as
    // it is.
    match = writtenForm().match(foldForSearch(text));
    if (match.hasMatch()) {
        QString word = match.captured(2);
        word.remove(QLatin1Char('.'));
        const int month = monthOfWord(word);
        // An unknown month word ends the parse with no date, since no later form is tried.
        if (month == 0) return std::nullopt;
        return dateOf(match.captured(1).toInt(), month, match.captured(3), currentYear);
    }
    return std::nullopt;
}

QList<BirthdayEntry> parseBirthdayRows(const TableFile::Table &rows, int currentYear)
{
    qsizetype start = 0;
    std::optional<Columns> columns;
    // Only the first five rows are searched, and the first row that looks like a header wins; the
    // rows above it are skipped as non-people.
    const qsizetype searched = std::min<qsizetype>(5, rows.size());
    for (qsizetype i = 0; i < searched; ++i) {
        if (isHeader(rows[i])) {
            columns = columnsOf(rows[i]);
            start = i + 1;
            break;
        }
    }
    // The header and what stands above it are no people.
    if (rows.size() - start > kMaxBirthdayRows) {
        throw BirthdayListTooBig(
            QStringLiteral("plus de %1 lignes").arg(frenchInteger(kMaxBirthdayRows)));
    }
    // Columns are used only when both the first-name and the date columns were found. Otherwise
    // every row is guessed.
    const bool byColumns = columns && columns->first >= 0 && columns->date >= 0;

    // Every cell read for a person is short, or the table is refused before anything is parsed.
    for (qsizetype i = start; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        if (byColumns) {
            for (const qsizetype column :
                 {columns->first, columns->last, columns->date, columns->team}) {
                // In column mode only the four mapped cells are checked, so a long note in another
                // column does not refuse the table.
                if (column >= 0 && column < row.size() && !isShort(row[column])) refuseLongCell(i);
            }
        } else if (!std::all_of(row.begin(), row.end(), isShort)) {
            refuseLongCell(i);
        }
    }

    QList<BirthdayEntry> people;
    for (qsizetype i = start; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        std::optional<BirthdayEntry> person;
        if (byColumns) {
            const QString name = cellAt(row, columns->first);
            const std::optional<ParsedBirthDate> date =
                parseBirthDate(cellAt(row, columns->date), currentYear);
            // A row without a name or a readable date is skipped silently rather than refused.
            if (date && !name.isEmpty()) {
                person =
                    personOf(name, *date, cellAt(row, columns->team), cellAt(row, columns->last));
            }
        } else {
            person = guessedPerson(row, currentYear);
        }
        if (person) people.append(std::move(*person));
    }
    return people;
}

QList<BirthdayEntry> parseBirthdayList(QStringView text, int currentYear)
{
    return parseBirthdayRows(TableFile::readCsv(text), currentYear);
}

BirthdayMerge mergeBirthdays(const QList<BirthdayEntry> &board, const QList<BirthdayEntry> &read,
                             bool replace)
{
    // Photos are collected from the board before replace can empty it, so a person who is imported
    // again keeps their photo.
    QHash<QString, const BirthdayEntry *> photos;
    for (const BirthdayEntry &person : board) {
        if (person.photo && person.photoPath) photos.insert(person.identityKey(), &person);
    }
    // With replace, only the people read remain, though they still carry the photos found above.
    QList<BirthdayEntry> base = replace ? QList<BirthdayEntry>() : board;
    QHash<QString, qsizetype> positions;
    for (qsizetype i = 0; i < base.size(); ++i)
        positions.insert(base[i].identityKey(), i);

    QList<BirthdayEntry> added;
    for (BirthdayEntry person : read) {
        const QString key = person.identityKey();
        if (const auto known = photos.constFind(key); known != photos.constEnd()) {
            person.photo = (*known)->photo;
            person.photoPath = (*known)->photoPath;
        }
        const auto at = positions.constFind(key);
        if (at == positions.constEnd()) {
            // New people get positions past base, so a later duplicate in the same read list finds
            // a position at or beyond base.size() and is ignored.
            positions.insert(key, base.size() + added.size());
            added.append(std::move(person));
        } else if (*at < base.size()) {
            BirthdayEntry &listed = base[*at];
            // A person already on the board is replaced only when the import brings a year the
            // board lacks. The whole entry is replaced then, team included.
            if (!listed.year && person.year) listed = std::move(person);
        }
        // A person added earlier in this import: the first occurrence wins.
    }

    BirthdayMerge merge;
    // Only new people are counted; a person updated with a year is not counted.
    merge.added = int(added.size());
    merge.people = std::move(base);
    merge.people.append(std::move(added));
    sortBirthdays(merge.people);
    return merge;
}

TableFile::Table birthdayExportRows(const QList<BirthdayEntry> &people)
{
    TableFile::Table rows;
    // Once folded, these labels pass the header tests above, so an exported list imports back by
    // columns.
    rows.append({QStringLiteral("Prénom"), QStringLiteral("Nom"),
                 QStringLiteral("Date (jour/mois, année facultative)"), QStringLiteral("Service")});
    for (const BirthdayEntry &person : people) {
        // Day 7 of month 3 becomes "07/03", followed by "/" and the year when it is known: the
        // day-first numeric form that parseBirthDate reads back.
        QString date = twoDigits(person.day) + QLatin1Char('/') + twoDigits(person.month);
        if (person.year) date += QLatin1Char('/') + QString::number(*person.year);
        rows.append({person.name, person.last, date, person.team});
    }
    return rows;
}

} // namespace vp
