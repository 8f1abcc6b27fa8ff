#pragma once

#include "utils/user_error.h"

#include <QString>

#include <exception>
#include <optional>

namespace vp {

// The one failure a player operation raises: `message` is French text ready to be shown,
// `statusCode` the HTTP status when the failure came with a reply.
class DeviceApiException : public UserError
{
  public:
    explicit DeviceApiException(const QString &message,
                                std::optional<int> statusCode = std::nullopt)
        : UserError(message), m_statusCode(statusCode)
    {}

    std::optional<int> statusCode() const { return m_statusCode; }
    // What a screen prints: the message alone.
    QString toString() const { return message(); }

  private:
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
