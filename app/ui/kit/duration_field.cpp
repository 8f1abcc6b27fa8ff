#include "ui/kit/duration_field.h"

#include "utils/whole_number.h"

namespace vp {

DurationField::DurationField(int value, QWidget *parent) : QLineEdit(QString::number(value), parent)
{
    setObjectName(QStringLiteral("durationField"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setAlignment(Qt::AlignRight);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString &text) { emit valueEdited(parse(text)); });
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
