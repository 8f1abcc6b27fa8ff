#pragma once

#include "platform/clipboard.h"

#include <QStringList>

namespace vp::test {

// A clipboard that only remembers what was copied, in order.
class FakeClipboard final : public Clipboard
{
  public:
    QStringList copied;

    void setText(const QString &text) override { copied.append(text); }
};

} // namespace vp::test
