/*
 * Shows a text-only overlay that ignores every close request except finish(). done() is overridden
 * to do nothing until finish() sets m_finishing.
 */
#include "ui/kit/blocking_dialog.h"

#include "utils/french_spaces.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vp {

BlockingDialog::BlockingDialog(QWidget *context, const QString &text)
    : OverlayDialog(context, Placement::centre)
{
    setDismissible(false);
    bodyLayout()->setSpacing(16);
    // The text passes through withNonBreakingSpaces here and in setText, so both paths show it the
    // same way.
    m_text = new QLabel(withNonBreakingSpaces(text), OverlayDialog::body());
    m_text->setObjectName(QStringLiteral("blockingText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    bodyLayout()->addWidget(m_text);
}

void BlockingDialog::start()
{
    open();
}

void BlockingDialog::finish()
{
    m_finishing = true;
    OverlayDialog::done(Rejected);
}

void BlockingDialog::done(int result)
{
    if (m_finishing) OverlayDialog::done(result);
}

void BlockingDialog::setText(const QString &text)
{
    m_text->setText(withNonBreakingSpaces(text));
}

QString BlockingDialog::text() const
{
    return m_text->text();
}

} // namespace vp
