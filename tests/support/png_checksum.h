#pragma once

#include <QByteArrayView>

namespace vp::test {

// The CRC-32 a PNG chunk ends with (over its type and data), for pictures forged by hand.
inline quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace vp::test
