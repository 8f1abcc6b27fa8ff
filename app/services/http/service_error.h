#pragma once

#include "utils/user_error.h"

#include <QString>

#include <exception>
#include <optional>

namespace vp {

// The one failure a web-service or player client raises: its message is the French text a screen
// shows, `statusCode` the HTTP status when the failure came with an answer. A file of this
// computer that an upload cannot read raises it too, before anything is sent, its message naming
// the file and saying why.
class ServiceError : public UserError
{
  public:
    explicit ServiceError(const QString &message, std::optional<int> statusCode = std::nullopt)
        : UserError(message), m_statusCode(statusCode)
    {}

    std::optional<int> statusCode() const { return m_statusCode; }

  private:
    std::optional<int> m_statusCode;
};

// Raised by DeviceApi::sendManifest, and only there, when the caller cancelled the upload through
// its CancelToken. It is deliberately not a ServiceError: the caller stops quietly instead of
// showing an error.
class UploadCancelled : public std::exception
{
  public:
    const char *what() const noexcept override { return "upload cancelled"; }
};

} // namespace vp
