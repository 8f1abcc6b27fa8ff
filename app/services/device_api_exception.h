#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace vp {

// The one failure a player operation raises: `message` is French text ready to be shown,
// `statusCode` the HTTP status when the failure came with a reply.
class DeviceApiException : public std::exception
{
  public:
    explicit DeviceApiException(QString message, std::optional<int> statusCode = std::nullopt)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_statusCode(statusCode)
    {}

    const QString &message() const { return m_message; }
    std::optional<int> statusCode() const { return m_statusCode; }
    // What a screen prints: the message alone.
    QString toString() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

  private:
    QString m_message;
    QByteArray m_utf8;
    std::optional<int> m_statusCode;
};

// Raised by DeviceApi::sendManifest, and only there, when the caller cancelled the upload through
// its CancelToken. It is deliberately not a DeviceApiException: the caller stops quietly instead
// of showing an error.
class UploadCancelled : public std::exception
{
  public:
    const char *what() const noexcept override { return "upload cancelled"; }
};

} // namespace vp
