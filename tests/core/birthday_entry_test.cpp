/*
 * Checks a birthday entry read from a stored map against a file map and an existence check. Each
 * case covers what is kept, trimmed, truncated or dropped, and what it writes back. The same
 * entries are checked for their full name, for an identity key that folds case and accents and
 * leaves out team and year, and for sorting a list by date and folded name.
 */
#include "models/modules/birthday_entry.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace vp;

namespace {

// person_1.jpg resolves to a path that exists, person_2.png to /m/gone.png, which exists() reports
// missing, and person_3.jpg has no entry at all.
const BirthdayEntry::FileMap kFiles{
    {QStringLiteral("person_1.jpg"), QStringLiteral("/m/p1.jpg")},
    {QStringLiteral("person_2.png"), QStringLiteral("/m/gone.png")}};

bool exists(const QString &path)
{
    return path != QLatin1String("/m/gone.png");
}

// Every case reads with the same file map and existence check.
std::optional<BirthdayEntry> read(const char *text)
{
    return BirthdayEntry::fromJson(Json::parse(text), kFiles, exists);
}

// Team, year and photo are left empty.
BirthdayEntry person(QString name, int day, int month, QString last = {})
{
    BirthdayEntry p;
    p.name = std::move(name);
    p.last = std::move(last);
    p.day = day;
    p.month = month;
    return p;
}

} // namespace

// Fractional numbers are cut down (7.9 gives 7), and 29 February is kept while 30 February and 31
// April are dropped. Day 0, month 13, a day given as text, a blank name, a missing name and a
// non-object are all dropped. A year is kept only above 1900 and only as a number, and a photo
// name is trimmed.
TEST(BirthdayEntryTest, ReadsStoredPeopleAndDropsTheImpossibleOnes)
{
    struct Case
    {
        const char *json;
        std::optional<const char *> written; // toJson of what was read; none: dropped
    };
    const Case cases[] = {
        {R"({"name":"  Léa ","last":" Martin ","team":" Compta ","day":7,"month":11,"year":1995})",
         R"({"name":"Léa","last":"Martin","team":"Compta","day":7,"month":11,"year":1995})"},
        // Numbers of any kind are whole numbers; blanks and texts of the wrong type are dropped.
        {R"({"name":"Léa","day":7.9,"month":11.2,"last":3,"team":null})",
         R"({"name":"Léa","day":7,"month":11})"},
        {R"({"name":"Léa","day":29,"month":2})", R"({"name":"Léa","day":29,"month":2})"},
        {R"({"name":"Léa","day":30,"month":2})", std::nullopt},
        {R"({"name":"Léa","day":31,"month":4})", std::nullopt},
        {R"({"name":"Léa","day":0,"month":4})", std::nullopt},
        {R"({"name":"Léa","day":1,"month":13})", std::nullopt},
        {R"({"name":"Léa","day":"7","month":11})", std::nullopt},
        {R"({"name":"   ","day":7,"month":11})", std::nullopt},
        {R"({"day":7,"month":11})", std::nullopt},
        {R"(["Léa",7,11])", std::nullopt},
        {R"("Léa")", std::nullopt},
        // Only years after 1900 are birth years.
        {R"({"name":"Léa","day":7,"month":11,"year":1900})",
         R"({"name":"Léa","day":7,"month":11})"},
        {R"({"name":"Léa","day":7,"month":11,"year":1901})",
         R"({"name":"Léa","day":7,"month":11,"year":1901})"},
        {R"({"name":"Léa","day":7,"month":11,"year":"1995"})",
         R"({"name":"Léa","day":7,"month":11})"},
        // A photo needs its entry in the file map and its file.
        {R"({"name":"Léa","day":7,"month":11,"photo":" person_1.jpg "})",
         R"({"name":"Léa","day":7,"month":11,"photo":"person_1.jpg"})"},
        {R"({"name":"Léa","day":7,"month":11,"photo":"person_2.png"})",
         R"({"name":"Léa","day":7,"month":11})"},
        {R"({"name":"Léa","day":7,"month":11,"photo":"person_3.jpg"})",
         R"({"name":"Léa","day":7,"month":11})"},
    };
    // Both sides are dumped, so the expected text is parsed first and only its content matters,
    // not its spacing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<BirthdayEntry> got = read(c.json);
        ASSERT_EQ(got.has_value(), c.written.has_value());
        if (got) {
            EXPECT_EQ(got->toJson().dump(), Json::parse(*c.written).dump());
        }
    }
    // The file map resolves photoPath; a listed file that is missing leaves photoPath empty and
    // removes the photo from the written record.
    const std::optional<BirthdayEntry> withPhoto =
        read(R"({"name":"Léa","day":7,"month":11,"photo":"person_1.jpg"})");
    ASSERT_TRUE(withPhoto);
    EXPECT_EQ(withPhoto->photoPath, QStringLiteral("/m/p1.jpg"));
    EXPECT_EQ(read(R"({"name":"Léa","day":7,"month":11,"photo":"person_2.png"})")->photoPath,
              std::nullopt);
}

// The full name joins first and last names with a space, or is the first name alone when there is
// no last name. The key folds case and accents and joins name, last name, day and month with "|":
// "Élodie Lefèvre" on 3/5 gives "elodie|lefevre|3|5".
TEST(BirthdayEntryTest, FullNameAndIdentityKeyIgnoreCaseAccentsTeamAndYear)
{
    BirthdayEntry a = person(QStringLiteral("Élodie"), 3, 5, QStringLiteral("Lefèvre"));
    EXPECT_EQ(a.fullName(), QStringLiteral("Élodie Lefèvre"));
    EXPECT_EQ(person(QStringLiteral("Élodie"), 3, 5).fullName(), QStringLiteral("Élodie"));
    EXPECT_EQ(a.identityKey(), QStringLiteral("elodie|lefevre|3|5"));

    BirthdayEntry b = person(QStringLiteral("ELODIE"), 3, 5, QStringLiteral("lefevre"));
    b.team = QStringLiteral("Accueil");
    b.year = 1990;
    EXPECT_EQ(a.identityKey(), b.identityKey());
    // Changing only the month changes the key.
    EXPECT_NE(a.identityKey(), person(QStringLiteral("Élodie"), 3, 6).identityKey());
}

// Yves (1 February) comes first and Zoé (12 January) last. The three on 3 February order by folded
// name, "bruno", "emile", "eve", so case does not put "bruno" after the capitals. Anne (9 March)
// follows them.
TEST(BirthdayEntryTest, SortsByMonthDayThenFoldedName)
{
    QList<BirthdayEntry> people{
        person(QStringLiteral("Zoé"), 1, 12),  person(QStringLiteral("bruno"), 2, 3),
        person(QStringLiteral("Émile"), 2, 3), person(QStringLiteral("Anne"), 9, 3),
        person(QStringLiteral("Yves"), 2, 1),  person(QStringLiteral("Ève"), 2, 3),
    };
    sortBirthdays(people);
    QStringList names;
    for (const BirthdayEntry &p : people)
        names.append(p.name);
    // "Émile" sorts as "emile", after "bruno" and before "eve".
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Yves"), QStringLiteral("bruno"), QStringLiteral("Émile"),
                           QStringLiteral("Ève"), QStringLiteral("Anne"), QStringLiteral("Zoé")}));
}
