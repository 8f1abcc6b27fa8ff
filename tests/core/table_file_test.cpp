/*
 * Checks how TableFile reads and writes tables: CSV separator detection, quoting, text encodings
 * and Excel serial dates, then workbooks read from zip containers built byte by byte. makeZip
 * writes each entry's local header and data, collects a matching directory header per entry, then
 * appends the end record, so endRecord and firstDirectoryHeader find fields at fixed offsets and
 * cases can patch them. Deflate bombs and broken streams check that the reader keeps its size
 * limits and throws TableFormatError or TableRangeError, while entries it never reads cannot make
 * it fail.
 */
#include "support/qstring_printers.h"
#include "utils/table_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

using namespace vp;
using Table = TableFile::Table;

namespace {

// ---------------------------------------------------------------------------------------------
// Workbooks built in the test

void putU16(QByteArray &out, quint32 value)
{
    // Little-endian, as zip fields are: 0x1234 appends 0x34 then 0x12.
    out.append(char(value & 0xFF));
    out.append(char(value >> 8 & 0xFF));
}

void putU32(QByteArray &out, quint32 value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// Overwrites four bytes in place, little-endian, so a case can damage one field of a finished
// workbook without changing its length.
void patchU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// Reads from the highest byte down, shifting each in below the previous one, so the bytes 10 00 00
// 00 give 16.
quint32 readU32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// Raw DEFLATE: the zlib stream qCompress makes, without Qt's length prefix, zlib's two-byte
// header and the four-byte checksum.
QByteArray deflateRaw(const QByteArray &data)
{
    const QByteArray wrapped = qCompress(data, 9);
    return wrapped.mid(6, wrapped.size() - 10);
}

// A raw DEFLATE stream of `length` letters "a" made of 258-byte back-references: a few hundred
// kilobytes that inflate to hundreds of megabytes.
QByteArray deflateBomb(qint64 length)
{
    QByteArray out;
    quint32 buffer = 0;
    int used = 0;
    // Bits fill buffer from its lowest bit up and each full byte is appended, which is the order
    // DEFLATE stores its bit stream in.
    const auto bits = [&](quint32 value, int count) { // low bit first
        for (int i = 0; i < count; ++i) {
            buffer |= (value >> i & 1) << used;
            if (++used == 8) {
                out.append(char(buffer));
                buffer = 0;
                used = 0;
            }
        }
    };
    const auto code = [&](quint32 value, int count) { // Huffman codes go highest bit first
        for (int i = count - 1; i >= 0; --i)
            bits(value >> i & 1, 1);
    };
    bits(1, 1);          // last block
    bits(1, 2);          // fixed Huffman codes
    code(0x30 + 'a', 8); // literal "a"
    // Each pass copies 258 bytes from one byte back; neither code has extra bits, so a copy costs
    // 13 bits, about 160 to 1. The count rounds down: length 1000 stops after three copies, at 1 +
    // 3 × 258 = 775 bytes.
    for (qint64 done = 1; done + 258 <= length; done += 258) {
        code(0xC0 + 5, 8); // length 258
        code(0, 5);        // distance 1
    }
    code(0, 7); // end of block
    // Flushes the last partial byte, its unused high bits left zero.
    if (used > 0) out.append(char(buffer));
    return out;
}

// The defaults give a deflated entry whose headers carry the true sizes; the other fields let a
// case store raw bytes, an unknown method, a hand-made stream or a false size.
struct ZipEntry
{
    std::string name;
    QByteArray data;
    quint16 method = 8;         // 0 stored, 8 deflated, anything else as written
    QByteArray compressed = {}; // when set, written instead of compressing `data`
    quint32 declaredSize = 0;   // when set, the uncompressed size written in the headers
};

QByteArray makeZip(const std::vector<ZipEntry> &entries, bool withEnd = true)
{
    QByteArray out;
    QByteArray directory;
    for (const ZipEntry &entry : entries) {
        // An empty `compressed` means "compress data", so no case can supply an empty stream; any
        // method other than 8, such as 12 or 14, writes data unchanged.
        const QByteArray data = !entry.compressed.isEmpty() ? entry.compressed
                                : entry.method == 8         ? deflateRaw(entry.data)
                                                            : entry.data;
        // Lets the bomb cases claim a small uncompressed size such as 1000 while the stream
        // inflates far beyond it.
        const quint32 size = entry.declaredSize ? entry.declaredSize : quint32(entry.data.size());
        // The directory header points back to this position, so it is taken before the local
        // header is written.
        const quint32 offset = quint32(out.size());
        putU32(out, 0x04034B50);
        putU16(out, 20);
        putU16(out, 0);
        putU16(out, entry.method);
        putU32(out, 0); // time and date
        putU32(out, 0); // checksum, not verified
        putU32(out, quint32(data.size()));
        putU32(out, size);
        putU16(out, quint16(entry.name.size()));
        putU16(out, 3); // an extra field, which the reader must step over
        out.append(entry.name.data(), qsizetype(entry.name.size()));
        out.append("xyz", 3);
        out.append(data);

        // This field order fixes the offsets the cases patch: compressed size at +20, name length
        // at +28 and local header offset at +42 from the header's start.
        putU32(directory, 0x02014B50);
        putU16(directory, 20);
        putU16(directory, 20);
        putU16(directory, 0);
        putU16(directory, entry.method);
        putU32(directory, 0);
        putU32(directory, 0);
        putU32(directory, quint32(data.size()));
        putU32(directory, size);
        putU16(directory, quint16(entry.name.size()));
        putU16(directory, 0);
        putU16(directory, 2); // a comment, also stepped over
        putU16(directory, 0);
        putU16(directory, 0);
        putU32(directory, 0);
        putU32(directory, offset);
        directory.append(entry.name.data(), qsizetype(entry.name.size()));
        directory.append("ok", 2);
    }
    // The directory follows the last entry's data; the end record gives its size and offset at
    // bytes 12 and 16 of the record.
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    // Without the end record nothing points to the directory, which the "no end record" case
    // relies on.
    if (withEnd) {
        putU32(out, 0x06054B50);
        putU16(out, 0);
        putU16(out, 0);
        putU16(out, quint16(entries.size()));
        putU16(out, quint16(entries.size()));
        putU32(out, quint32(directory.size()));
        putU32(out, directoryOffset);
        putU16(out, 0);
    }
    return out;
}

QByteArray sheetXml(const QByteArray &rows)
{
    return "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

QByteArray sharedXml(const QByteArray &items)
{
    // count says 9 while the workbook below lists four items, and those strings still read by
    // their position.
    return "<?xml version=\"1.0\"?><sst count=\"9\">" + items + "</sst>";
}

// A workbook of one stored worksheet holding `rows`.
QByteArray oneSheet(const QByteArray &rows, quint16 method = 0)
{
    // Stored by default (method 0), so the sheet's bytes lie in the file as written; the limit
    // cases pass 8.
    return makeZip({{"xl/worksheets/sheet1.xml", sheetXml(rows), method}});
}

Table readWorkbook(const QByteArray &bytes)
{
    // The .xlsx name does not decide the format: the workbook test shows the same bytes recognised
    // under a .csv name.
    return TableFile::read(bytes, QStringLiteral("classeur.xlsx"));
}

// Positions inside a workbook made by makeZip.
qsizetype endRecord(const QByteArray &zip)
{
    // The end record is 22 bytes when it has no comment, as makeZip writes it, so it ends the
    // file; with withEnd false this position is meaningless.
    return zip.size() - 22;
}
qsizetype firstDirectoryHeader(const QByteArray &zip)
{
    // The directory offset sits 16 bytes into the end record, and it is where the first directory
    // header starts.
    return qsizetype(readU32(zip, endRecord(zip) + 16));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CSV

TEST(TableFileCsv, ReadsSeparatorsQuotesAndRows)
{
    struct Case
    {
        const char *name;
        QString text;
        Table expected;
    };
    // The separator is whichever of ;, comma and tab occurs most outside quotes in the first
    // non-blank line; ; wins a tie with comma, comma beats tab, and ; is used when none appears.
    // Cells are trimmed, quoted parts keep line breaks, and rows of empty cells are dropped.
    const Case cases[] = {
        {"two semicolons beat one comma",
         u"a;b,c;d\n1;2,3;4"_qs,
         {{"a", "b,c", "d"}, {"1", "2,3", "4"}}},
        {"tie between ; and , goes to ;", u"a;b,c\n"_qs, {{"a", "b,c"}}},
        {"commas", u"a,b,c\n1,2,3"_qs, {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"tabs", u"a\tb\tc;d"_qs, {{"a", "b", "c;d"}}},
        {"comma beats tab on a tie", u"a,b\tc"_qs, {{"a", "b\tc"}}},
        {"no separator gives ;", u"seul"_qs, {{"seul"}}},
        {"blank first lines skipped for the separator",
         u"\n  \t \r\na,b;c,d"_qs,
         {{"a", "b;c", "d"}}},
        {"separators inside quotes are not counted",
         u"\"Dupont, Jean\";\"Paris, France\"\nx;y"_qs,
         {{"Dupont, Jean", "Paris, France"}, {"x", "y"}}},
        {"quoted tabs not counted", u"\"a\tb\tc\",d"_qs, {{"a\tb\tc", "d"}}},
        {"quoted separator, doubled quote, line break, trimmed",
         u"  \"x;\"\"y\"\"\r\nz\"  ;b"_qs,
         {{"x;\"y\"\r\nz", "b"}}},
        {"a quote may open inside a cell", u"ab\"c;d\"e;f"_qs, {{"abc;de", "f"}}},
        {"quoted spaces are trimmed too", u"\"  a  \";b"_qs, {{"a", "b"}}},
        {"unclosed quote runs to the end", u"a;\"b\nc"_qs, {{"a", "b\nc"}}},
        {"CR, LF and CRLF end rows",
         u"a;1\rb;2\nc;3\r\nd;4"_qs,
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"rows of empty cells dropped",
         u"a;b\n;\n  ;  \n\n\"\";\r\nc;"_qs,
         {{"a", "b"}, {"c", ""}}},
        {"short and long rows kept",
         u"a;b;c\nd\ne;f;g;h"_qs,
         {{"a", "b", "c"}, {"d"}, {"e", "f", "g", "h"}}},
        {"empty text", QString(), {}},
        {"surrogate pairs stay whole", u"😀 ;😀😀"_qs, {{u"😀"_qs, u"😀😀"_qs}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TableFile::readCsv(c.text), c.expected) << c.name;
    }
}

TEST(TableFileCsv, DecodesByteOrderMarksUtf8AndLatin1)
{
    const QString text = u"Prénom;Nom\r\nZoé;Ærø 😀\r\n"_qs;
    const Table expected = {{u"Prénom"_qs, u"Nom"_qs}, {u"Zoé"_qs, u"Ærø 😀"_qs}};

    // Writes QChar by QChar, so the emoji goes out as its two surrogates and both byte orders stay
    // valid UTF-16 after their marks.
    QByteArray little("\xFF\xFE", 2), big("\xFE\xFF", 2);
    for (const QChar c : text) {
        little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    const QByteArray utf8 = text.toUtf8();
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Table expected;
    };
    // Bytes that are not strictly valid UTF-8 (overlong, an encoded surrogate, a cut sequence)
    // read as Latin-1, and a UTF-8 mark in front is still dropped; a first cell starting with "PK"
    // does not make the bytes a workbook.
    const Case cases[] = {
        {"UTF-16 LE", little, expected},
        {"UTF-16 LE, odd last byte ignored", little + 'x', expected},
        {"UTF-16 BE", big, expected},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8, expected},
        {"UTF-8 without mark", utf8, expected},
        {"Latin-1",
         QByteArray("Pr\xE9nom;Nom\r\nZo\xE9;\xC6r\xF8"),
         {{u"Prénom"_qs, u"Nom"_qs}, {u"Zoé"_qs, u"Ærø"_qs}}},
        {"Latin-1 after a UTF-8 mark",
         QByteArray("\xEF\xBB\xBF"
                    "caf\xE9"),
         {{u"café"_qs}}},
        {"overlong UTF-8 is not UTF-8", QByteArray("a\xC0\xAF"), {{u"aÀ¯"_qs}}},
        {"encoded surrogate is not UTF-8", QByteArray("\xED\xA0\x80"), {{u"í\u00A0\u0080"_qs}}},
        {"cut UTF-8 sequence is not UTF-8", QByteArray("ab\xC3"), {{u"abÃ"_qs}}},
        {"first cell starting with PK is text",
         QByteArray("PKG;Nom\r\n1;2"),
         {{"PKG", "Nom"}, {"1", "2"}}},
        {"empty file", QByteArray(), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TableFile::read(c.bytes, QStringLiteral("liste.csv")), c.expected) << c.name;
    }
}

TEST(TableFileCsv, WritesExactBytes)
{
    struct Case
    {
        const char *name;
        Table table;
        QByteArray bytes;
    };
    // Each file starts with the UTF-8 mark, cells join with ; and rows end with CRLF; a cell
    // holding ;, comma, tab, quote, CR or LF is quoted with inner quotes doubled, and an empty
    // table still writes one row end.
    const Case cases[] = {
        {"separator quoted, word plain", {{"a;b", "mot"}}, "\xEF\xBB\xBF\"a;b\";mot\r\n"},
        {"quotes doubled, line breaks quoted",
         {{"dit \"oui\"", "l1\nl2", "r\r"}, {"é"}},
         "\xEF\xBB\xBF\"dit \"\"oui\"\"\";\"l1\nl2\";\"r\r\"\r\n\xC3\xA9\r\n"},
        {"commas and tabs quoted so the file reads back with ;",
         {{"Dupont, Jean", "a\tb"}},
         "\xEF\xBB\xBF\"Dupont, Jean\";\"a\tb\"\r\n"},
        {"empty cells and rows", {{"", "x", ""}, {}}, "\xEF\xBB\xBF;x;\r\n\r\n"},
        {"empty table", {}, "\xEF\xBB\xBF\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TableFile::writeCsv(c.table), c.bytes) << c.name;
    }
}

TEST(TableFileCsv, WrittenFilesReadBack)
{
    const Table table = {
        {u"Prénom"_qs, u"Nom"_qs, u"Date"_qs},
        {u"Zoé"_qs, u"Dupont, Jean-Marie"_qs, u"15/03"_qs},
        {u"a,b,c,d"_qs, u"x;y"_qs, u"\"cité\"\r\nligne 2"_qs},
        {u"tab\there"_qs, u"😀"_qs, QString()},
        {u"seul"_qs},
    };
    // The round trip holds because commas and tabs are quoted, so separator detection finds only ;
    // outside quotes.
    EXPECT_EQ(TableFile::read(TableFile::writeCsv(table), u"modèle.csv"_qs), table);
    // A one-column table whose first cell holds commas must not be split either.
    const Table oneColumn = {{u"1,2,3"_qs}, {u"4"_qs}};
    EXPECT_EQ(TableFile::read(TableFile::writeCsv(oneColumn), u"a.csv"_qs), oneColumn);
}

TEST(TableFileCsv, SerialDates)
{
    struct Case
    {
        QString text;
        std::optional<QDate> expected;
    };
    // Serial 1 is 1899-12-31 and 45000 is 2023-03-15; a fraction after a comma or point is
    // dropped, and only values from 1 to 80000 inclusive give a date, so zero, 0.99, 80000.5,
    // negatives, hex, inf, nan, overflow, thousands separators, trailing words and non-ASCII
    // digits give none.
    const Case cases[] = {
        {u"45000"_qs, QDate(2023, 3, 15)},
        {u"45000,75"_qs, QDate(2023, 3, 15)},
        {u" 45000.75 "_qs, QDate(2023, 3, 15)},
        {u"+45000"_qs, QDate(2023, 3, 15)},
        {u"4.5e4"_qs, QDate(2023, 3, 15)},
        {u"1"_qs, QDate(1899, 12, 31)},
        {u"80000"_qs, QDate(2119, 1, 11)},
        {u"0"_qs, std::nullopt},
        {u"0.99"_qs, std::nullopt},
        {u"80000.5"_qs, std::nullopt},
        {u"80001"_qs, std::nullopt},
        {u"-45000"_qs, std::nullopt},
        {u"1,000.5"_qs, std::nullopt},
        {u"0x1p4"_qs, std::nullopt},
        {u"0xAFC8"_qs, std::nullopt},
        {u"inf"_qs, std::nullopt},
        {u"nan"_qs, std::nullopt},
        {u"1e999"_qs, std::nullopt},
        {u"45000 jours"_qs, std::nullopt},
        {u"٤٥٠٠٠"_qs, std::nullopt},
        {QString(), std::nullopt},
    };
    // The French C locale, when the machine has one, must not change how numbers are read.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // When the locale is not installed, setlocale fails and leaves the current one, so the loop
    // still runs but without the French decimal comma.
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    for (const Case &c : cases) {
        EXPECT_EQ(TableFile::excelSerialToDate(c.text), c.expected) << c.text.toStdString();
    }
    // Restores the saved name so later tests in the same process read numbers as before.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// ---------------------------------------------------------------------------------------------
// Workbooks

TEST(TableFileWorkbook, ReadsWorkbookMadeBySpreadsheetProgram)
{
    QFile file(QStringLiteral(VP_TEST_DATA_DIR "/people_two_sheets.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Values come back as the text the sheet holds: the date column as the serial 45000, the empty
    // column C as empty strings, and entities decoded once.
    const Table expected = {
        {u"Prénom"_qs, u"Nom"_qs, QString(), u"Date"_qs},
        {u"Zoé"_qs, u"L'Étoile & Fils"_qs, QString(), u"45000"_qs},
        {u"&lt;"_qs, u"\"Nom\""_qs, QString(), u"42.5"_qs},
        {u"Zoé"_qs, QString(), QString(), u"a < b"_qs},
    };
    EXPECT_EQ(TableFile::read(bytes, u"Personnes.XLSX"_qs), expected);
    // Recognised by its bytes whatever its name.
    EXPECT_EQ(TableFile::read(bytes, u"personnes.csv"_qs), expected);
    // The serial read from the sheet becomes a date only through excelSerialToDate.
    EXPECT_EQ(TableFile::excelSerialToDate(expected[1][3]), QDate(2023, 3, 15));
}

TEST(TableFileWorkbook, ReadsCellsOfTheLowestNumberedSheet)
{
    // Rich-text runs join ("Ri" + "che"), entities decode in one pass so "&amp;lt;" gives "&lt;",
    // decimal and hex references decode, and an unknown entity or a lone & stays as written.
    const QByteArray shared =
        sharedXml("<si><t>Prénom</t></si>"
                  "<si><r><rPr/><t xml:space=\"preserve\">Ri</t></r><r><t>che</t></r></si>"
                  "<si><t>&amp;lt;</t></si>"
                  "<si><t>&#38;lt; &#x1F600; &#233; &quot;&apos;&gt; &unknown; &</t></si>");
    const QByteArray sheet2 = sheetXml(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"5\" spans=\"1:3\"><c r=\"B5\" t=\"s\"><v>2</v></c><c r=\"A5\" "
        "t=\"s\"><v>3</v></c></row>"
        "<row r=\"6\"><c r=\"A6\" t=\"s\"><v>99</v></c><c r=\"B6\" t=\"s\"><v>-1</v></c>"
        "<c r=\"C6\" t=\"s\"><v>x</v></c><c r=\"D6\" t=\"s\"/><c r=\"E6\" "
        "t=\"s\"><v>99999999999999999999999</v></c>"
        "<c r=\"F6\"><v>ok</v></c></row>"
        "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><t>en ligne</t></is></c><c "
        "t=\"n\"><v>12.5</v></c>"
        "<c s=\"0\"><v>1</v></c><c r=\"A7\" t=\"str\"><v>a &amp; b</v></c></row>"
        "<row r=\"8\"><c r=\"A8\" t=\"s\"><v>99</v></c><c r=\"C8\"/></row>"
        "<row r=\"9\"/>"
        "<row r=\"10\"><c r=\"B10\" t=\"b\"><v>1</v></c></row>");
    // sheet2 is read: sheet numbers compare as integers, so 2 comes before 3 and 10, and the .rels
    // file for sheet1 is not a sheet.
    const QByteArray workbook = makeZip({
        {"[Content_Types].xml", "<Types/>", 8},
        {"xl/worksheets/sheet10.xml", sheetXml("<row><c r=\"A1\"><v>dix</v></c></row>"), 8},
        {"xl/sharedStrings.xml", shared, 8},
        {"xl/worksheets/sheet2.xml", sheet2, 0},
        {"xl/worksheets/sheet3.xml", sheetXml("<row><c r=\"A1\"><v>trois</v></c></row>"), 8},
        {"xl/worksheets/_rels/sheet1.xml.rels", "<Relationships/>", 8},
    });
    // Row 5 places cells by reference, so A5 comes first though written second; bad shared-string
    // indices (99, -1, x, none, too large) give empty cells; a cell without reference takes the
    // next column and the repeated A7 overwrites the first; rows 8 and 9, empty after this, and
    // the absent rows 2 to 4 leave no rows; the boolean in B10 reads as "1".
    const Table expected = {
        {u"Prénom"_qs, QString(), u"Riche"_qs},
        {u"&lt; 😀 é \"'> &unknown; &"_qs, u"&lt;"_qs},
        {QString(), QString(), QString(), QString(), QString(), u"ok"_qs},
        {u"a & b"_qs, u"12.5"_qs, u"1"_qs},
        {QString(), u"1"_qs},
    };
    EXPECT_EQ(readWorkbook(workbook), expected);
}

TEST(TableFileWorkbook, ChoosesEntriesLikeTheContainerSays)
{
    // A later entry of the same name replaces an earlier one, unless it cannot be read.
    const QByteArray later = makeZip({
        {"xl/worksheets/sheet1.xml", sheetXml("<row><c s=\"0\"><v>ancien</v></c></row>"), 8},
        {"xl/worksheets/sheet1.xml", sheetXml("<row><c s=\"0\"><v>nouveau</v></c></row>"), 0},
        {"xl/worksheets/sheet1.xml", sheetXml("<row><c s=\"0\"><v>bzip2</v></c></row>"), 12},
    });
    // The third copy uses method 12, which the reader cannot inflate, so the stored second copy
    // stands.
    EXPECT_EQ(readWorkbook(later), Table({{u"nouveau"_qs}}));

    // Sheet numbers are integers of any length; leading zeros do not count.
    const QByteArray numbers = makeZip({
        {"xl/worksheets/sheet99999999999999999999999.xml",
         sheetXml("<row><c s=\"0\"><v>énorme</v></c></row>"), 0},
        {"xl/worksheets/sheet0010.xml", sheetXml("<row><c s=\"0\"><v>dix</v></c></row>"), 0},
        {"xl/worksheets/sheet9.xml", sheetXml("<row><c s=\"0\"><v>neuf</v></c></row>"), 12},
        {"xl/worksheets/sheet.xml", sheetXml("<row><c s=\"0\"><v>sans numéro</v></c></row>"), 0},
        {"xl/worksheets/sheet7.xml.bak", sheetXml("<row><c s=\"0\"><v>copie</v></c></row>"), 0},
    });
    // sheet9 would come first but uses method 12, so sheet0010, read as 10, wins; the 23-digit
    // number compares as larger without overflowing, and "sheet.xml" and "sheet7.xml.bak" do not
    // count.
    EXPECT_EQ(readWorkbook(numbers), Table({{u"dix"_qs}}));

    // A local header with the wrong signature leaves its entry out.
    QByteArray wrongLocal = makeZip(
        {{"xl/worksheets/sheet1.xml", sheetXml("<row><c s=\"0\"><v>un</v></c></row>"), 0},
         {"xl/worksheets/sheet2.xml", sheetXml("<row><c s=\"0\"><v>deux</v></c></row>"), 0}});
    // The first entry starts at offset 0, so only its local header signature breaks.
    wrongLocal[0] = 'Q';
    EXPECT_EQ(readWorkbook(wrongLocal), Table({{u"deux"_qs}}));
}

TEST(TableFileWorkbook, RefusesBrokenAndHostileWorkbooks)
{
    const QString unreadable = QStringLiteral("Fichier Excel illisible");
    const QString noSheet = QStringLiteral("Feuille introuvable dans le fichier Excel");
    const QByteArray good = oneSheet("<row><c r=\"A1\"><v>1</v></c></row>", 8);
    enum Kind { Format, Range };
    struct Case
    {
        const char *name;
        std::function<QByteArray()> bytes;
        Kind kind;
        QString messageStart;
    };
    // Each generator copies good when called, so every damage starts from the same untouched
    // workbook.
    const auto patched = [&](std::function<void(QByteArray &)> change) {
        return [=] {
            QByteArray bytes = good;
            change(bytes);
            return bytes;
        };
    };
    const Case cases[] = {
        {"empty", [] { return QByteArray(); }, Format, unreadable},
        {"no end record",
         [] {
             return makeZip({{"xl/worksheets/sheet1.xml", "<row/>", 0}}, false);
         },
         Format, unreadable},
        {"no worksheet",
         [] {
             return makeZip({{"xl/workbook.xml", "<workbook/>", 8}});
         },
         Format, noSheet},
        {"only an unknown method",
         [] {
             return makeZip({{"xl/worksheets/sheet1.xml", "x", 14}});
         },
         Format, noSheet},
        {"directory offset past the end",
         patched([](QByteArray &b) { patchU32(b, endRecord(b) + 16, 0x7FFFFFF0); }), Range,
         unreadable},
        {"local header offset past the end", patched([](QByteArray &b) {
             // Points the local header just past the last byte of the file.
             patchU32(b, firstDirectoryHeader(b) + 42, quint32(b.size()));
         }),
         Range, unreadable},
        {"compressed size past the end",
         patched([](QByteArray &b) { patchU32(b, firstDirectoryHeader(b) + 20, 0xFFFFFFFF); }),
         Range, unreadable},
        {"name past the end", patched([](QByteArray &b) {
             // With both bytes set the name length reads 65535, far more than the bytes that
             // follow.
             b[firstDirectoryHeader(b) + 28] = char(0xFF);
             b[firstDirectoryHeader(b) + 29] = char(0xFF);
         }),
         Range, unreadable},
        {"corrupt deflate data",
         [] {
             return makeZip(
                 {{"xl/worksheets/sheet1.xml", "x", 8, QByteArray("\xFF\xFF\xFF\xFF", 4)}});
         },
         Format, unreadable},
        {"truncated deflate data",
         [] {
             const QByteArray xml =
                 sheetXml(QByteArray("<row><c s=\"0\"><v>1</v></c></row>").repeated(50));
             // Only 20 bytes of the stream for fifty rows are kept, so it ends before its last
             // block does.
             return makeZip({{"xl/worksheets/sheet1.xml", xml, 8, deflateRaw(xml).first(20)}});
         },
         Format, unreadable},
        {"column ZZZZZZZZ", [] { return oneSheet("<row><c r=\"ZZZZZZZZ1\"><v>1</v></c></row>"); },
         Format, unreadable},
        {"column after XFD", [] { return oneSheet("<row><c r=\"XFE1\"><v>1</v></c></row>"); },
         Format, unreadable},
        {"cells running past XFD",
         [] { return oneSheet("<row><c r=\"XFD1\"><v>1</v></c><c s=\"0\"><v>2</v></c></row>"); },
         Format, unreadable},
        {"decimal reference with a letter",
         [] { return oneSheet("<row><c s=\"0\"><v>&#1a;</v></c></row>"); }, Format, unreadable},
        {"reference beyond U+10FFFF",
         [] { return oneSheet("<row><c s=\"0\"><v>&#x110000;</v></c></row>"); }, Format,
         unreadable},
        {"reference to a surrogate",
         [] { return oneSheet("<row><c s=\"0\"><v>&#55296;</v></c></row>"); }, Format, unreadable},
        {"reference too large for any integer",
         [] { return oneSheet("<row><c s=\"0\"><v>&#99999999999999999999999;</v></c></row>"); },
         Format, unreadable},
        {"too many cells",
         [] {
             // Each repetition spans columns A to XFD, 16384 columns, so 300 of them ask for about
             // 4.9 million cells.
             return oneSheet(
                 QByteArray("<row><c r=\"A1\"><v>x</v></c><c r=\"XFD1\"/></row>").repeated(300));
         },
         Format, unreadable},
        {"deflate bomb",
         [] {
             // deflateBomb rounds down by up to 257 bytes, so the extra 1000 keeps the inflated
             // size above kMaxEntryBytes, while the headers claim 1000.
             const qint64 huge = TableFile::kMaxEntryBytes + 1000;
             return makeZip({{"xl/worksheets/sheet1.xml", "<row/>", 8, deflateBomb(huge), 1000}});
         },
         Format, unreadable},
        {"bomb spread over two entries",
         [] {
             // Each stream inflates to a little over half of kMaxWorkbookBytes, so only their sum
             // passes that limit.
             const qint64 large = TableFile::kMaxWorkbookBytes / 2 + 1000;
             return makeZip({{"xl/sharedStrings.xml", "<sst/>", 8, deflateBomb(large)},
                             {"xl/worksheets/sheet1.xml", "<row/>", 8, deflateBomb(large)}});
         },
         Format, unreadable},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = c.bytes();
        try {
            readWorkbook(bytes);
            // Every case must throw; reaching this line means the read returned.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TableRangeError &error) {
            EXPECT_EQ(c.kind, Range) << c.name;
            EXPECT_TRUE(error.message().startsWith(c.messageStart)) << c.name;
        } catch (const TableFormatError &error) {
            EXPECT_EQ(c.kind, Format) << c.name;
            EXPECT_TRUE(error.message().startsWith(c.messageStart)) << c.name;
            // A missing sheet and a missing end record give the message alone; the other errors
            // may add details after it.
            if (c.messageStart == noSheet || c.name == std::string("no end record")) {
                EXPECT_EQ(error.message(), c.messageStart) << c.name;
            }
        }
    }
}

TEST(TableFileWorkbook, EntriesNeitherReadNorNeededCannotFailTheRead)
{
    // A bomb, a broken stream and an unknown method in entries we never read change nothing.
    const QByteArray workbook = makeZip({
        {"xl/media/image1.png", "x", 8, deflateBomb(qint64(1) << 30)},
        {"xl/worksheets/sheet2.xml", "x", 8, QByteArray("\xFF\xFF", 2)},
        {"xl/worksheets/sheet1.xml", sheetXml("<row><c s=\"0\"><v>1</v></c></row>"), 8},
    });
    // sheet1 has the lowest number, so sheet2's broken stream is never inflated, and the image
    // bomb, about 6.8 MB of stream for 1 GiB, is skipped as well.
    EXPECT_EQ(readWorkbook(workbook), Table({{u"1"_qs}}));
}
