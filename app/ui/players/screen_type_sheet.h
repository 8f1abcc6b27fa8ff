#pragma once

#include "models/players/screen_type.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vp {

// Lets the user choose a player's screen type. The selection starts at `current`, else at
// `detected`. Completes with the type confirmed with "Valider", nothing when the sheet is
// dismissed.
QCoro::Task<std::optional<ScreenType>> showScreenTypeSheet(QWidget *context,
                                                           std::optional<ScreenType> current,
                                                           std::optional<ScreenType> detected);

// How wide a sheet holding the screen-type selector may grow: its six tiles in one row, about as
// wide as they are tall, instead of the usual cap of a sheet.
int screenTypeSheetMaxWidth();

} // namespace vp
