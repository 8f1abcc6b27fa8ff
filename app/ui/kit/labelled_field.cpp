/*
 * Adds a caption and a one-line field below it to a dialog's column, both parented to `parent`,
 * and returns the field.
 */
#include "ui/kit/labelled_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

QLineEdit *addLabelledField(QVBoxLayout *column, QWidget *parent, const QString &label,
                            const QString &objectName, const QString &text, const QString &hint)
{
    auto *caption = new QLabel(label, parent);
    column->addWidget(caption);
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    // A shortcut letter marked in the caption then moves the focus to the field.
    caption->setBuddy(field);
    column->addWidget(field);
    return field;
}

} // namespace vp
