/*
 * Builds the message dialogs: AlertDialog stacks a title, a wrapped body and a button box, and
 * each button added by addChoice stores its index and accepts the dialog. showAlert, askChoice and
 * askConfirmation each create a dialog, add their buttons and hand it to runModal.
 */
#include "widgets/alert_dialog.h"

#include "widgets/dialog_title.h"
#include "widgets/filled_button_style.h"
#include "widgets/run_modal.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

AlertDialog::AlertDialog(QWidget *parent, const QString &title, const QString &text)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("alertDialog"));
    setWindowTitle(title);
    setMinimumWidth(320);
    setMaximumWidth(560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *heading = makeDialogTitle(title, this);
    heading->setObjectName(QStringLiteral("alertTitle"));
    layout->addWidget(heading);

    auto *body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("alertText"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    // The message can be selected with the mouse, so a player's or service's error text can be
    // copied.
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(body);

    m_buttons = new QDialogButtonBox(this);
    layout->addWidget(m_buttons);
}

QPushButton *AlertDialog::addChoice(const QString &label, int index, bool filled)
{
    auto *button = new QPushButton(label, this);
    // Each choice gets a name from its index; showAlert then renames its single button
    // "alertClose".
    button->setObjectName(QStringLiteral("alertChoice%1").arg(index));
    m_buttons->addButton(button, QDialogButtonBox::ActionRole);
    if (filled) {
        button->setDefault(true);
        applyFilledButtonStyle(button);
    } else {
        // Only the filled button is the default; the others have auto-default turned off, so Enter
        // presses the filled one rather than whichever button has focus.
        button->setAutoDefault(false);
    }
    connect(button, &QPushButton::clicked, this, [this, index] {
        // The index is stored before accept() runs, so handlers of accepted can already read it
        // through choice().
        m_choice = index;
        accept();
    });
    return button;
}

void showAlert(QWidget *parent, const QString &title, const QString &text)
{
    auto *dialog = new AlertDialog(parent, title, text);
    dialog->addChoice(QStringLiteral("Fermer"), 0)->setObjectName(QStringLiteral("alertClose"));
    runModal(dialog);
}

std::optional<int> askChoice(QWidget *parent, const QString &title, const QString &text,
                             const QStringList &choices)
{
    auto *dialog = new AlertDialog(parent, title, text);
    std::optional<int> chosen;
    for (int i = 0; i < choices.size(); ++i) {
        dialog->addChoice(choices.at(i), i, i == choices.size() - 1);
    }
    // The pressed index is copied into the local result when the dialog is accepted.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, &chosen] { chosen = dialog->choice(); });
    // A dialog closed any other way than by a choice, such as Escape or the window's close button,
    // yields nothing.
    if (runModal(dialog) != QDialog::Accepted) return std::nullopt;
    return chosen;
}

bool askConfirmation(QWidget *parent, const QString &title, const QString &text,
                     const QString &confirmLabel)
{
    // "Annuler" is index 0 and the filled confirm button is index 1, so cancelling or dismissing
    // gives false.
    return askChoice(parent, title, text, {QStringLiteral("Annuler"), confirmLabel}) == 1;
}

} // namespace vp
