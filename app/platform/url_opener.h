#pragma once

#include <QUrl>

namespace vp {

// Opens an address in the computer's web browser. Later the host routes this through its own
// plug-in, so every caller goes through this seam.
class UrlOpener
{
  public:
    virtual ~UrlOpener() = default;

    // False when no browser took the address.
    virtual bool open(const QUrl &url) = 0;
};

} // namespace vp
