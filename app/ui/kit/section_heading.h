#pragma once

#include <QColor>

class QLabel;
class QString;
class QWidget;

namespace vp {

// The bold title of a section of a screen ("Créneaux horaires", "Modèle d'écran"); a dialog's
// sections may take a smaller size, and a screen that marks its sections in a colour gives it
// (an invalid colour keeps the text colour).
QLabel *makeSectionHeading(const QString &text, QWidget *parent, int pixelSize = 16,
                           const QColor &color = QColor());

} // namespace vp
