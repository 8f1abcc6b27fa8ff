/*
 * Reads a table of text cells from an .xlsx workbook or a CSV text, and writes CSV. For .xlsx,
 * `listEntries` walks the ZIP central directory for the shared strings and the worksheets.
 * `extract` inflates the shared strings and the lowest-numbered sheet, sharing one byte budget,
 * and `readWorksheet` rebuilds rows through `RowBuilder` using plain text searches. CSV bytes go
 * through `decodeText` (UTF-16 by byte order mark, then UTF-8, then Latin-1) and a quote-aware
 * splitter. Failures are thrown as `TableFormatError`, `TableRangeError` or `TableReadStopped`,
 * and a caller's stop flag is polled between phases and rows.
 */
#include "utils/table_file.h"

#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vp {

namespace {

const QString kUnreadable = QStringLiteral("Fichier Excel illisible");

// An empty detail gives the bare message. Otherwise the detail follows after " : ".
[[noreturn]] void failFormat(const QString &detail = {})
{
    throw TableFormatError(detail.isEmpty() ? kUnreadable
                                            : kUnreadable + QStringLiteral(" : ") + detail);
}

// A separate exception type for offsets or sizes pointing past the end of the bytes.
[[noreturn]] void failRange()
{
    throw TableRangeError(
        kUnreadable + QStringLiteral(" : une position ou une taille dépasse la fin du fichier"));
}

// ---------------------------------------------------------------------------------------------
// ZIP container

class ZipBytes
{
  public:
    explicit ZipBytes(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype size() const { return m_bytes.size(); }

    // Compares the length with `size - offset` rather than adding `offset + length`, so a huge
    // declared length cannot overflow and pass the check.
    void require(qint64 offset, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset > m_bytes.size() ||
            length > m_bytes.size() - offset) {
            failRange();
        }
    }
    // ZIP fields are little-endian.
    quint16 u16(qint64 offset) const
    {
        require(offset, 2);
        return quint16(byte(offset) | byte(offset + 1) << 8);
    }
    quint32 u32(qint64 offset) const
    {
        require(offset, 4);
        return quint32(byte(offset)) | quint32(byte(offset + 1)) << 8 |
               quint32(byte(offset + 2)) << 16 | quint32(byte(offset + 3)) << 24;
    }
    std::string_view view(qint64 offset, qint64 length) const
    {
        require(offset, length);
        return {m_bytes.data() + offset, size_t(length)};
    }

  private:
    quint8 byte(qint64 offset) const { return quint8(m_bytes[offset]); }

    QByteArrayView m_bytes;
};

constexpr quint32 kEndOfDirectorySignature = 0x06054B50;
constexpr quint32 kDirectorySignature = 0x02014B50;
constexpr quint32 kLocalSignature = 0x04034B50;
constexpr qsizetype kEndOfDirectorySize = 22;
constexpr qsizetype kDirectoryHeaderSize = 46;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

struct ZipEntry
{
    // The offset and size of the stored bytes, compressed or not. Both were checked against the
    // file when the entry was listed.
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
    quint16 method = kStored;
    // Taken from the directory and not trusted: it only helps size the reservation in `extract`.
    quint32 declaredSize = 0;
};

struct SheetEntry
{
    // Leading zeros are stripped, so comparing strings of equal length orders them the same as the
    // numbers they write.
    std::string number; // digits without leading zeros, compared as an integer of any size
    ZipEntry entry;
};

struct WorkbookEntries
{
    std::optional<ZipEntry> sharedStrings;
    // Keyed by the full entry name, so a repeated name keeps its last directory entry.
    std::unordered_map<std::string, SheetEntry> sheets; // by entry name
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of "xl/worksheets/sheet<digits>.xml", or none for another name.
std::optional<std::string_view> sheetNumber(std::string_view name)
{
    constexpr std::string_view prefix = "xl/worksheets/sheet";
    constexpr std::string_view suffix = ".xml";
    // The strict `<=` needs at least one digit between prefix and suffix, so "sheet.xml" is
    // refused.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
    return digits;
}

std::string withoutLeadingZeros(std::string_view digits)
{
    const size_t first = digits.find_first_not_of('0');
    // "007" gives "7", and "000" gives "0".
    return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

bool lessNumber(const std::string &a, const std::string &b)
{
    // A shorter digit string is the smaller number, so "9" sorts before "10". Equal lengths
    // compare character by character.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

qint64 findEndOfDirectory(const ZipBytes &zip)
{
    if (zip.size() < kEndOfDirectorySize) return -1;
    const qint64 last = zip.size() - kEndOfDirectorySize;
    // The end record may be followed by a comment of up to 65535 bytes, so the search goes back
    // that far from the last possible position and no further.
    const qint64 first = std::max<qint64>(0, last - 65535);
    for (qint64 at = last; at >= first; --at) {
        if (zip.u32(at) == kEndOfDirectorySignature) return at;
    }
    return -1;
}

// Walks the central directory and keeps, for the names we read, the last entry whose local
// header is sound and whose data is stored or deflated. Nothing is inflated here, so entries we
// do not need cost nothing however large they claim to be.
WorkbookEntries listEntries(const ZipBytes &zip)
{
    const qint64 end = findEndOfDirectory(zip);
    if (end < 0) failFormat();
    // Offsets 10 and 16 of the end record hold the total entry count and the directory's starting
    // offset.
    const int count = zip.u16(end + 10);
    qint64 at = zip.u32(end + 16);
    if (at > zip.size()) failRange();

    WorkbookEntries entries;
    // The loop also stops when fewer bytes remain than a directory header needs, so a count larger
    // than the real directory ends early rather than failing.
    for (int i = 0; i < count && zip.size() - at >= kDirectoryHeaderSize; ++i) {
        if (zip.u32(at) != kDirectorySignature) break;
        const quint16 method = zip.u16(at + 10);
        const quint32 compressedSize = zip.u32(at + 20);
        const quint32 declaredSize = zip.u32(at + 24);
        const quint16 nameLength = zip.u16(at + 28);
        const quint16 extraLength = zip.u16(at + 30);
        const quint16 commentLength = zip.u16(at + 32);
        const qint64 localOffset = zip.u32(at + 42);
        // Names are compared as bytes: the names we keep are ASCII, and no invalid UTF-8 sequence
        // decodes to ASCII, so this matches comparing the decoded names.
        const std::string_view name = zip.view(at + kDirectoryHeaderSize, nameLength);
        // Moves past the variable parts using the directory's own lengths. The name view above has
        // already been bounds-checked.
        at += kDirectoryHeaderSize + nameLength + extraLength + commentLength;

        const bool isSharedStrings = name == "xl/sharedStrings.xml";
        const std::optional<std::string_view> number = sheetNumber(name);
        if (!isSharedStrings && !number) continue;

        // A wanted entry whose local header lies outside the file fails the whole read, while one
        // with the wrong signature is only skipped.
        zip.require(localOffset, kLocalHeaderSize);
        if (zip.u32(localOffset) != kLocalSignature) continue;
        const qint64 dataOffset =
            localOffset + kLocalHeaderSize + zip.u16(localOffset + 26) + zip.u16(localOffset + 28);
        // Checked before the method test, so an entry with an unsupported method that points past
        // the end still fails the file.
        zip.require(dataOffset, compressedSize);
        if (method != kStored && method != kDeflated) continue;

        const ZipEntry entry{dataOffset, compressedSize, method, declaredSize};
        if (isSharedStrings) {
            entries.sharedStrings = entry;
            continue;
        }
        // The last sound entry of a name replaces any earlier one.
        entries.sheets.insert_or_assign(std::string(name),
                                        SheetEntry{withoutLeadingZeros(*number), entry});
    }
    return entries;
}

// The bytes of one entry, never more than `limit` of them.
QByteArray extract(const ZipBytes &zip, const ZipEntry &entry, qsizetype limit)
{
    const std::string_view data = zip.view(entry.dataOffset, entry.dataSize);
    const QString tooLarge = QStringLiteral("son contenu décompressé est trop volumineux");
    if (entry.method == kStored) {
        // Stored data is copied as is, refused only when it exceeds the limit.
        if (qsizetype(data.size()) > limit) failFormat(tooLarge);
        return QByteArray(data.data(), qsizetype(data.size()));
    }

    z_stream stream{};
    // Window bits -15 select raw DEFLATE without a zlib header, the form that ZIP stores.
    if (inflateInit2(&stream, -15) != Z_OK) failFormat();
    struct End
    {
        z_stream *stream;
        // Frees the stream on every exit, including the exceptions thrown inside the loop.
        ~End() { inflateEnd(stream); }
    } end{&stream};

    // DEFLATE cannot expand more than about 1032 times: a forged declared size reserves no more.
    const qint64 plausible = qint64(data.size()) * 1032 + 1024;
    QByteArray out;
    out.reserve(qsizetype(std::min<qint64>({qint64(entry.declaredSize), plausible, limit})));

    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    char chunk[64 * 1024];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Any other status is an error, including the no-progress result that zlib gives when the
        // stream is truncated.
        if (status != Z_OK && status != Z_STREAM_END) {
            failFormat(QStringLiteral("données compressées invalides"));
        }
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        // Written as a subtraction from the limit so the comparison cannot overflow. The chunk
        // that would pass the limit is never appended.
        if (produced > limit - out.size()) failFormat(tooLarge);
        out.append(chunk, produced);
        // Bytes left after the end of the stream are ignored.
        if (status == Z_STREAM_END) return out;
    }
}

// ---------------------------------------------------------------------------------------------
// Worksheet XML. The parts of the markup we need are found by plain searching, the way
// spreadsheet programs write them; the XML is never trusted to be well formed.

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isWordChar(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isLetter(char c)
{
    return isUpper(c) || (c >= 'a' && c <= 'z');
}

int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

QString fromUtf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Calls `visit(content)` for every "<open>content</close>" in order, where `openAt(text, at)`
// gives the end of an opening tag that starts at `at`, or npos when none starts there.
template <typename OpenAt, typename Visit>
void forEachElement(std::string_view text, std::string_view start, std::string_view close,
                    OpenAt openAt, Visit visit)
{
    // The search is resumed after each element's closing text, so a close found once is never
    // scanned again.
    size_t at = 0;
    while ((at = text.find(start, at)) != std::string_view::npos) {
        const size_t contentStart = openAt(text, at);
        if (contentStart == std::string_view::npos) {
            // Not a real opening here: the search moves on by one byte so the same spot is not
            // found again.
            at += 1;
            continue;
        }
        const size_t contentEnd = text.find(close, contentStart);
        // With no close left, no later element can complete either, so the walk ends.
        if (contentEnd == std::string_view::npos) return;
        visit(text.substr(contentStart, contentEnd - contentStart));
        at = contentEnd + close.size();
    }
}

// "<si>": the literal tag.
auto literalTag(size_t length)
{
    return [length](std::string_view, size_t at) { return at + length; };
}

// "<row ...>": any attributes up to the first ">". Without any ">" left, nothing can match any
// more: the end of the text is returned so the search stops.
size_t rowOpen(std::string_view text, size_t at)
{
    // The search starts after "<row", so a ">" in the name itself is not taken.
    const size_t close = text.find('>', at + 4);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// "<t>" or "<t attributes>", not "<tx>" or "<t/>".
size_t textOpen(std::string_view text, size_t at)
{
    // The position just after "<t": either ">" or white space starting the attributes.
    const size_t next = at + 2;
    if (next < text.size() && text[next] == '>') return next + 1;
    if (next >= text.size() || !isSpace(text[next])) return std::string_view::npos;
    const size_t close = text.find('>', next);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// "&#x41;", "&#65;", "&lt;", "&gt;", "&quot;", "&apos;", "&amp;" are replaced in one pass, so the
// text "&#38;lt;" gives "&lt;" (a second pass would wrongly turn it into "<"). Any other "&" is
// kept as it stands.
QString unescape(std::string_view text)
{
    size_t amp = text.find('&');
    // Text with no "&" is decoded in one step.
    if (amp == std::string_view::npos) return fromUtf8(text);

    static constexpr std::pair<std::string_view, char16_t> named[] = {
        {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&apos;", u'\''}, {"&amp;", u'&'}};
    QString out;
    out.reserve(qsizetype(text.size()));
    size_t done = 0;
    for (; amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
        // Skips an "&" that lies inside a reference already replaced.
        if (amp < done) continue;
        const std::string_view rest = text.substr(amp);
        std::optional<char32_t> replacement;
        size_t length = 0;
        if (rest.starts_with("&#")) {
            // Only a lowercase "x" marks the hexadecimal form.
            const bool hex = rest.size() > 2 && rest[2] == 'x';
            size_t end = hex ? 3 : 2;
            // Hex digits are gathered in both forms. A decimal reference with letters, such as
            // "&#1a;", then fails below instead of being kept as text.
            while (end < rest.size() && hexValue(rest[end]) >= 0)
                ++end;
            const size_t firstDigit = hex ? 3 : 2;
            if (end > firstDigit && end < rest.size() && rest[end] == ';') {
                const QString invalid =
                    QStringLiteral("référence de caractère invalide dans un texte");
                char32_t code = 0;
                for (size_t i = firstDigit; i < end; ++i) {
                    const int digit = hexValue(rest[i]);
                    if (!hex && digit > 9) failFormat(invalid);
                    code = code * (hex ? 16 : 10) + char32_t(digit);
                    // Checked after each digit, so a long run of digits fails before it can
                    // overflow `code`.
                    if (code > 0x10FFFF) failFormat(invalid);
                }
                // A surrogate code point is not a character and fails the read.
                if (code >= 0xD800 && code <= 0xDFFF) failFormat(invalid);
                replacement = code;
                length = end + 1;
            }
        } else {
            for (const auto &[entity, character] : named) {
                if (rest.starts_with(entity)) {
                    replacement = character;
                    length = entity.size();
                    break;
                }
            }
        }
        // The "&" is not replaced: `done` stays put, so it is copied later with the text around
        // it.
        if (!replacement) continue;
        out += fromUtf8(text.substr(done, amp - done));
        const char32_t code = *replacement;
        // One UTF-16 unit, or a surrogate pair above U+FFFF.
        out += QStringView(QChar::fromUcs4(code));
        done = amp + length;
    }
    out += fromUtf8(text.substr(done));
    return out;
}

// The unescaped texts of every "<t>" element, joined.
QString joinedTexts(std::string_view xml)
{
    QString joined;
    // The text of several runs in one string is joined with nothing between them.
    forEachElement(xml, "<t", "</t>", textOpen,
                   [&](std::string_view content) { joined += unescape(content); });
    return joined;
}

QStringList readSharedStrings(std::string_view xml)
{
    QStringList strings;
    // A string's index in this list is its position among "<si>" elements, which is what "s" cells
    // refer to.
    forEachElement(xml, "<si>", "</si>", literalTag(4),
                   [&](std::string_view content) { strings.append(joinedTexts(content)); });
    return strings;
}

// The first `name="<value>"` attribute (`head` is `name="`) with a word boundary before the
// name, whose value `accept` takes (it returns the length of the value it took, or npos).
template <typename Accept>
std::optional<std::string_view> attribute(std::string_view attributes, std::string_view head,
                                          Accept accept)
{
    size_t at = 0;
    while ((at = attributes.find(head, at)) != std::string_view::npos) {
        const size_t valueStart = at + head.size();
        // The name must start the text or follow a character that cannot be part of a name, so
        // looking for `r="` does not match inside `attr="`.
        if (at == 0 || !isWordChar(attributes[at - 1])) {
            const std::string_view rest = attributes.substr(valueStart);
            const size_t length = accept(rest);
            // The accepted value must be followed at once by the closing quote: `r="A1x"` is
            // refused, and the search goes on to later occurrences.
            if (length != std::string_view::npos && length < rest.size() && rest[length] == '"') {
                return rest.substr(0, length);
            }
        }
        at += 1;
    }
    return std::nullopt;
}

// "A1", "XFD1048576": letters then digits.
size_t acceptReference(std::string_view text)
{
    size_t letters = 0;
    while (letters < text.size() && isUpper(text[letters]))
        ++letters;
    size_t end = letters;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    // Both parts are needed: "A" alone or "1" alone is refused.
    return letters > 0 && end > letters ? end : std::string_view::npos;
}

size_t acceptType(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && isLetter(text[end]))
        ++end;
    return end > 0 ? end : std::string_view::npos;
}

// Column index of the letters of a reference, A = 0; beyond XFD the file is refused rather than
// padding a row with millions of cells.
int columnIndex(std::string_view reference)
{
    int column = 0;
    for (const char c : reference) {
        if (!isUpper(c)) break;
        // "A" gives 1 and "AA" gives 27 before the final minus one. The check after each letter
        // keeps a long run of letters from overflowing.
        column = column * 26 + (c - 'A' + 1);
        if (column > TableFile::kMaxColumns) {
            failFormat(QStringLiteral("colonne au-delà de XFD"));
        }
    }
    return column - 1;
}

std::optional<qsizetype> sharedIndex(std::string_view value)
{
    while (!value.empty() && isSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back()))
        value.remove_suffix(1);
    // Spaces and one "+" are allowed around the digits. Anything else, a sign included, gives no
    // index.
    if (value.starts_with('+')) value.remove_prefix(1);
    if (value.empty() || !isDigit(value.front())) return std::nullopt;
    unsigned long long index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    // A value too large for `from_chars` is reported as an error, so it gives no index rather than
    // wrapping.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    if (index > static_cast<unsigned long long>(std::numeric_limits<qsizetype>::max())) {
        return std::nullopt;
    }
    return qsizetype(index);
}

// Builds rows from placed cells. Cells stay sparse until the row is finished, so a row of empty
// cells far to the right costs nothing, and a later cell of the same column replaces an earlier
// one.
class RowBuilder
{
  public:
    // The table is not owned: rows are appended to the caller's table as each one finishes.
    explicit RowBuilder(TableFile::Table &table) : m_table(table) {}

    void place(std::optional<int> column, QString text)
    {
        // A cell without a reference goes just right of the widest column so far: after a cell in
        // C it lands in D.
        const int at = column.value_or(m_length);
        if (at >= TableFile::kMaxColumns) failFormat(QStringLiteral("colonne au-delà de XFD"));
        m_length = std::max(m_length, at + 1);
        m_cells.emplace_back(at, std::move(text));
        // Compacting once the vector holds twice the column limit keeps memory bounded when a row
        // repeats the same columns many times.
        if (m_cells.size() > 2 * size_t(TableFile::kMaxColumns)) compact();
    }

    void finish()
    {
        compact();
        // A row with no text is dropped and does not count toward the cell limit.
        const bool hasText = std::any_of(m_cells.begin(), m_cells.end(),
                                         [](const auto &cell) { return !cell.second.isEmpty(); });
        if (hasText) {
            // The count is the row's full width, empty cells included, summed over all kept rows
            // of the table.
            m_cellCount += m_length;
            if (m_cellCount > TableFile::kMaxCells) {
                failFormat(QStringLiteral("le tableau a trop de cellules"));
            }
            // Starts with `m_length` empty strings, so every gap between placed cells reads as an
            // empty cell.
            QStringList row(m_length);
            for (auto &[column, text] : m_cells)
                row[column] = std::move(text);
            m_table.append(std::move(row));
        }
        m_cells.clear();
        m_length = 0;
    }

  private:
    // One cell per column, the last placed one.
    void compact()
    {
        // The sort is stable, so among cells of one column the last placed stays last in its run,
        // and that is the one kept.
        std::stable_sort(m_cells.begin(), m_cells.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        size_t kept = 0;
        for (size_t i = 0; i < m_cells.size(); ++i) {
            // Only the last cell of each run of equal columns is kept.
            if (i + 1 < m_cells.size() && m_cells[i + 1].first == m_cells[i].first) continue;
            if (kept != i) m_cells[kept] = std::move(m_cells[i]);
            ++kept;
        }
        m_cells.resize(kept);
    }

    TableFile::Table &m_table;
    std::vector<std::pair<int, QString>> m_cells;
    int m_length = 0;
    qsizetype m_cellCount = 0;
};

// Visits "<c attributes/>" and "<c attributes>content</c>" in order.
template <typename Visit> void forEachCell(std::string_view row, Visit visit)
{
    size_t at = 0;
    // Once a search for "</c>" fails, every later one would fail too, so skipping them avoids
    // rescanning the rest of the row for each cell.
    bool closesLeft = true; // once no "</c>" follows, only self-closed cells can match
    size_t close = 0;       // the first ">" after the current tag's name, found once per tag end
    while ((at = row.find("<c", at)) != std::string_view::npos) {
        // "<c" must be followed by white space, which excludes "<col" and also an attribute-less
        // "<c>".
        if (at + 2 >= row.size() || !isSpace(row[at + 2])) {
            at += 1;
            continue;
        }
        const size_t attributesStart = at + 3;
        // `close` is searched again only once the tag start has moved past it, so a tag with no
        // "</c>" does not trigger a new search for ">" at each step.
        if (close < attributesStart) close = row.find('>', attributesStart);
        if (close == std::string_view::npos) return;
        if (close > attributesStart && row[close - 1] == '/') {
            // The attributes stop before the "/" and the content is empty.
            visit(row.substr(attributesStart, close - 1 - attributesStart), std::string_view());
            at = close + 1;
            continue;
        }
        const size_t contentEnd = closesLeft ? row.find("</c>", close + 1) : std::string_view::npos;
        if (contentEnd == std::string_view::npos) {
            closesLeft = false;
            at += 1;
            continue;
        }
        visit(row.substr(attributesStart, close - attributesStart),
              row.substr(close + 1, contentEnd - close - 1));
        at = contentEnd + 4;
    }
}

std::optional<std::string_view> firstValue(std::string_view content)
{
    const size_t open = content.find("<v>");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = content.find("</v>", open + 3);
    if (close == std::string_view::npos) return std::nullopt;
    // Only the first "<v>" counts, and its text is returned still escaped.
    return content.substr(open + 3, close - open - 3);
}

void throwIfStopped(const std::atomic<bool> *stop)
{
    // A null flag never stops the read. Relaxed ordering is enough for a flag that is only polled.
    if (stop && stop->load(std::memory_order_relaxed))
        throw TableReadStopped(QStringLiteral("lecture interrompue"));
}

TableFile::Table readWorksheet(std::string_view xml, const QStringList &shared,
                               const std::atomic<bool> *stop)
{
    TableFile::Table table;
    RowBuilder builder(table);
    // The stop flag is polled once per row, so a large sheet can be interrupted in the middle.
    forEachElement(xml, "<row", "</row>", rowOpen, [&](std::string_view row) {
        throwIfStopped(stop);
        forEachCell(row, [&](std::string_view attributes, std::string_view content) {
            std::optional<int> column;
            // A cell without a usable reference is placed by `RowBuilder` after the widest column
            // so far.
            if (const auto reference = attribute(attributes, "r=\"", acceptReference)) {
                column = columnIndex(*reference);
            }
            const std::optional<std::string_view> type = attribute(attributes, "t=\"", acceptType);
            const std::optional<std::string_view> value = firstValue(content);

            QString text;
            // An absent type compares unequal, so only cells typed "s" that have a value are
            // looked up.
            if (type == "s" && value) {
                const std::optional<qsizetype> index = sharedIndex(*value);
                // An index past the end of the shared strings leaves the cell empty rather than
                // failing.
                if (index && *index < shared.size()) text = shared.at(*index);
            } else if (type == "inlineStr") {
                text = joinedTexts(content);
            } else if (value) {
                // Numbers, booleans and other types give their stored value text, unescaped.
                text = unescape(*value);
            }
            builder.place(column, std::move(text));
        });
        builder.finish();
    });
    return table;
}

TableFile::Table readXlsx(QByteArrayView bytes, const std::atomic<bool> *stop)
{
    const ZipBytes zip(bytes);
    WorkbookEntries entries = listEntries(zip);
    if (entries.sheets.empty()) {
        throw TableFormatError(QStringLiteral("Feuille introuvable dans le fichier Excel"));
    }
    // Picks the lowest sheet number. Equal numbers, as in "sheet1.xml" and "sheet01.xml", fall
    // back to comparing names.
    const auto first = std::min_element(entries.sheets.begin(), entries.sheets.end(),
                                        [](const auto &a, const auto &b) {
                                            // "sheet1.xml" and "sheet01.xml" hold the same number:
                                            // the name decides, so the choice never depends on the
                                            // order of the map.
                                            if (a.second.number != b.second.number)
                                                return lessNumber(a.second.number, b.second.number);
                                            return a.first < b.first;
                                        });

    // Both extractions draw from one budget: the sheet may use only what the shared strings left,
    // and each piece is also capped at `kMaxEntryBytes`.
    qsizetype budget = TableFile::kMaxWorkbookBytes;
    QStringList shared;
    if (entries.sharedStrings) {
        const QByteArray xml =
            extract(zip, *entries.sharedStrings, std::min(TableFile::kMaxEntryBytes, budget));
        budget -= xml.size();
        throwIfStopped(stop);
        shared = readSharedStrings(std::string_view(xml.constData(), size_t(xml.size())));
    }
    throwIfStopped(stop);
    const QByteArray sheet =
        extract(zip, first->second.entry, std::min(TableFile::kMaxEntryBytes, budget));
    return readWorksheet(std::string_view(sheet.constData(), size_t(sheet.size())), shared, stop);
}

// ---------------------------------------------------------------------------------------------
// CSV

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The separator of the first non-blank line, counting only separators outside quotes so that
// quoted cells such as "Dupont, Jean" do not decide it.
QChar detectSeparator(QStringView text)
{
    static constexpr char16_t candidates[] = {u';', u',', u'\t'};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    bool blank = true;
    // Quotes toggle for the whole scan, so a line end inside quotes does not end the first line.
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            blank = false;
            continue;
        }
        if (quoted) continue;
        if (isLineEnd(c)) {
            if (!blank) break;
            // A blank line, including one holding only spaces, resets the counts so the next line
            // decides.
            std::fill(std::begin(counts), std::end(counts), 0);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (c == candidates[i]) ++counts[i];
        }
        if (!c.isSpace()) blank = false;
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        // Strict greater-than favors the earlier candidate on a tie: "a;b,c" gives ";", and a line
        // with none of them also gives ";".
        if (counts[i] > counts[best]) best = i;
    }
    return candidates[best];
}

// Commas and tabs are quoted too: the reader guesses the separator from the first line, and an
// unquoted "Dupont, Jean" there could make it take "," for the separator of a ";" file.
bool needsQuotes(const QString &cell)
{
    for (const QChar c : cell) {
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n' || c == u',' || c == u'\t') {
            return true;
        }
    }
    return false;
}

} // namespace

TableFile::Table TableFile::read(QByteArrayView bytes, const QString &fileName,
                                 const std::atomic<bool> *stop)
{
    // The whole local-header signature, not "PK" alone: a text file whose first cell starts with
    // "PK" stays a text file.
    const bool zipHeader = bytes.size() >= 4 && bytes.first(4) == QByteArrayView("PK\x03\x04", 4);
    // Either test sends the bytes to the XLSX reader, so a misnamed workbook is still read, and a
    // ".xlsx" name that is not a ZIP fails as one.
    if (zipHeader || fileName.toLower().endsWith(QStringLiteral(".xlsx"))) {
        return readXlsx(bytes, stop);
    }
    return readCsv(decodeText(bytes));
}

QString TableFile::decodeText(QByteArrayView bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = quint8(bytes[0]);
        const auto b1 = quint8(bytes[1]);
        const bool little = b0 == 0xFF && b1 == 0xFE;
        if (little || (b0 == 0xFE && b1 == 0xFF)) {
            // Code units are taken as they are, lone surrogates included: nothing is lost.
            QString text((bytes.size() - 2) / 2, Qt::Uninitialized);
            char16_t *out = reinterpret_cast<char16_t *>(text.data());
            for (qsizetype i = 0; i < text.size(); ++i) {
                const auto a = quint8(bytes[2 + 2 * i]);
                const auto b = quint8(bytes[3 + 2 * i]);
                out[i] = little ? char16_t(a | b << 8) : char16_t(a << 8 | b);
            }
            return text;
        }
    }
    if (bytes.size() >= 3 && bytes.first(3) == QByteArrayView("\xEF\xBB\xBF", 3)) {
        // The UTF-8 byte order mark is removed before decoding, so it never reaches the first
        // cell.
        bytes = bytes.sliced(3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Invalid UTF-8 is read again as Latin-1, which maps every byte to a character, so decoding
    // never fails.
    return QString::fromLatin1(bytes);
}

TableFile::Table TableFile::readCsv(QStringView text)
{
    const QChar separator = detectSeparator(text);
    Table table;
    QStringList row;
    QString cell;
    bool quoted = false;
    const auto endCell = [&] {
        // Trimming also removes spaces that were inside quotes.
        row.append(cell.trimmed());
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        // A row whose cells are all empty, such as a blank line or ";;", is dropped.
        if (std::any_of(row.cbegin(), row.cend(), [](const QString &c) { return !c.isEmpty(); })) {
            table.append(row);
        }
        row.clear();
    };

    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // A quote may open anywhere in a cell, and text around it is kept: `ab"c;d"e` gives one
        // cell, "abc;de".
        if (quoted) {
            if (c != u'"') {
                cell.append(c);
            } else if (i + 1 < size && text[i + 1] == u'"') {
                cell.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == u'\r') {
            // "\r\n" and a lone "\r" both end a row, and the pair counts as one break.
            if (i + 1 < size && text[i + 1] == u'\n') ++i;
            endRow();
        } else if (c == u'\n') {
            endRow();
        } else {
            cell.append(c);
        }
    }
    // Flushes the last row when the text does not end with a line break.
    endRow();
    return table;
}

QByteArray TableFile::writeCsv(const Table &table)
{
    QString text;
    for (const QStringList &row : table) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) text += u';';
            const QString &cell = row.at(i);
            if (needsQuotes(cell)) {
                text += u'"';
                text += QString(cell).replace(u'"', QStringLiteral("\"\""));
                text += u'"';
            } else {
                text += cell;
            }
        }
        text += QStringLiteral("\r\n");
    }
    if (table.isEmpty()) text = QStringLiteral("\r\n");
    // A UTF-8 byte order mark leads the output. An empty table is written as a single line break,
    // which `readCsv` reads back as no rows.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QDate> TableFile::excelSerialToDate(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    std::string number;
    number.reserve(size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        // Only decimal notation: this also keeps out "inf", "nan" and hexadecimal forms.
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u',' || u == u'e' || u == u'E' ||
              u == u'+' || u == u'-')) {
            return std::nullopt;
        }
        // A comma is read as the decimal separator: "45000,5" becomes 45000.5.
        number += u == u',' ? '.' : char(u);
    }
    std::string_view digits = number;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // Only one leading "+" is dropped. A second sign or a "-" is refused, so negative serials give
    // nothing.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::general);
    // The whole text must be consumed: "12.5.3" stops early and is refused.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (!std::isfinite(value) || value < 1 || value > 80000) return std::nullopt;
    // The fractional part, the time of day, is dropped: 2.75 gives the base date plus two days.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(value)));
}

} // namespace vp
