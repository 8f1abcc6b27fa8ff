#include "ui/kit/painted_shadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <QtMath>

namespace vp {

namespace {

class ShadowUnderlay : public QWidget
{
  public:
    ShadowUnderlay(QWidget *target, qreal cornerRadius, qreal blurRadius, QPointF offset,
                   QColor color)
        : QWidget(target->parentWidget()), m_target(target), m_corner(cornerRadius),
          m_blur(blurRadius), m_offset(offset), m_color(color),
          m_margin(qCeil(blurRadius + qMax(qAbs(offset.x()), qAbs(offset.y()))))
    {
        setObjectName(target->objectName() + QStringLiteral("Shadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        target->installEventFilter(this);
        follow();
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                follow();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio ||
            m_pictureFor != m_target->size())
            render(ratio);
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

  private:
    void follow()
    {
        if (m_following) return;
        m_following = true;
        setGeometry(m_target->geometry().adjusted(-m_margin, -m_margin, m_margin, m_margin));
        setVisible(!m_target->isHidden());
        stackUnder(m_target);
        m_following = false;
    }

    // The effect's own drawing, done once: the button's shape through a drop-shadow effect in a
    // scene of its own; the shape itself is then cut away, the button covering that place.
    void render(qreal ratio)
    {
        const QSize size = m_target->size();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), size), m_corner, m_corner);
        QPixmap source(size * ratio);
        source.setDevicePixelRatio(ratio);
        source.fill(Qt::transparent);
        {
            QPainter painter(&source);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(shape, Qt::black);
        }
        QGraphicsScene scene;
        QGraphicsPixmapItem *item = scene.addPixmap(source);
        auto *effect = new QGraphicsDropShadowEffect;
        effect->setBlurRadius(m_blur);
        effect->setOffset(m_offset);
        effect->setColor(m_color);
        item->setGraphicsEffect(effect);

        const QRectF area(-m_margin, -m_margin, size.width() + 2 * m_margin,
                          size.height() + 2 * m_margin);
        m_picture = QImage((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.translate(m_margin, m_margin);
        painter.fillPath(shape, Qt::black);
        m_pictureFor = size;
    }

    QWidget *m_target;
    qreal m_corner;
    qreal m_blur;
    QPointF m_offset;
    QColor m_color;
    int m_margin;
    QImage m_picture;
    QSize m_pictureFor;
    bool m_following = false;
};

} // namespace

void castPaintedShadow(QWidget *target, qreal cornerRadius, qreal blurRadius, QPointF offset,
                       QColor color)
{
    new ShadowUnderlay(target, cornerRadius, blurRadius, offset, color);
}

} // namespace vp
