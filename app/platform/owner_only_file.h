#pragma once

#include <QString>

namespace vp {

// Takes the group's and others' rights off the file at `path`; the owner's stay as they are, so a
// file its owner made read-only stays so. Files holding keys or people's data are kept this way.
// Nothing happens when there is no such file.
void keepToOwner(const QString &path);

} // namespace vp
