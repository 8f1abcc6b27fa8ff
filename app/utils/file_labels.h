#pragma once

#include <QString>
#include <QtGlobal>

namespace vp {

// The last component of a path, whichever separator it was written with: "\" counts as "/", so
// a Windows path picked elsewhere names its file alone. A text without separator comes back whole.
QString baseName(const QString &path);

// A file size as the French text of the import messages: mebibytes with one decimal and a comma
// ("8,0 Mo") from a tenth of a mebibyte (104,858 bytes) on, else kibibytes rounded up ("49 Ko").
QString sizeLabel(qint64 bytes);

} // namespace vp
