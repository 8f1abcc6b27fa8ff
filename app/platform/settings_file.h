#pragma once

#include "config/api_keys.h"

#include <QString>

namespace vp {

// The settings file of the service keys and hosts, read once at start. The program never writes
// to it but to make it when it is missing.
class SettingsFile
{
  public:
    virtual ~SettingsFile() = default;

    // The values read, the default ones for any the file lacks or when it cannot be read.
    virtual const ApiKeys &keys() const = 0;
    // Why the file could not be read or made, a French sentence; empty when it was read or made.
    virtual QString failure() const = 0;
};

} // namespace vp
