#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vp {

// Grey, wrapping plain text for hints, addresses and messages under a title. Plain text because
// such lines often carry what a player or a service sent. `pixelSize` 0 keeps the usual size.
// The text is shown with French no-break spaces (withNonBreakingSpaces); pass a later text
// through it too.
QLabel *makeSecondaryLabel(const QString &text, QWidget *parent, int pixelSize = 0);

} // namespace vp
