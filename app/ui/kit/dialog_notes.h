#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vp {

// A small grey note under a dialog's fields, wrapping, in plain text. `pixelSize` is the type's
// size (12 unless a dialog asks otherwise; 11.5 is drawn as 11.5 points of the screen's pixels).
QLabel *makeGreyNote(const QString &text, QWidget *parent, double pixelSize = 12,
                     bool centred = false);

// A pale blue box with rounded corners around a help text ("Où le trouver : …").
QLabel *makeHelpBox(const QString &text, QWidget *parent);

} // namespace vp
