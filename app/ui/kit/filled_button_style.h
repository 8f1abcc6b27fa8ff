#pragma once

class QAbstractButton;

namespace vp {

// The three kinds of buttons of the program, drawn by the application style sheet
// (appStyleSheet()). A plain QPushButton is outlined: the secondary action.

// The filled, primary-coloured button that marks the main action of a screen, a dialog or a
// sheet ("Continuer", "Valider", "Supprimer").
void applyFilledButtonStyle(QAbstractButton *button);

// The outlined button, for a push button that was given another kind before.
void applyOutlinedButtonStyle(QAbstractButton *button);

// The borderless button for light actions in bars and dialogs ("Guichet", "Annuler").
void applyTextButtonStyle(QAbstractButton *button);

} // namespace vp
