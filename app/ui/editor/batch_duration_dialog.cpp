/*
 * Builds the centred dialog that asks how many seconds each photo of a batch lasts, and the
 * coroutine that shows it. Both "Ajouter" and Return in the field accept, and
 * askBatchImageDuration then reads seconds() from the dialog.
 */
#include "ui/editor/batch_duration_dialog.h"

#include "services/storage/media_import.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/secondary_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

BatchDurationDialog::BatchDurationDialog(QWidget *context)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("batchDurationDialog"));
    bodyLayout()->addWidget(makeDialogTitle(QStringLiteral("Durée des photos"), body()));

    auto *label = new QLabel(QStringLiteral("Secondes par photo"), body());
    bodyLayout()->addWidget(label);
    // The field starts on the import default, so accepting at once keeps that value.
    m_field = new QLineEdit(QString::number(MediaImport::kDefaultPhotoSeconds), body());
    m_field->setObjectName(QStringLiteral("batchDurationField"));
    // This is only a hint to the input method: other text can still be typed or pasted, so
    // seconds() must handle it.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Six characters at most reach the parser in seconds().
    m_field->setMaxLength(6);
    label->setBuddy(m_field);
    bodyLayout()->addWidget(m_field);
    bodyLayout()->addWidget(makeSecondaryLabel(
        QStringLiteral("Appliquée à toutes les photos de ce lot (pas aux vidéos)."), body(), 12));

    footerLayout()->addStretch();
    auto *add = new QPushButton(QStringLiteral("Ajouter"), this);
    add->setObjectName(QStringLiteral("batchDurationAdd"));
    add->setAutoDefault(false);
    applyFilledButtonStyle(add);
    footerLayout()->addWidget(add);
    connect(add, &QPushButton::clicked, this, &OverlayDialog::accept);
    connect(m_field, &QLineEdit::returnPressed, this, &OverlayDialog::accept);
    // No default button: the field, first in the panel, has the focus when the dialog opens.
}

int BatchDurationDialog::seconds() const
{
    // The text is parsed on each call rather than stored, so the result follows the text as it
    // stands on acceptance.
    return MediaImport::photoSecondsFrom(m_field->text());
}

QCoro::Task<std::optional<int>> askBatchImageDuration(QWidget *context)
{
    auto *dialog = new BatchDurationDialog(context);
    co_return co_await awaitChoice(dialog, [](BatchDurationDialog &d) { return d.seconds(); });
}

} // namespace vp
