#pragma once

class QLabel;
class QString;
class QWidget;

namespace vp {

// The bold title of a section of a screen ("Créneaux horaires", "Modèle d'écran").
QLabel *makeSectionHeading(const QString &text, QWidget *parent);

} // namespace vp
