#pragma once

#include "models/modules/round_module_preview.h"

#include <QRectF>

class QPainter;

namespace vp {

// Draws any round module preview into `disc` (the painter already clipped to it, as
// RoundPreviewFrame hands it over): the background, the edge, then the lines, the QR square or
// the brand's inner disc in one centred column.
void paintRoundModulePreview(QPainter &painter, const QRectF &disc,
                             const RoundModulePreview &preview);

} // namespace vp
