#pragma once

#include "platform/settings_file.h"

namespace vp {

// The settings file on disk (ApiKeys::defaultPath() in the program).
class ApiKeysFile final : public SettingsFile
{
  public:
    // Reads the file at `path`. When it does not exist, writes one with every value empty and
    // readable by its owner only. A file that cannot be read gives the default values and a
    // French message saying so; it is never overwritten.
    explicit ApiKeysFile(const QString &path);

    const ApiKeys &keys() const override { return m_keys; }
    QString failure() const override { return m_failure; }

  private:
    ApiKeys m_keys;
    QString m_failure;
};

} // namespace vp
