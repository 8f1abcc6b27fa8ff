/*
 * Serves `m_bytes` to reads and appends writes to `written`, each capped at `limit` bytes in
 * total; the device opens itself read-write, and `reads` counts every readData call, including
 * those that return -1.
 */
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace vp::test {

// A device that takes, or gives, bytes up to `limit` and then fails.
class FailingDevice final : public QIODevice
{
  public:
    FailingDevice(QByteArray bytes, qint64 limit) : m_bytes(std::move(bytes)), m_limit(limit)
    {
        open(QIODevice::ReadWrite);
    }
    QByteArray written;
    int reads = 0;

  protected:
    qint64 readData(char *data, qint64 max) override
    {
        ++reads;
        // With bytes "abcdef" and a limit of 4, a read of 10 gives 4 bytes and the next read gives
        // -1.
        if (m_position >= m_limit) return -1;
        const qint64 n = std::min({max, m_limit - m_position, qint64(m_bytes.size()) - m_position});
        std::memcpy(data, m_bytes.constData() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Once `written` holds `limit` bytes, each write takes 0.
        const qint64 n = std::min(size, m_limit - written.size());
        written.append(data, n);
        return n;
    }

  private:
    QByteArray m_bytes;
    qint64 m_limit;
    qint64 m_position = 0;
};

} // namespace vp::test
