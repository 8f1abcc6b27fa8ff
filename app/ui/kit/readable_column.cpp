#include "ui/kit/readable_column.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QWidget>

namespace vp {

namespace {

// Keeps equal side margins so that the content is never wider than the readable width; the
// content itself keeps filling what is left, so narrow windows lose nothing.
class CentringMargins : public QObject
{
  public:
    CentringMargins(QWidget *column, QHBoxLayout *layout, int maxWidth)
        : QObject(column), m_layout(layout), m_maxWidth(maxWidth)
    {
        column->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const int side = qMax(0, (static_cast<QWidget *>(watched)->width() - m_maxWidth) / 2);
            m_layout->setContentsMargins(side, 0, side, 0);
        }
        return false;
    }

  private:
    QHBoxLayout *m_layout;
    int m_maxWidth;
};

} // namespace

QWidget *readableColumn(QWidget *content, int maxWidth)
{
    auto *column = new QWidget(content->parentWidget());
    column->setObjectName(content->objectName() + QStringLiteral("Column"));
    auto *layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    new CentringMargins(column, layout, maxWidth);
    return column;
}

} // namespace vp
