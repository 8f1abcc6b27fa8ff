/*
 * Draws drop shadows without keeping a graphics effect alive: a throwaway scene renders a black
 * shape through QGraphicsDropShadowEffect once. dropShadowAlone then takes the shape back out of
 * that picture, leaving only the shadow. castPaintedShadow gives the picture, with the shape cut
 * away, to an underlay widget. The underlay is a sibling of the target and filters the target's
 * events to follow its place, visibility and stacking. Shape and shadow share one margin, so the
 * shape always sits at (margin, margin) in every picture.
 */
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

QImage transparentPicture(QSize size, qreal ratio)
{
    // The image holds size times ratio device pixels, and the ratio lets painters keep logical
    // coordinates: 40x40 at ratio 2 gives an 80x80 image.
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

// `shape` filled in black, `margin` pixels from the picture's edges.
QImage shapePicture(const QPainterPath &shape, QSize size, int margin, qreal ratio)
{
    QImage picture = transparentPicture(size + QSize(2 * margin, 2 * margin), ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(margin, margin);
    painter.fillPath(shape, Qt::black);
    return picture;
}

// What the effect draws for a widget whose opaque part is `shape` filled in black: the shadow,
// then the shape over it.
QImage throughEffect(const QPainterPath &shape, QSize size, int margin, qreal blurRadius,
                     QPointF offset, QColor color, qreal ratio)
{
    // The source has no margin; the rendered area adds it on every side, so blur and offset are
    // not clipped.
    QPixmap source = QPixmap::fromImage(shapePicture(shape, size, 0, ratio));
    source.setDevicePixelRatio(ratio);
    QGraphicsScene scene;
    QGraphicsPixmapItem *item = scene.addPixmap(source);
    // The item takes ownership of the effect, and the scene owns the item, so all of it goes when
    // the function returns.
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(blurRadius);
    effect->setOffset(offset);
    effect->setColor(color);
    item->setGraphicsEffect(effect);

    const QRectF area(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    QImage picture = transparentPicture(area.size().toSize(), ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the scene rectangle starting at (-margin, -margin) onto the whole picture, which puts
    // the shape at (margin, margin).
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return picture;
}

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
        // The target's events are only watched, never consumed.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        // Drawn again only on the first paint, at another pixel ratio or after the target was
        // resized; a move just repaints the kept picture.
        if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio ||
            m_pictureFor != m_target->size())
            render(ratio);
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

  private:
    void follow()
    {
        // A call arriving while the underlay is being placed returns at once instead of placing it
        // again.
        if (m_following) return;
        m_following = true;
        setGeometry(m_target->geometry().adjusted(-m_margin, -m_margin, m_margin, m_margin));
        // isHidden is the target's own flag, so the underlay hides and shows with the target; a
        // hidden parent hides both.
        setVisible(!m_target->isHidden());
        stackUnder(m_target);
        m_following = false;
    }

    // The effect's own drawing, done once; the button's shape is then cut away, the button
    // covering that place.
    void render(qreal ratio)
    {
        const QSize size = m_target->size();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), size), m_corner, m_corner);
        m_picture = throughEffect(shape, size, m_margin, m_blur, m_offset, m_color, ratio);
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // DestinationOut erases in proportion to the shape's alpha, leaving a hole the button
        // covers and keeping some shadow at its antialiased edge.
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

QImage dropShadowAlone(const QPainterPath &shape, QSize size, int margin, qreal blurRadius,
                       QPointF offset, qreal ratio)
{
    // The effect draws the shape over its shadow: where the shape covers a pixel by `a`, the
    // picture holds a + s (1 - a) of the shadow's `s`, which is taken back from it. Under the
    // shape's inside the shadow is never seen, and none is kept.
    QImage picture = throughEffect(shape, size, margin, blurRadius, offset, Qt::black, ratio);
    const QImage covered = shapePicture(shape, size, margin, ratio);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const auto *cover = reinterpret_cast<const QRgb *>(covered.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int a = qAlpha(cover[x]);
            const int both = qAlpha(line[x]);
            // A fully covered pixel keeps nothing and never divides by zero. At an edge with a =
            // 128 and both = 192, 64 × 255 / 127 rounds to 129; where a = 0, the value stays as it
            // was.
            const int alone = a >= 255 ? 0 : qBound(0, qRound((both - a) * 255.0 / (255 - a)), 255);
            // With black colour channels, any alpha is a valid premultiplied pixel.
            line[x] = qRgba(0, 0, 0, alone);
        }
    }
    return picture;
}

void castPaintedShadow(QWidget *target, qreal cornerRadius, qreal blurRadius, QPointF offset,
                       QColor color)
{
    // The underlay belongs to the target's parent as its child.
    new ShadowUnderlay(target, cornerRadius, blurRadius, offset, color);
}

} // namespace vp
