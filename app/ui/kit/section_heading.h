#pragma once

class QLabel;
class QString;
class QWidget;

namespace vp {

// The bold title of a section of a screen ("Créneaux horaires", "Modèle d'écran"); a dialog's
// sections may take a smaller size.
QLabel *makeSectionHeading(const QString &text, QWidget *parent, int pixelSize = 16);

} // namespace vp
