/*
 * Builds an AlertDialog from the prompt: the caller's rows, the caption, the prefix, the field and
 * a character counter, then awaits run(). The answer is copied in the finished handler into a
 * shared optional, because the dialog deletes itself and its field before the await returns. Enter
 * in the field closes the dialog through done(kConfirmed), just as the confirming button does.
 */
#include "ui/kit/text_prompt.h"

#include "ui/kit/alert_dialog.h"
#include "ui/kit/secondary_label.h"
#include "utils/french_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// Result code of the confirming button; "Annuler" uses 0.
constexpr int kConfirmed = 1;

} // namespace

QCoro::Task<std::optional<QString>> askText(QWidget *context, TextPrompt prompt)
{
    auto *dialog = new AlertDialog(context, prompt.title, QString());
    if (!prompt.objectName.isEmpty()) dialog->setObjectName(prompt.objectName);
    QVBoxLayout *column = dialog->bodyLayout();
    // Called before anything else is added, so the caller's rows sit above the caption.
    if (prompt.above) prompt.above(column, dialog->body());
    QLabel *caption = nullptr;
    if (!prompt.label.isEmpty()) {
        caption = new QLabel(prompt.label, dialog->body());
        column->addWidget(caption);
    }
    auto *row = new QHBoxLayout;
    if (!prompt.prefix.isEmpty()) {
        auto *prefix = new QLabel(prompt.prefix, dialog->body());
        prefix->setObjectName(QStringLiteral("promptPrefix"));
        prefix->setTextFormat(Qt::PlainText);
        row->addWidget(prefix);
    }
    auto *field = new QLineEdit(prompt.text, dialog->body());
    field->setObjectName(QStringLiteral("promptField"));
    field->setPlaceholderText(prompt.hint);
    if (prompt.digits) field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The caption's shortcut moves the focus to the field.
    if (caption) caption->setBuddy(field);
    row->addWidget(field, 1);
    column->addLayout(row);
    // A limit of 0 or below means no limit and no counter.
    if (prompt.maxLength > 0) {
        field->setMaxLength(prompt.maxLength);
        QLabel *counter = makeSecondaryLabel(QString(), dialog->body(), 11);
        counter->setObjectName(QStringLiteral("promptCounter"));
        counter->setAlignment(Qt::AlignRight);
        // Example: "Bonjour" with a limit of 30 shows 7/30, with both numbers written by
        // frenchInteger.
        const auto count = [counter, field, limit = prompt.maxLength] {
            counter->setText(QStringLiteral("%1/%2").arg(frenchInteger(field->text().size()),
                                                         frenchInteger(limit)));
        };
        QObject::connect(field, &QLineEdit::textChanged, counter, count);
        // Called once now, so a prefilled text is counted before the first edit.
        count();
        column->addWidget(counter);
    }
    dialog->addChoice(QStringLiteral("Annuler"), 0);
    dialog->addChoice(prompt.confirm, kConfirmed, true);
    QObject::connect(field, &QLineEdit::returnPressed, dialog,
                     [dialog] { dialog->done(kConfirmed); });
    // Read as the dialog closes: it deletes itself, and its field with it, before the wait ends.
    auto typed = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &OverlayDialog::finished, dialog, [dialog, field, typed](int result) {
        // A button press gives choice(); otherwise the result code decides, as for
        // done(kConfirmed) from Enter.
        const bool confirmed =
            dialog->choice() ? *dialog->choice() == kConfirmed : result == kConfirmed;
        if (confirmed) *typed = field->text().trimmed();
    });
    // Deferred to a later turn of the event loop, once run() has shown the dialog.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    co_await dialog->run();
    co_return *typed;
}

} // namespace vp
