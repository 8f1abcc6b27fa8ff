#pragma once

#include "models/lookups/city_candidate.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vp {

// A titled dialog listing `labels` as buttons, in order: completes with the index of the one
// tapped, or nothing when the dialog is dismissed. The dialog is named `name` and its buttons
// `choicePrefix` followed by their index. Labels are shown as written ("&" included).
QCoro::Task<std::optional<int>> chooseFromList(QWidget *over, QString title, QStringList labels,
                                               QString name, QString choicePrefix);

// "Quelle ville ?" over the cities a search found, by their display labels in the order found:
// the index of the one chosen. The dialog is "cityChooser", its buttons "cityChoice_0"…
QCoro::Task<std::optional<int>> chooseCity(QWidget *over, const QList<CityCandidate> &hits);

} // namespace vp
