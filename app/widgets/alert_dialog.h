#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QDialogButtonBox;
class QPushButton;

namespace vp {

// A titled message with one row of buttons: failures ("Fermer"), questions and confirmations.
// The message is shown as plain text, since it often comes from a player or a service.
class AlertDialog : public QDialog
{
    Q_OBJECT

  public:
    AlertDialog(QWidget *parent, const QString &title, const QString &text);

    // Adds a button that closes the dialog with `index` as its choice. The `filled` one is the
    // default button and is drawn in the primary colour.
    QPushButton *addChoice(const QString &label, int index, bool filled = false);

    std::optional<int> choice() const { return m_choice; }

  private:
    QDialogButtonBox *m_buttons = nullptr;
    std::optional<int> m_choice;
};

// Failure or information with a single "Fermer" button.
void showAlert(QWidget *parent, const QString &title, const QString &text);

// Offers `choices` (left to right, the last one filled). Returns the index of the pressed one,
// or nothing when the dialog was dismissed.
std::optional<int> askChoice(QWidget *parent, const QString &title, const QString &text,
                             const QStringList &choices);

// "Annuler" or `confirmLabel`; true only for the latter.
bool askConfirmation(QWidget *parent, const QString &title, const QString &text,
                     const QString &confirmLabel);

} // namespace vp
