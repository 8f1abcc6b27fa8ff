/*
 * Adds a bar with no value under the blocking dialog's text.
 */
#include "ui/kit/busy_dialog.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace vp {

BusyDialog::BusyDialog(QWidget *parent, const QString &message) : BlockingDialog(parent, message)
{
    setObjectName(QStringLiteral("busyDialog"));
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("busyBar"));
    // A range of 0 to 0 makes QProgressBar show busy motion instead of a value.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    body()->addWidget(bar);
}

} // namespace vp
