/*
 * Reduces a world clock form to what its preview draws: for the flat form up to four named dials
 * and a "+N" overflow, for the round form one large titled dial with small names or page dots.
 */
#include "models/modules/world_clock_preview.h"

#include "models/modules/world_clock_form.h"

namespace vp {

WorldClockPreview WorldClockPreview::describe(const WorldClockForm &form)
{
    const QString placeholder = QStringLiteral("Ville");
    const qsizetype count = form.cities.size();
    WorldClockPreview preview;
    preview.round = form.round;
    preview.digital = form.isDigital();
    if (!form.round) {
        // Two cities give 72, five give 60.
        preview.dialSize = count < 3 ? 72 : 60;
        for (qsizetype i = 0; i < count && i < kFlatShown; ++i) {
            preview.names.append(form.cities[i].name);
        }
        if (count == 0) preview.names.append(placeholder);
        if (count > kFlatShown) preview.more = QStringLiteral("+%1").arg(count - kFlatShown);
        return preview;
    }
    const bool several = count >= 2;
    preview.dialSize = several && form.isCompact() ? 80 : 100;
    preview.title = (count == 0 ? placeholder : form.cities.first().name).toUpper();
    if (several && form.isCompact()) {
        // Starts at the second city, the first being the title; six cities list the second to
        // fourth.
        for (qsizetype i = 1; i < count && i < 4; ++i) {
            preview.compactNames.append(form.cities[i].name);
        }
    } else if (several) {
        preview.dots = int(count);
    }
    return preview;
}

} // namespace vp
