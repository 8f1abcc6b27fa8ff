/*
 * Builds a ZIP in memory from name and content pairs, then a one-sheet workbook inside it.
 * storedZip writes each entry's local header and raw bytes while collecting a matching central
 * directory record that points back at that header, then appends the directory and its end record.
 * Every number is little-endian through the u16 and u32 helpers.
 */
#pragma once

// The smallest XLSX a spreadsheet program would write for a table of texts: one worksheet with
// inline strings, in a ZIP container whose entries are stored uncompressed. Tests that import a
// "workbook a user picked" build one here.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vp::test {

inline QByteArray storedZip(const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // Low byte first: 0x0201 gives the bytes 01 02.
    auto u16 = [](QByteArray &out, quint32 v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8 & 0xFF));
    };
    // Two halves, low half first, giving four little-endian bytes.
    auto u32 = [&](QByteArray &out, quint32 v) {
        u16(out, v & 0xFFFF);
        u16(out, v >> 16);
    };
    QByteArray zip;
    QByteArray directory;
    for (const auto &[name, data] : entries) {
        // The local header's start, which the central record must give.
        const auto offset = quint32(zip.size());
        u32(zip, 0x04034B50);
        // Version 20, then zero flags, method 0 (stored, no compression), time and date.
        u16(zip, 20), u16(zip, 0), u16(zip, 0), u16(zip, 0), u16(zip, 0);
        // Compressed and uncompressed sizes are equal because the data is stored as is.
        u32(zip, 0), u32(zip, quint32(data.size())), u32(zip, quint32(data.size()));
        u16(zip, quint32(name.size())), u16(zip, 0);
        zip += name + data;

        u32(directory, 0x02014B50);
        u16(directory, 20), u16(directory, 20), u16(directory, 0), u16(directory, 0);
        u16(directory, 0), u16(directory, 0);
        u32(directory, 0), u32(directory, quint32(data.size())),
            u32(directory, quint32(data.size()));
        u16(directory, quint32(name.size())), u16(directory, 0), u16(directory, 0);
        // The last field points the directory entry at its local header.
        u16(directory, 0), u16(directory, 0), u32(directory, 0), u32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = quint32(zip.size());
    zip += directory;
    u32(zip, 0x06054B50);
    // Both disk numbers are zero; the entry count appears twice, on this disk and in total.
    u16(zip, 0), u16(zip, 0), u16(zip, quint32(entries.size())), u16(zip, quint32(entries.size()));
    u32(zip, quint32(directory.size())), u32(zip, directoryOffset), u16(zip, 0);
    return zip;
}

inline QByteArray storedWorkbook(const QList<QStringList> &rows)
{
    QByteArray sheet = "<worksheet><sheetData>";
    for (const QStringList &row : rows) {
        sheet += "<row>";
        for (const QString &cell : row) {
            // Escaping keeps a cell such as "a<b" text instead of markup.
            QString escaped = cell.toHtmlEscaped();
            sheet += "<c t=\"inlineStr\"><is><t>" + escaped.toUtf8() + "</t></is></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    return storedZip({{"xl/worksheets/sheet1.xml", sheet}});
}

} // namespace vp::test
