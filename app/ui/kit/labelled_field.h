#pragma once

#include <QString>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vp {

// A caption over a one-line field holding `text`, with its hint, added to a dialog's column; the
// caption is the field's buddy.
QLineEdit *addLabelledField(QVBoxLayout *column, QWidget *parent, const QString &label,
                            const QString &objectName, const QString &text, const QString &hint);

} // namespace vp
