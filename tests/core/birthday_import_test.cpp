/*
 * Tests the birthday import. parseBirthDate reads typed date text, and parseBirthdayRows finds
 * people in a table either from a header or by guessing. Oversized tables are refused with
 * BirthdayListTooBig, parseBirthdayList reads pasted lines, mergeBirthdays folds a read list into
 * an existing board, and birthdayExportRows writes rows that must import back through TableFile's
 * CSV writer and reader. Every parse gets the same fixed current year. Results are flattened by
 * described into one text line per person, so a whole list compares as one string and a failure
 * shows which person differs.
 */
#include "models/modules/birthday_import.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

using namespace vp;
using Table = TableFile::Table;

namespace {

// Fixed current year passed to every parse, so the two-digit-year cases do not depend on the
// clock. For example, "07/11/26" has no year because 26 is this year, while "07/11/27" reads as
// 1927.
constexpr int kYear = 2026;

// Builds an entry with no photo. The arguments take the team before the last name, which is the
// reverse of the order the fields are set in below.
BirthdayEntry person(QString name, int day, int month, std::optional<int> year = std::nullopt,
                     QString team = {}, QString last = {})
{
    BirthdayEntry p;
    p.name = std::move(name);
    p.last = std::move(last);
    p.team = std::move(team);
    p.day = day;
    p.month = month;
    p.year = year;
    return p;
}

// Works on a copy and returns it. photo holds the bare file name, which described prints, and
// photoPath holds the same name under "/media/".
BirthdayEntry withPhoto(BirthdayEntry p, const QString &name)
{
    p.photo = name;
    p.photoPath = QStringLiteral("/media/") + name;
    return p;
}

// One line per person: "name last|team|day/month/year photo".
std::string described(const QList<BirthdayEntry> &people)
{
    QStringList out;
    for (const BirthdayEntry &p : people) {
        // A space always separates the first and last names, so an entry without a last name
        // prints with a trailing space, as in "Léa |Compta|7/11". Every expected line below relies
        // on this.
        QString line = p.name + QLatin1Char(' ') + p.last + QLatin1Char('|') + p.team +
                       QLatin1Char('|') + QString::number(p.day) + QLatin1Char('/') +
                       QString::number(p.month);
        // The year is printed only when known, so "7/11" and "7/11/1995" tell a missing year from
        // a present one.
        if (p.year) line += QLatin1Char('/') + QString::number(*p.year);
        if (p.photo) line += QLatin1Char(' ') + *p.photo;
        out.append(line);
    }
    // An empty list gives an empty string, which is what lines returns for an empty expectation.
    return out.join(QLatin1Char('\n')).toStdString();
}

// Joins the expected lines the same way described does, so EXPECT_EQ compares whole lists and
// prints both sides in full.
std::string lines(const QStringList &expected)
{
    return expected.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Table-driven: a nullopt date means the text must be refused, and a date without a year means the
// day and month are kept but the year is dropped.
TEST(BirthdayImportTest, ReadsTheDatesPeopleType)
{
    struct Case
    {
        QString text;
        std::optional<ParsedBirthDate> date;
    };
    // Years of 1900 or earlier, years equal to kYear, and three-digit years all lose the year but
    // keep the day and month. Impossible days are refused: 30 February, 31 April, month 31.
    // Numbers from 1000 up to 80000 are taken as serial day numbers, and a comma fraction is
    // accepted: 35000 gives 28/10/1995 and "45000,75" gives 15/3/2023. 999 and 80001 are refused.
    // French month names match whatever the case or accents, and "févr." and "Déc." are accepted
    // as abbreviations. A misspelt month or a trailing word is refused.
    const Case cases[] = {
        {QStringLiteral("07/11/1995"), ParsedBirthDate{7, 11, 1995}},
        {QStringLiteral("  7.11.95 "), ParsedBirthDate{7, 11, 1995}},
        {QStringLiteral("7-11"), ParsedBirthDate{7, 11, std::nullopt}},
        {QStringLiteral("29/02"), ParsedBirthDate{29, 2, std::nullopt}},
        {QStringLiteral("30/02/1990"), std::nullopt},
        {QStringLiteral("31/04"), std::nullopt},
        {QStringLiteral("11/31"), std::nullopt},
        // Two-digit years: the current year's own is not a birth year yet.
        {QStringLiteral("07/11/26"), ParsedBirthDate{7, 11, std::nullopt}},
        {QStringLiteral("07/11/27"), ParsedBirthDate{7, 11, 1927}},
        {QStringLiteral("07/11/05"), ParsedBirthDate{7, 11, 2005}},
        {QStringLiteral("07/11/1900"), ParsedBirthDate{7, 11, std::nullopt}},
        {QStringLiteral("07/11/2026"), ParsedBirthDate{7, 11, std::nullopt}},
        {QStringLiteral("07/11/995"), ParsedBirthDate{7, 11, std::nullopt}},
        {QStringLiteral("1995-11-07T00:00:00"), ParsedBirthDate{7, 11, 1995}},
        {QStringLiteral("1995/11/07 08:00"), ParsedBirthDate{7, 11, 1995}},
        {QStringLiteral("1995-02-30"), std::nullopt},
        // Serial day numbers from 1000 on.
        {QStringLiteral("35000"), ParsedBirthDate{28, 10, 1995}},
        {QStringLiteral("1995"), ParsedBirthDate{17, 6, 1905}},
        {QStringLiteral("45000,75"), ParsedBirthDate{15, 3, 2023}},
        {QStringLiteral("999"), std::nullopt},
        {QStringLiteral("80001"), std::nullopt},
        // Written with a French month name.
        {QStringLiteral("1er janvier 1990"), ParsedBirthDate{1, 1, 1990}},
        {QStringLiteral("15 févr. 85"), ParsedBirthDate{15, 2, 1985}},
        {QStringLiteral("7 novembre"), ParsedBirthDate{7, 11, std::nullopt}},
        {QStringLiteral("7 NOVEMBRE 1995"), ParsedBirthDate{7, 11, 1995}},
        {QStringLiteral("3 aout"), ParsedBirthDate{3, 8, std::nullopt}},
        {QStringLiteral("3 Déc."), ParsedBirthDate{3, 12, std::nullopt}},
        {QStringLiteral("31 avril"), std::nullopt},
        {QStringLiteral("7 novembr"), std::nullopt},
        {QStringLiteral("7 novembre 1995 matin"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("Léa"), std::nullopt},
    };
    for (const Case &c : cases) {
        // Labels any failure with the input text, since all the cases run inside one test.
        SCOPED_TRACE(c.text.toStdString());
        // Comparing optionals means a refusal must return an empty optional, and a read date must
        // match day, month and year.
        EXPECT_EQ(parseBirthDate(c.text, kYear), c.date);
    }
}

TEST(BirthdayImportTest, FindsPeopleByHeaderOrByGuessing)
{
    struct Case
    {
        const char *name;
        // Rows may have different lengths, as in the two-cell row {"Jo", "Short"}.
        Table rows;
        QStringList people;
    };
    // With the exported header, names are trimmed, and rows lacking a first name or a date are
    // dropped, as is the two-cell row. A header may sit under title lines with its columns in any
    // order; only the first "Prénom" column is read, and "Prénom bis" is ignored. A header in the
    // sixth row is not found, so rows are guessed. A header holding only a date column also falls
    // back to guessing, and extra cells past the team are ignored. When guessing, empty cells are
    // skipped, the first date-like cell is the date, and the remaining cells fill the name and
    // then the team. This is how "03/04" becomes Marc's team.
    const Case cases[] = {
        {"the exported header",
         {{"Prénom", "Nom", "Date (jour/mois, année facultative)", "Service"},
          {" Léa ", "Martin", "07/11/1995", "Compta"},
          {"Marc", "", "1er mars", ""},
          {"", "Sans", "07/11", "x"},
          {"Paul", "Sans date", "", "x"},
          {"Jo", "Short"}},
         {"Léa Martin|Compta|7/11/1995", "Marc ||1/3"}},
        {"a header under title lines, columns in another order",
         {{"Anniversaires de l'équipe"},
          {"Mise à jour : mars"},
          {"Équipe", "Date de naissance", "Prénom", "Prénom bis", "Nom de famille"},
          {"Accueil", "15 févr. 85", "Zoé", "Ignorée", "Roux"}},
         {"Zoé Roux|Accueil|15/2/1985"}},
        {"date columns by anniversaire or naissance, teams by bureau",
         {{"Prénom", "Jour d'anniversaire", "Bureau"}, {"Ana", "02/03", "B12"}},
         {"Ana |B12|2/3"}},
        {"a header below the fifth row is guessed like data",
         {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"Prénom", "Date"}, {"Léa", "Compta", "07/11"}},
         {"Léa |Compta|7/11"}},
        {"a header with a date column only makes rows guessed",
         {{"Date", "Qui"}, {"07/11", "Léa", "Compta", "ignored"}, {"Marc"}, {"08/11"}},
         {"Léa |Compta|7/11"}},
        {"guessed rows: empty cells dropped, the first date taken, later ones are fields",
         {{"Léa", "", "7 novembre"}, {"01/02", "Marc", "03/04"}, {"Paul", "Compta"}},
         {"Léa ||7/11", "Marc |03/04|1/2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(parseBirthdayRows(c.rows, kYear)), lines(c.people));
    }
}

// A people list is short: a table whose cells read for a person are far longer, or with more rows
// than a board holds, is refused before anything is parsed (a workbook can repeat one huge shared
// string in every cell at no cost to its size).
TEST(BirthdayImportTest, RefusesTablesThatAreNoPeopleList)
{
    // One character over the cell limit. The refusal text below states the limit in the message.
    const QString longCell(kMaxBirthdayCellChars + 1, QLatin1Char('x'));
    // 4 << 20 is 4,194,304 characters. Without a header the table is guessed, so the first row is
    // already refused.
    const QString huge(4 << 20, QLatin1Char('7'));
    const QStringList header = {"Prénom", "Date", "Note"};
    struct Case
    {
        const char *name;
        Table rows;
        // An empty refusal means the parse must return without throwing. A thrown refusal is
        // compared by its message instead.
        const char *refusal; // empty: read
        QStringList people;
    };
    // Only cells the import reads are measured. A long cell in the unread "Note" column, or above
    // the header, is accepted. The title and header rows do not count toward the row limit, so
    // kMaxBirthdayRows people fit under them, and one more is refused. The refusal text uses a
    // narrow no-break space as the thousands separator.
    const Case cases[] = {
        {"a long name",
         {header, {"Léa", "07/11"}, {longCell, "08/11"}},
         "la ligne 3 a une case de plus de 300 caractères",
         {}},
        {"a huge date in every cell, guessed",
         Table(100, QStringList(3, huge)),
         "la ligne 1 a une case de plus de 300 caractères",
         {}},
        {"a long cell in a column the import does not read",
         {header, {"Léa", "07/11", longCell}},
         "",
         {"Léa ||7/11"}},
        {"a long cell above the header is no header",
         {{longCell}, header, {"Léa", "07/11"}},
         "",
         {"Léa ||7/11"}},
        {"the longest cell allowed",
         {header, {QString(kMaxBirthdayCellChars, 'a'), "07/11"}},
         "",
         {QString(kMaxBirthdayCellChars, 'a') + " ||7/11"}},
        {"as many rows as a board holds", Table(kMaxBirthdayRows, {"Léa", "07/11"}), "",
         QStringList(kMaxBirthdayRows, "Léa ||7/11")},
        {"one row more",
         Table(kMaxBirthdayRows + 1, {"Léa", "07/11"}),
         "plus de 10\u202f000 lignes",
         {}},
        {"as many people as a board holds under a title and a header",
         Table{{"Anniversaires"}, header} + Table(kMaxBirthdayRows, {"Léa", "07/11"}), "",
         QStringList(kMaxBirthdayRows, "Léa ||7/11")},
        {"one person more under a header",
         Table{header} + Table(kMaxBirthdayRows + 1, {"Léa", "07/11"}),
         "plus de 10\u202f000 lignes",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const QList<BirthdayEntry> people = parseBirthdayRows(c.rows, kYear);
            // Reached only when nothing was thrown, so a case expecting a refusal fails here.
            EXPECT_STREQ(c.refusal, "");
            EXPECT_EQ(described(people), lines(c.people));
        } catch (const BirthdayListTooBig &error) {
            // Only BirthdayListTooBig is caught. Any other exception escapes to gtest and fails
            // the test.
            EXPECT_EQ(error.message().toStdString(), c.refusal);
        }
    }
}

TEST(BirthdayImportTest, ReadsPastedLines)
{
    // Empty or blank input gives no people, not an error.
    EXPECT_TRUE(parseBirthdayList(u"", kYear).isEmpty());
    EXPECT_TRUE(parseBirthdayList(u"  \n\n", kYear).isEmpty());
    // Lines may end with CRLF or LF, fields are split on ';' and trimmed, and a line with no
    // readable date ("rien ici") is dropped.
    EXPECT_EQ(described(parseBirthdayList(
                  u"Léa ; Compta ; 7 novembre\r\nMarc ; Accueil ; 01/02/1980\nrien ici", kYear)),
              "Léa |Compta|7/11\nMarc |Accueil|1/2/1980");
}

TEST(BirthdayImportTest, MergesAReadListIntoTheBoard)
{
    // Two board entries carry photos, which lets the cases show which matched person keeps a
    // photo. The board is const and reused unchanged by every case.
    const QList<BirthdayEntry> board{
        withPhoto(person(QStringLiteral("Léa"), 7, 11, std::nullopt, QStringLiteral("Compta")),
                  QStringLiteral("person_1.jpg")),
        person(QStringLiteral("Marc"), 1, 2, 1980),
        withPhoto(person(QStringLiteral("Zoé"), 5, 5), QStringLiteral("person_2.jpg")),
    };
    struct Case
    {
        const char *name;
        QList<BirthdayEntry> read;
        bool replace;
        QStringList people;
        // Expected count of added people. In replace mode both read entries count (2); in add mode
        // only those not already on the board count.
        int added;
    };
    // The results are ordered by month and then day. Matching ignores case and accents, so "LEA"
    // finds Léa and "paul" duplicates Paul. A match keeps the board's photo. When a read year
    // fills a missing one, the read entry replaces the board entry: Léa loses her team, and "Zoe"
    // replaces "Zoé". A known year is never overwritten (Marc stays 1980), and a read entry
    // without a year changes nothing. A different last name makes a separate person, appended
    // after same-date entries. Replace drops Zoé, who was not read again, along with her photo.
    const Case cases[] = {
        {"replace keeps the photos of people found again",
         {person(QStringLiteral("LEA"), 7, 11, 1990, QStringLiteral("RH")),
          person(QStringLiteral("Paul"), 3, 3)},
         true,
         {"Paul ||3/3", "LEA |RH|7/11/1990 person_1.jpg"},
         2},
        {"add fills a missing year, keeps known years and adds a duplicate once",
         {person(QStringLiteral("Léa"), 7, 11, 1990), person(QStringLiteral("Paul"), 3, 3),
          person(QStringLiteral("paul"), 3, 3, 1999), person(QStringLiteral("Marc"), 1, 2, 1970)},
         false,
         {"Marc ||1/2/1980", "Paul ||3/3", "Zoé ||5/5 person_2.jpg",
          "Léa ||7/11/1990 person_1.jpg"},
         1},
        {"add without a year changes nobody",
         {person(QStringLiteral("Léa"), 7, 11), person(QStringLiteral("Zoe"), 5, 5, 2001)},
         false,
         {"Marc ||1/2/1980", "Zoe ||5/5/2001 person_2.jpg", "Léa |Compta|7/11 person_1.jpg"},
         0},
        {"a different last name is another person",
         {person(QStringLiteral("Léa"), 7, 11, std::nullopt, {}, QStringLiteral("Roux"))},
         false,
         {"Marc ||1/2/1980", "Zoé ||5/5 person_2.jpg", "Léa |Compta|7/11 person_1.jpg",
          "Léa Roux||7/11"},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // mergeBirthdays returns a new list, which is why the shared board can serve all cases.
        const BirthdayMerge merge = mergeBirthdays(board, c.read, c.replace);
        EXPECT_EQ(described(merge.people), lines(c.people));
        EXPECT_EQ(merge.added, c.added);
    }
}

TEST(BirthdayImportTest, ExportedListImportsBackUnchanged)
{
    QList<BirthdayEntry> people{
        person(QStringLiteral("Marc"), 1, 2, 1980, QStringLiteral("Accueil; étage 2")),
        person(QStringLiteral("Léa"), 7, 11, std::nullopt, QStringLiteral("Compta"),
               QStringLiteral("Martin \"Lili\"")),
    };
    // One header row plus one row per person.
    const Table rows = birthdayExportRows(people);
    ASSERT_EQ(rows.size(), 3);
    // The date is written zero-padded as day/month/year. The empty second field is Marc's missing
    // last name.
    EXPECT_EQ(rows[1].join(QLatin1Char('|')), QStringLiteral("Marc||01/02/1980|Accueil; étage 2"));
    // An unknown year is written as day/month only.
    EXPECT_EQ(rows[2][2], QStringLiteral("07/11"));

    const QByteArray bytes = TableFile::writeCsv(rows);
    // The team containing ';' and the last name containing quotes must survive CSV quoting. The
    // whole entries are compared, not just their descriptions.
    EXPECT_EQ(parseBirthdayRows(TableFile::read(bytes, QStringLiteral("anniversaires.csv")), kYear),
              people);

    // An empty list still exports its header. The expected bytes are the UTF-8 byte order mark,
    // then ';'-separated fields with the comma-containing header cell quoted, and a CRLF line end.
    EXPECT_EQ(TableFile::writeCsv(birthdayExportRows({})),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Prénom;Nom;\"Date (jour/mois, année facultative)\";Service\r\n")
                      .toUtf8());
}
