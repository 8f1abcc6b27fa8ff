#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vp {

// Direction codes that rooms and desks store ("n", "ne", … "nw"), clockwise from up.
QStringList arrowCodes();

// Material Icons name of the arrow for a direction code; nothing for any other text (codes are
// matched exactly, so "N" is not "n") and for no code at all.
std::optional<QString> arrowIcon(const std::optional<QString> &code);

} // namespace vp
