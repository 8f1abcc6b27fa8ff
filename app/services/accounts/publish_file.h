#pragma once

#include <QString>

#include <optional>

namespace vp {

// The file of the publish sheet on this computer, checked before anything is sent.
class PublishFile
{
  public:
    // Why the file at `path` cannot be sent: it is not there (or not a file), or it is larger
    // than `limit` bytes (0: no limit known). None when it may be sent.
    static std::optional<QString> refusal(const QString &path, qint64 limit);
};

} // namespace vp
