#pragma once

#include "config/api_keys.h"

#include <QString>

namespace vp {

struct ApiKeysLoad
{
    ApiKeys keys;
    QString error; // empty when the file was read or created
};

// The settings file on disk.
class ApiKeysFile
{
  public:
    // Reads the file at `path`. When it does not exist, writes one with every value empty and
    // readable by its owner only. A file that cannot be read gives the default values and a
    // French message saying so; it is never overwritten.
    static ApiKeysLoad loadOrCreate(const QString &path);
};

} // namespace vp
