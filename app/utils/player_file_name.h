#pragma once

#include <QString>

namespace vp {

// Whether `name` may be sent to a player as the name of a file: the player keeps it in its
// media folder and settings refer to it by name, and the name travels in the headers of a form
// part, so it must stay one plain file name there. Refused: the empty name, ".", "/", "\\",
// "..", control characters (C0, DEL and C1) and quotes.
bool isSafePlayerFileName(const QString &name);

} // namespace vp
