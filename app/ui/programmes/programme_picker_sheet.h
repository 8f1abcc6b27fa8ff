#pragma once

#include "models/programme_summary.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vp {

// Asks which of `programmes` (in the order given) joins a weekly schedule. Completes with the
// programme tapped, nothing when the sheet is dismissed.
QCoro::Task<std::optional<ProgrammeSummary>>
showScheduleProgrammeSheet(QWidget *context, QList<ProgrammeSummary> programmes);

// The answer of the zone sheet: a programme, or none for a zone left black.
struct ZoneChoice
{
    std::optional<ProgrammeSummary> programme{};
};

// Asks what zone `index` (counted from 0) plays: "Zone vide (écran noir)" or one of `programmes`
// in the order given. Completes with the choice, nothing when the sheet is dismissed.
QCoro::Task<std::optional<ZoneChoice>> showZoneProgrammeSheet(QWidget *context, int index,
                                                              QList<ProgrammeSummary> programmes);

} // namespace vp
