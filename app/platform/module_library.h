#pragma once

#include <QString>

namespace vp {

// Parts of the program that need a large library the first window does not (the camera and its
// sound and video libraries, QR decoding, the secret store) are built as modules beside the
// application's library and loaded the first time they are used, so that the start loads only
// what the first window needs. A module exports one C function that gives its table of functions.
//
// The table that the module `name` (file "vitrel_pannex_<name>") gives from its function
// `entry`, loaded once; nullptr when the module cannot be loaded, which the caller takes as the
// feature being absent from this computer. Any thread.
const void *moduleTable(const QString &name, const char *entry);

template <typename Table> const Table *moduleTableOf(const QString &name, const char *entry)
{
    return static_cast<const Table *>(moduleTable(name, entry));
}

} // namespace vp
