#pragma once

class QAbstractButton;

namespace vp {

// Draws `button` as the filled, primary-coloured button that marks the main action of a dialog
// or a sheet ("OK", "Valider", "Supprimer").
void applyFilledButtonStyle(QAbstractButton *button);

} // namespace vp
