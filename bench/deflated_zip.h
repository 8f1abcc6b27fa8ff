/*
 * Builds a ZIP archive in memory: zipOf writes each entry's local header and deflated data to the
 * output, collects a matching central-directory record in a second buffer, then appends that
 * directory and the end record locating it.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

namespace vp::bench {

inline void putU16(QByteArray &out, quint32 value)
{
    // Little-endian, low byte first: 0x1234 becomes 0x34 then 0x12.
    out.append(char(value & 0xFF)).append(char(value >> 8 & 0xFF));
}

inline void putU32(QByteArray &out, quint32 value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// A ZIP of deflated entries, the way spreadsheet programs store workbooks.
inline QByteArray zipOf(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray out, directory;
    for (const auto &[name, data] : entries) {
        const QByteArray wrapped = qCompress(data, 6);
        // qCompress gives a 4-byte length, a 2-byte zlib header, the stream and a 4-byte Adler-32,
        // so skipping 6 bytes and dropping 10 keeps the stream alone.
        const QByteArray deflated = wrapped.mid(6, wrapped.size() - 10); // raw DEFLATE
        // Taken before the header is written, so the directory record points at this entry's
        // start.
        const quint32 offset = quint32(out.size());
        putU32(out, 0x04034B50);
        for (quint32 value : {20u, 0u, 8u, 0u, 0u})
            putU16(out, value);
        putU32(out, 0);
        putU32(out, quint32(deflated.size()));
        putU32(out, quint32(data.size()));
        putU16(out, quint32(name.size()));
        putU16(out, 0);
        out.append(name).append(deflated);

        putU32(directory, 0x02014B50);
        for (quint32 value : {20u, 20u, 0u, 8u, 0u, 0u})
            putU16(directory, value);
        putU32(directory, 0);
        putU32(directory, quint32(deflated.size()));
        putU32(directory, quint32(data.size()));
        putU16(directory, quint32(name.size()));
        for (int i = 0; i < 4; ++i)
            putU16(directory, 0);
        putU32(directory, 0);
        putU32(directory, offset);
        directory.append(name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    putU32(out, 0x06054B50);
    putU32(out, 0);
    putU16(out, quint32(entries.size()));
    putU16(out, quint32(entries.size()));
    putU32(out, quint32(directory.size()));
    putU32(out, directoryOffset);
    putU16(out, 0);
    return out;
}

} // namespace vp::bench
