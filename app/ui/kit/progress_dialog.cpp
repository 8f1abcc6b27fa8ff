/*
 * Builds the sending dialog on the blocking dialog: its text label is turned bold, then an upload
 * progress view is added to the body, which setProgress feeds.
 */
#include "ui/kit/progress_dialog.h"

#include "ui/kit/upload_progress_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vp {

ProgressDialog::ProgressDialog(QWidget *parent, const QString &title)
    : BlockingDialog(parent, title)
{
    setObjectName(QStringLiteral("progressDialog"));
    QFont font = textLabel()->font();
    font.setBold(true);
    textLabel()->setFont(font);
    m_view = new UploadProgressView(this);
    body()->addWidget(m_view);
}

void ProgressDialog::setProgress(double progress)
{
    m_view->setProgress(progress);
}

} // namespace vp
