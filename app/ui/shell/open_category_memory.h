#pragma once

#include <QString>

#include <optional>

namespace vp {

// The category of the add sheet that was open when the rectangular sheet last closed, kept for
// the program's run only (never stored), so the next add opens where the user was. One instance
// lives in the shared services; tests start from a fresh one or call reset().
class OpenCategoryMemory
{
  public:
    const std::optional<QString> &openCategory() const { return m_open; }
    void remember(std::optional<QString> key) { m_open = std::move(key); }
    void reset() { m_open.reset(); }

  private:
    std::optional<QString> m_open;
};

} // namespace vp
