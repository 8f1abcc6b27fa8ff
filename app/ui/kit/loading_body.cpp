#include "ui/kit/loading_body.h"

#include "ui/kit/vertical_scroll.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/spinner.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vp {

LoadingBody::LoadingBody(const QString &name, QWidget *parent) : QStackedWidget(parent)
{
    auto *waiting = new QWidget(this);
    auto *waitingLayout = new QVBoxLayout(waiting);
    auto *spinner = new Spinner(36, 3.5, appColorScheme().primary, waiting);
    spinner->setObjectName(name + QStringLiteral("Loading"));
    waitingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    addWidget(waiting);

    m_scroll = new QScrollArea(this);
    setUpVerticalScroll(m_scroll, name);
    addWidget(m_scroll);
}

void LoadingBody::setContent(QWidget *content)
{
    // New content in place of the old one (the screen read its data again, or the user changed
    // something) keeps the reader's place: how far down the page is, and the focus on the field
    // or button of the same name. Both are read before the old content leaves.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QString focused;
    const QWidget *focus = window()->focusWidget();
    if (const QWidget *shown = m_scroll->widget(); shown && focus && shown->isAncestorOf(focus)) {
        focused = focus->objectName();
    } else if (focus && focus == m_waitingFrom) {
        focused = m_waitingName;
    }
    m_waitingName.clear();
    m_waitingFrom = nullptr;
    QWidget *old = m_scroll->takeWidget();
    if (old) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_scroll->setWidget(readableColumn(content));
    setCurrentWidget(m_scroll);
    if (!old) return;
    m_scroll->verticalScrollBar()->setValue(scrolled);
    if (focused.isEmpty()) return;
    const QList<QWidget *> again = content->findChildren<QWidget *>(focused);
    if (again.size() != 1) return;
    if (again.first()->isEnabled()) {
        again.first()->setFocus();
    } else {
        // Turned off while its work runs ("Envoi en cours…"): the focus went on elsewhere, and
        // comes back when a later content has the control on again, unless the user moved it.
        m_waitingName = focused;
        m_waitingFrom = window()->focusWidget();
    }
}

} // namespace vp
