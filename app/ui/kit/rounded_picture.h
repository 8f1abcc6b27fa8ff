#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace vp {

// A picture file shown whole within `bounds` (its proportions kept), with rounded corners: the
// logos of the room dialogs. A file that cannot be read, or is still being decoded by the shared
// picture reader, gives an empty pixmap: its `ready` signal tells when to ask again.
QPixmap roundedPicture(const QString &path, const QSize &bounds, int radius);

} // namespace vp
