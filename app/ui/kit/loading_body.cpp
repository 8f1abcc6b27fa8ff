#include "ui/kit/loading_body.h"

#include "ui/kit/vertical_scroll.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/spinner.h"

#include <QScrollArea>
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
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_scroll->setWidget(readableColumn(content));
    setCurrentWidget(m_scroll);
}

} // namespace vp
