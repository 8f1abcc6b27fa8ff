#pragma once

#include "platform/url_opener.h"

namespace vp {

// The desktop's default browser.
class DesktopUrlOpener final : public UrlOpener
{
  public:
    bool open(const QUrl &url) override;
};

} // namespace vp
