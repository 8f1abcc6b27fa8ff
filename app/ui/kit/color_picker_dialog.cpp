/*
 * Builds the colour chooser dialog. Its body holds a title and a ColorPickerView centred between
 * two stretches, and its footer holds "Annuler" and "Valider". The view's colorChanged signal
 * keeps m_pending up to date, so the dialog always has a colour to hand back. pickColor() opens
 * the dialog through awaitChoice(), which reads pendingColor() once the dialog is accepted.
 */
#include "ui/kit/color_picker_dialog.h"

#include "ui/kit/color_picker_view.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

ColorPickerDialog::ColorPickerDialog(QWidget *context, const QColor &start)
    : OverlayDialog(context, Placement::centre), m_pending(start)
{
    setObjectName(QStringLiteral("colorPickerDialog"));
    QVBoxLayout *layout = bodyLayout();
    layout->setSpacing(16);
    layout->addWidget(makeDialogTitle(QStringLiteral("Choisir une couleur"), this));
    // The view and m_pending both start from `start`, so accepting before anything moves returns
    // the starting colour unchanged.
    m_view = new ColorPickerView(start, this);
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(m_view);
    centred->addStretch();
    layout->addLayout(centred);
    connect(m_view, &ColorPickerView::colorChanged, this,
            [this](const QColor &color) { m_pending = color; });

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("colorCancel"));
    applyTextButtonStyle(cancel);
    footerLayout()->addWidget(cancel);
    auto *confirm = new QPushButton(QStringLiteral("Valider"), this);
    confirm->setObjectName(QStringLiteral("colorConfirm"));
    applyFilledButtonStyle(confirm);
    footerLayout()->addWidget(confirm);
    setDefaultButton(confirm);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &OverlayDialog::accept);
}

QCoro::Task<std::optional<QColor>> pickColor(QWidget *context, QColor start)
{
    // pendingColor() is read in the accepted handler, while the dialog still exists.
    co_return co_await awaitChoice(new ColorPickerDialog(context, start),
                                   [](ColorPickerDialog &dialog) { return dialog.pendingColor(); });
}

} // namespace vp
