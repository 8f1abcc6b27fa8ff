#pragma once

#include <QString>

namespace vp {

// Whether `name` may be sent to a player as the name of a file: the player keeps it in its
// media folder and settings refer to it by name, and the name travels in the headers of a form
// part, so it must stay one plain file name there. Refused: the empty name, ".", "/", "\\",
// "..", control characters (C0, DEL and C1) and quotes.
bool isSafePlayerFileName(const QString &name);

// The name on a player of a picture picked in a dialog: `baseName` followed by `extension` (with
// its dot) when that is a dot and 1 to 4 ASCII letters or digits, else by `fallbackExtension`.
// Anything longer or odder (".jpeg2000", ".a b", a quote) is not carried to the player: such a
// name would be refused when the programme is sent. `lowerCase` lowers the kept extension.
QString playerFileName(const QString &baseName, const QString &extension,
                       const QString &fallbackExtension, bool lowerCase);

// The same for the copy at `path`: its file name's base and extension, from the file name's last
// "." (a "." in a folder name never counts), as MediaStore::extensionOf reads it.
QString playerFileNameOf(const QString &path, const QString &fallbackExtension, bool lowerCase);

} // namespace vp
