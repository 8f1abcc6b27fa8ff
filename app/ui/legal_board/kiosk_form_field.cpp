/*
 * Adds one labelled text field of a kiosk form to a caller's column. The field is built as its own
 * box of caption, edit, hidden error line, optional help text and optional live character counter.
 * All widgets are parented to `parent`. The returned KioskField keeps only the edit and the error
 * line, so callers report a rule's failure through showError().
 */
#include "ui/legal_board/kiosk_form_field.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/secondary_label.h"
#include "utils/french_number.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

void KioskField::showError(const QString &message) const
{
    error->setText(message);
    // An empty message also hides the line, so a field without an error takes no height.
    error->setVisible(!message.isEmpty());
}

KioskField addKioskField(QBoxLayout *column, QWidget *parent, const KioskFieldSpec &spec)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    QLabel *caption = makeSecondaryLabel(spec.label, parent);
    box->addWidget(caption);
    KioskField field;
    field.edit = new QLineEdit(parent);
    field.edit->setObjectName(spec.objectName);
    field.edit->setAccessibleName(spec.label);
    field.edit->setPlaceholderText(spec.hint);
    if (spec.address) {
        field.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                        Qt::ImhNoPredictiveText);
    }
    // With the caption as the edit's buddy, a shortcut in the caption's text moves the focus to
    // the edit.
    caption->setBuddy(field.edit);
    box->addWidget(field.edit);
    field.error = new QLabel(parent);
    field.error->setObjectName(spec.objectName + QStringLiteral("Error"));
    field.error->setTextFormat(Qt::PlainText);
    field.error->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(appColorScheme().error.name()));
    field.error->hide();
    box->addWidget(field.error);
    if (!spec.help.isEmpty()) box->addWidget(makeSecondaryLabel(spec.help, parent, 12));
    // One maxLength both caps the edit and adds the counter. The counter reads "12/80", with both
    // numbers formatted by frenchInteger().
    if (spec.maxLength > 0) {
        field.edit->setMaxLength(spec.maxLength);
        QLabel *counter = makeSecondaryLabel(QString(), parent, 11);
        counter->setObjectName(spec.objectName + QStringLiteral("Counter"));
        counter->setAlignment(Qt::AlignRight);
        const auto count = [counter, edit = field.edit, limit = spec.maxLength] {
            counter->setText(QStringLiteral("%1/%2").arg(frenchInteger(edit->text().size()),
                                                         frenchInteger(limit)));
        };
        // The counter is the connection's context, so the lambda stops being called once the
        // counter is destroyed. The explicit call below fills it before any typing, for example
        // "0/80".
        QObject::connect(field.edit, &QLineEdit::textChanged, counter, count);
        count();
        box->addWidget(counter);
    }
    // The box has no parent until it is added here. A caller that skips this column would leave it
    // unowned.
    column->addLayout(box);
    return field;
}

QLabel *makeKioskNote(const QString &text, QWidget *parent)
{
    return makeSecondaryLabel(text, parent, 12);
}

} // namespace vp
