#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QColor>

#include <optional>

namespace vp {

class ColorPickerView;

// "Choisir une couleur": the colour chooser with "Annuler" and "Valider". Use pickColor().
class ColorPickerDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    ColorPickerDialog(QWidget *context, const QColor &start);

    // The starting colour until the user moves the chooser, then the last colour shown.
    QColor pendingColor() const { return m_pending; }
    ColorPickerView *view() const { return m_view; }

  private:
    QColor m_pending;
    ColorPickerView *m_view = nullptr;
};

// Completes with the chosen colour on "Valider" (the starting colour when nothing was moved),
// nothing when cancelled or dismissed.
QCoro::Task<std::optional<QColor>> pickColor(QWidget *context, QColor start);

} // namespace vp
