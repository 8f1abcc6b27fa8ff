/*
 * Builds the queue console's labels: plain-text, word-wrapped ones, optionally styled, and the
 * notice that the player sent more entries than are read.
 */
#include "ui/queue/queue_labels.h"

#include "utils/french_number.h"

#include <QLabel>

namespace vp {

void showQueueLeftOut(QLabel *label, const QString &text, qsizetype kept, qsizetype leftOut)
{
    label->setVisible(leftOut > 0);
    // `%1` gets the total and `%2` the kept count: `kept` 50 and `leftOut` 3 give 53 and 50.
    if (leftOut > 0) label->setText(text.arg(frenchInteger(kept + leftOut), frenchInteger(kept)));
}

QLabel *queuePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *queueStyledLabel(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = queuePlainLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

} // namespace vp
