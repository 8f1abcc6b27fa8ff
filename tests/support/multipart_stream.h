#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <map>

namespace vp::test {

// One part of a multipart/form-data body as it went by.
struct FakePart
{
    QString name;
    QString fileName;
    QByteArray contentType;
    qint64 length = 0;
    QByteArray sha256Hex;
    // Kept up to 1 MiB for the parts worth reading: JSON parts (a manifest) and text fields
    // (parts without a file name). File contents are only hashed.
    QByteArray content;
};

// Walks a multipart/form-data body as it arrives, keeping only the bytes that may still hold a
// delimiter, so a body of any size costs a few kilobytes.
class MultipartStream
{
  public:
    explicit MultipartStream(const QByteArray &boundary);

    // Parameters of a header value such as `form-data; name="a"; filename="b"`, lower-cased
    // names.
    static std::map<QByteArray, QByteArray> headerParameters(const QByteArray &value);

    // Adds the parts that `data` starts to `parts`, and the bytes to the last one.
    void feed(QByteArrayView data, QList<FakePart> &parts);
    // The closing delimiter was seen.
    bool closed() const { return m_closed; }

  private:
    enum class State { Preamble, Headers, Body, AfterDelimiter, Epilogue };

    void startPart(const QByteArray &headers, QList<FakePart> &parts);
    void take(QByteArrayView bytes, QList<FakePart> &parts);

    QByteArray m_delimiter;
    QByteArray m_buffer;
    State m_state = State::Preamble;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_keepContent = false;
    bool m_closed = false;
};

} // namespace vp::test
