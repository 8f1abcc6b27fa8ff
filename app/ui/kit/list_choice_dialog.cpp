/*
 * Builds a centred overlay dialog with one text button per label and awaits its outcome as an
 * optional index. chooseCity turns search hits into their labels and reuses it.
 */
#include "ui/kit/list_choice_dialog.h"

#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/overlay_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// Buttons read "&" as the mark of a shortcut; a label keeps it as written.
QString asButtonText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QCoro::Task<std::optional<int>> chooseFromList(QWidget *over, QString title, QStringList labels,
                                               QString name, QString choicePrefix)
{
    auto *chooser = new OverlayDialog(over, OverlayDialog::Placement::centre);
    chooser->setObjectName(name);
    chooser->setMaximumPanelWidth(420);
    chooser->bodyLayout()->addWidget(makeDialogTitle(title, chooser->body()));
    // Shared by every button's slot and by the result reader, so the index outlives this frame
    // until the dialog is done. It holds -1 until a button is tapped.
    auto chosen = std::make_shared<int>(-1);
    for (int i = 0; i < labels.size(); ++i) {
        auto *choice = new QPushButton(asButtonText(labels.at(i)), chooser->body());
        choice->setObjectName(choicePrefix + QString::number(i));
        applyTextButtonStyle(choice);
        // The dialog is the connection's context, so each slot stops being called once the dialog
        // is destroyed.
        QObject::connect(choice, &QPushButton::clicked, chooser, [chooser, chosen, i] {
            *chosen = i;
            chooser->accept();
        });
        chooser->bodyLayout()->addWidget(choice);
    }
    QCoro::Task<std::optional<int>> choosing =
        awaitChoice(chooser, [chosen](OverlayDialog &) { return *chosen; });
    co_return co_await std::move(choosing);
}

QCoro::Task<std::optional<int>> chooseCity(QWidget *over, const QList<CityCandidate> &hits)
{
    QStringList labels;
    for (const CityCandidate &hit : hits)
        labels << hit.displayLabel();
    // Buttons follow the order of `hits`, so the returned index points straight into `hits`.
    return chooseFromList(over, QStringLiteral("Quelle ville ?"), labels,
                          QStringLiteral("cityChooser"), QStringLiteral("cityChoice_"));
}

} // namespace vp
