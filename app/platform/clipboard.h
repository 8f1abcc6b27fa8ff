#pragma once

#include <QString>

namespace vp {

// Where a "Copier" button puts its text. Every caller goes through this seam, so that tests see
// what was copied without touching the desktop's clipboard.
class Clipboard
{
  public:
    virtual ~Clipboard() = default;

    virtual void setText(const QString &text) = 0;
};

} // namespace vp
