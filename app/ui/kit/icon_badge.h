#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace vp {

// The rounded, shaded square with a white icon that stands for a player, a programme or an item
// kind. `child`, when given, is drawn in the middle instead of the icon (the player list puts
// the screen-type drawing there); the badge takes ownership of it.
class IconBadge : public QWidget
{
    Q_OBJECT

  public:
    IconBadge(const QString &icon, const QColor &color, qreal size, QWidget *child = nullptr,
              QWidget *parent = nullptr);

    // Ends of the badge's diagonal gradient: `color` mixed 18 % towards white (top left) and
    // 18 % towards black (bottom right), channel by channel.
    static QColor gradientStart(const QColor &color);
    static QColor gradientEnd(const QColor &color);

    QString icon() const { return m_icon; }
    QColor color() const { return m_color; }
    qreal badgeSize() const { return m_size; }

    QSize sizeHint() const override;

    // Hands the badge's shadow to its parent, which paints it under the badge with paintShadow:
    // the picture of a shadow is then drawn once for all badges of a size, and tinted once a
    // colour, where the badge's own drop-shadow effect renders and blurs each badge again. For
    // lists of many badges.
    void leaveShadowToParent();
    // The badge's shadow, in `painter`'s coordinates, those of the badge's parent.
    void paintShadow(QPainter &painter) const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor shadowColor() const;
    QPointF shadowOffset() const;
    qreal shadowBlur() const;
    // The rounded square, in the badge's coordinates.
    QPainterPath badgeShape() const;

    QString m_icon;
    QColor m_color;
    qreal m_size;
    QWidget *m_child;
};

} // namespace vp
