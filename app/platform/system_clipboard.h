#pragma once

#include "platform/clipboard.h"

namespace vp {

// The desktop's clipboard.
class SystemClipboard final : public Clipboard
{
  public:
    void setText(const QString &text) override;
};

} // namespace vp
