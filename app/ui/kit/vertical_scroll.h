#pragma once

#include <QString>

class QScrollArea;

namespace vp {

// Sets up a page that scrolls: frameless, its content follows the width it is given and only its
// height scrolls. Returns `scroll`.
QScrollArea *setUpVerticalScroll(QScrollArea *scroll, const QString &objectName);

} // namespace vp
