#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace vp {

// One line of text asked for in a small dialog: a title, an optional caption over the field,
// anything the caller puts above it, and "Annuler" beside the confirming button.
struct TextPrompt
{
    QString objectName{};
    QString title{};
    // The caption over the field; none when empty.
    QString label{};
    QString text{};
    QString hint{};
    // Shown before the field, as a fixed part of what is typed ("A " before a number).
    QString prefix{};
    // At most this many characters, counted under the field; 0: no limit, no counter.
    int maxLength = 0;
    bool digits = false;
    QString confirm = QStringLiteral("OK");
    // Adds the caller's own rows above the field, into the dialog's body.
    std::function<void(QVBoxLayout *column, QWidget *body)> above{};
};

// Completes with the trimmed text when the user confirms (the button or Enter in the field), and
// with nothing when the dialog is cancelled, dismissed or goes away with its window. The field has
// the focus when the dialog opens.
QCoro::Task<std::optional<QString>> askText(QWidget *context, TextPrompt prompt);

} // namespace vp
