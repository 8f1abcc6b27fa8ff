#pragma once

#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QStringList>

#include <optional>

class QPushButton;

namespace vp {

// A titled message with one row of buttons: failures ("Fermer"), questions and confirmations.
// The message is shown as plain text, since it often comes from a player or a service.
class AlertDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    AlertDialog(QWidget *context, const QString &title, const QString &text);

    // Adds a button that closes the dialog with `index` as its choice. The `filled` one is drawn
    // in the primary colour; it is the action proposed, not the default (see setDefaultButton).
    QPushButton *addChoice(const QString &label, int index, bool filled = false);

    std::optional<int> choice() const { return m_choice; }

  private:
    std::optional<int> m_choice;
};

// Failure or information with a single "Fermer" button; completes once it is closed (callers
// that have nothing more to do need not wait).
QCoro::Task<> showAlert(QWidget *context, QString title, QString text);

// Offers `choices` left to right: the first is the safe way out (Enter and the opening focus),
// the last is filled. Completes with the index of the pressed one, or nothing when the dialog
// was dismissed (Escape, a click beside it, its screen gone).
QCoro::Task<std::optional<int>> askChoice(QWidget *context, QString title, QString text,
                                          QStringList choices);

// "Quitter sans enregistrer ?" with `text`, "Rester" (the default) or "Quitter": the question of
// every screen left with unsaved changes. True only for "Quitter".
QCoro::Task<bool> askToLeaveUnsaved(QWidget *context, QString text);

// "Annuler" (the default) or `confirmLabel`; true only for the latter.
QCoro::Task<bool> askConfirmation(QWidget *context, QString title, QString text,
                                  QString confirmLabel);

} // namespace vp
