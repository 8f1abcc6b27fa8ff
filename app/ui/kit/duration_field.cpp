/*
 * Implements a right-aligned line edit for seconds. Each edit by the user emits valueEdited with
 * parse()'s result. setValue() replaces the text only when the field has no focus and the text
 * differs. fitWidth() resizes the field to five digits whenever its font or style changes.
 */
#include "ui/kit/duration_field.h"

#include "utils/whole_number.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vp {

// Only textEdited is connected, so the setText() inside setValue() never emits valueEdited.
DurationField::DurationField(int value, QWidget *parent) : QLineEdit(QString::number(value), parent)
{
    setObjectName(QStringLiteral("durationField"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setAlignment(Qt::AlignRight);
    fitWidth();
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString &text) { emit valueEdited(parse(text)); });
}

void DurationField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitWidth();
}

void DurationField::fitWidth()
{
    // The line edit keeps a margin of 2 pixels on each side of its text.
    constexpr int kInnerMargins = 2 * 2;
    const QMargins margins = textMargins();
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + kInnerMargins +
                         margins.left() + margins.right(),
                     fontMetrics().height());
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style turns the text's size into the whole field's size, adding the frame and padding
    // the theme draws.
    setFixedWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this).width());
}

void DurationField::setValue(int value)
{
    if (hasFocus()) return;
    const QString text = QString::number(value);
    if (text != this->text()) setText(text);
}

std::optional<int> DurationField::parse(const QString &text)
{
    return readWholeNumber(text);
}

} // namespace vp
