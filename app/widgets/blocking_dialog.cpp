/*
 * A modal dialog that refuses every user close. reject() and closeEvent() pass through only once
 * finish() has set m_finishing, which is never reset because the object is then deleted.
 */
#include "widgets/blocking_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vp {

BlockingDialog::BlockingDialog(QWidget *parent, const QString &text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    setWindowTitle(text);
    setMinimumWidth(360);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(24, 20, 24, 20);
    m_body->setSpacing(16);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("blockingText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_body->addWidget(m_text);
}

void BlockingDialog::start()
{
    // Blocks only the parent's window when there is a parent, otherwise the whole application.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

void BlockingDialog::finish()
{
    m_finishing = true;
    QDialog::reject();
    // Deferred deletion lets the current handler return first; the caller must not use the dialog
    // after finish().
    deleteLater();
}

void BlockingDialog::setText(const QString &text)
{
    m_text->setText(text);
}

QString BlockingDialog::text() const
{
    return m_text->text();
}

void BlockingDialog::reject()
{
    // Escape and the window manager's close land here; only finish() may close.
    if (m_finishing) QDialog::reject();
}

void BlockingDialog::closeEvent(QCloseEvent *event)
{
    if (m_finishing) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

} // namespace vp
