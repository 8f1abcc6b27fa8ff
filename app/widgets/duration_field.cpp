/*
 * A narrow, right-aligned line edit for an integer. Each user edit emits valueEdited with the
 * parsed number or nothing, and setValue leaves the text alone while the field has focus so
 * outside updates do not overwrite typing.
 */
#include "widgets/duration_field.h"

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
    const QString trimmed = text.trimmed();
    qsizetype digitsFrom = 0;
    if (trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    // An empty text or a lone sign is no number. Examples: "-" gives nothing, " -12 " gives −12,
    // "1.5" gives nothing.
    if (trimmed.size() == digitsFrom) return std::nullopt;
    for (qsizetype i = digitsFrom; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < QLatin1Char('0') || trimmed.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    // Digits alone can still overflow an int, such as "99999999999".
    if (!ok) return std::nullopt;
    return value;
}

} // namespace vp
