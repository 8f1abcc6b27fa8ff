/*
 * Builds centred overlay dialogs with a title, a selectable plain-text message and a row of
 * buttons at the right, and awaits them as coroutines. Each button made by addChoice records its
 * index in m_choice and accepts; askChoice copies that index when the dialog is accepted, and the
 * two yes-or-no helpers turn it into a bool, index 1 being their only yes.
 */
#include "ui/kit/alert_dialog.h"

#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "utils/french_spaces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

AlertDialog::AlertDialog(QWidget *context, const QString &title, const QString &text)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("alertDialog"));

    auto *heading = makeDialogTitle(title, body());
    heading->setObjectName(QStringLiteral("alertTitle"));
    bodyLayout()->addWidget(heading);

    auto *message = new QLabel(withNonBreakingSpaces(text), body());
    message->setObjectName(QStringLiteral("alertText"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodyLayout()->addWidget(message);

    // The stretch goes in before any button, so the buttons added later by addChoice sit at the
    // right end.
    footerLayout()->addStretch();
}

QPushButton *AlertDialog::addChoice(const QString &label, int index, bool filled)
{
    auto *button = new QPushButton(label, this);
    button->setObjectName(QStringLiteral("alertChoice%1").arg(index));
    // With auto-default off, no button becomes the default merely by taking focus; only
    // setDefaultButton chooses it.
    button->setAutoDefault(false);
    if (filled) applyFilledButtonStyle(button);
    footerLayout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, index] {
        m_choice = index;
        accept();
    });
    return button;
}

QCoro::Task<> showAlert(QWidget *context, QString title, QString text)
{
    auto *dialog = new AlertDialog(context, title, text);
    QPushButton *close = dialog->addChoice(QStringLiteral("Fermer"), 0);
    close->setObjectName(QStringLiteral("alertClose"));
    dialog->setDefaultButton(close);
    co_await dialog->run();
}

QCoro::Task<std::optional<int>> askChoice(QWidget *context, QString title, QString text,
                                          QStringList choices)
{
    auto *dialog = new AlertDialog(context, title, text);
    for (int i = 0; i < choices.size(); ++i) {
        // The first choice is the default and the last is filled: for {"Annuler", "Supprimer"},
        // index 0 takes Enter and index 1 is drawn in the primary colour. With a single choice,
        // that one button is both.
        QPushButton *button = dialog->addChoice(choices.at(i), i, i == choices.size() - 1);
        if (i == 0) dialog->setDefaultButton(button);
    }
    std::optional<int> chosen;
    // The choice is copied when accepted is emitted, from the dialog sending it; `chosen` lives in
    // the coroutine frame, which stays alive while run() is awaited.
    QObject::connect(dialog, &OverlayDialog::accepted, dialog,
                     [dialog, &chosen] { chosen = dialog->choice(); });
    if (co_await dialog->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<bool> askToLeaveUnsaved(QWidget *context, QString text)
{
    QStringList choices;
    choices << QStringLiteral("Rester") << QStringLiteral("Quitter");
    const std::optional<int> chosen = co_await askChoice(
        context, QStringLiteral("Quitter sans enregistrer ?"), std::move(text), std::move(choices));
    // A dismissed dialog gives nothing and "Rester" gives 0, so both count as staying.
    co_return chosen == 1;
}

QCoro::Task<bool> askConfirmation(QWidget *context, QString title, QString text,
                                  QString confirmLabel)
{
    QStringList choices;
    choices << QStringLiteral("Annuler") << confirmLabel;
    const std::optional<int> chosen =
        co_await askChoice(context, std::move(title), std::move(text), std::move(choices));
    co_return chosen == 1;
}

} // namespace vp
