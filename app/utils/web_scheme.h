#pragma once

#include <QString>

namespace vp {

// Whether a typed address, blanks around it ignored, begins with "http://" or "https://" exactly
// as written: the players open nothing else, and nothing more of the address is checked here.
bool hasWebScheme(const QString &typed);

} // namespace vp
