#pragma once

#include <QColor>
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

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString m_icon;
    QColor m_color;
    qreal m_size;
    QWidget *m_child;
};

} // namespace vp
