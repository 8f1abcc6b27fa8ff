#pragma once

#include "models/screen_type.h"

#include <optional>

class QWidget;

namespace vp {

// Lets the user choose a player's screen type. The selection starts at `current`, else at
// `detected`. Returns the type confirmed with "Valider", nothing when the sheet is dismissed.
std::optional<ScreenType> showScreenTypeSheet(QWidget *parent, std::optional<ScreenType> current,
                                              std::optional<ScreenType> detected);

} // namespace vp
