#pragma once

#include "utils/user_error.h"

// Tables of text cells read from the files users pick (CSV text or XLSX workbooks) and written as
// CSV files that spreadsheet programs open directly.
//
// Every file read here comes from outside: the workbook reader checks each ZIP offset and length
// against the bytes, caps how much it inflates and how large the table grows, and fails with a
// TableFileError instead of trusting the file. All functions are pure and thread-safe, so reading
// can run on a worker thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace vp {

// A file that cannot be read as a table. Its text is a French sentence for the user.
class TableFileError : public UserError
{
  public:
    using UserError::UserError;
};

// The workbook is not what it claims to be: no ZIP directory, no worksheet, broken compressed
// data, an entity or a column that cannot exist, more than we agree to unpack.
class TableFormatError : public TableFileError
{
  public:
    using TableFileError::TableFileError;
};

// An offset or a size in the workbook points outside its bytes (a truncated or forged file).
class TableRangeError : public TableFileError
{
  public:
    using TableFileError::TableFileError;
};

// The reading was given up from outside (the user closed the import, the program is quitting).
class TableReadStopped : public TableFileError
{
  public:
    using TableFileError::TableFileError;
};

class TableFile
{
  public:
    // Rows of texts; rows may have different lengths.
    using Table = QList<QStringList>;

    // What the workbook reader agrees to unpack. A people list is far below these; a ZIP bomb
    // or a forged column letter is stopped before it exhausts memory.
    static constexpr qsizetype kMaxEntryBytes = qsizetype(128) << 20;
    static constexpr qsizetype kMaxWorkbookBytes = qsizetype(192) << 20;
    static constexpr qsizetype kMaxCells = 4'000'000;
    static constexpr int kMaxColumns = 16384; // A to XFD

    // A workbook when the name ends in ".xlsx" (any case) or the bytes begin with a ZIP local
    // header (50 4B 03 04); otherwise text, decoded and read as CSV. Throws TableFileError
    // (TableFormatError or TableRangeError) for a workbook that cannot be read; text never fails.
    // A workbook's rows are read only while `stop` (when given) stays false; once it turns true,
    // TableReadStopped is thrown at the next row.
    static Table read(QByteArrayView bytes, const QString &fileName,
                      const std::atomic<bool> *stop = nullptr);

    // Separator: whichever of ";", "," and tab occurs most often outside quotes in the first
    // non-blank line (";" wins ties). Double quotes enclose cells, a doubled quote inside stands
    // for one; CR, LF and CR LF end a row; cells are trimmed; rows of empty cells are dropped.
    static Table readCsv(QStringView text);

    // UTF-8 with a byte order mark, ";" between cells, CR LF after every row. Cells holding a
    // separator, a quote or a line break are quoted.
    static QByteArray writeCsv(const Table &table);

    // The date of a spreadsheet serial day number ("45000", "45000,75"): 30 December 1899 plus
    // the whole days, for numbers from 1 to 80000; otherwise none. Independent of any locale.
    static std::optional<QDate> excelSerialToDate(QStringView text);

    // Byte order marks for UTF-16 and UTF-8; without one, strict UTF-8, else Latin-1.
    static QString decodeText(QByteArrayView bytes);
};

} // namespace vp
