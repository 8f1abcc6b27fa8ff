#pragma once

#include "platform/settings_file.h"

namespace vp::test {

// A settings file that gives what the test sets: the default keys and no failure unless told.
class FakeSettingsFile final : public SettingsFile
{
  public:
    ApiKeys values;
    QString failureText;

    const ApiKeys &keys() const override { return values; }
    QString failure() const override { return failureText; }
};

} // namespace vp::test
