/*
 * Implements a labelled seconds field laid out in a column, with the label set as the field's
 * buddy. seconds() reads the text on every call through durationFromText(), using the fallback and
 * lowest value given at construction. Nothing is parsed or stored while the user types.
 */
#include "ui/kit/duration_row.h"

#include "utils/whole_number.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

DurationRow::DurationRow(int initial, int fallback, int lowest, QWidget *parent)
    : QWidget(parent), m_fallback(fallback), m_lowest(lowest)
{
    setObjectName(QStringLiteral("durationRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Durée (secondes)"), this);
    label->setObjectName(QStringLiteral("durationLabel"));
    m_label = label;
    m_field = new QLineEdit(QString::number(initial), this);
    m_field->setObjectName(QStringLiteral("durationField"));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    label->setBuddy(m_field);
    column->addWidget(label);
    column->addWidget(m_field);
}

void DurationRow::setLabel(const QString &text)
{
    m_label->setText(text);
}

int DurationRow::seconds() const
{
    return durationFromText(m_field->text(), m_fallback, m_lowest);
}

} // namespace vp
