// Feeds arbitrary bytes to the table reader, as a workbook and as text. Beyond the sanitizers it
// checks that a table read from text survives being written and read again.
#include "utils/table_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool allValidUtf16(const vp::TableFile::Table &table)
{
    for (const QStringList &row : table) {
        for (const QString &cell : row) {
            if (!cell.isValidUtf16()) return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        vp::TableFile::read(bytes, QStringLiteral("classeur.xlsx"));
    } catch (const vp::TableFileError &) {
    }

    const vp::TableFile::Table table = vp::TableFile::readCsv(vp::TableFile::decodeText(bytes));
    // Lone surrogates cannot be written as UTF-8, so only whole texts must come back unchanged.
    if (allValidUtf16(table)) {
        const QByteArray written = vp::TableFile::writeCsv(table);
        if (vp::TableFile::read(written, QStringLiteral("liste.csv")) != table) std::abort();
    }

    if (size < 64) {
        vp::TableFile::excelSerialToDate(QString::fromLatin1(bytes));
    }
    return 0;
}
