#pragma once

#include "models/players/screen_type.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace vp {

// A small drawing of a screen's shape, centred in a square of `size` pixels: translucent panels
// (or a disc) outlined in `color`, the theme's primary colour when none is given.
class ScreenTypeSchematic : public QWidget
{
    Q_OBJECT

  public:
    ScreenTypeSchematic(ScreenType type, qreal size, std::optional<QColor> color = std::nullopt,
                        QWidget *parent = nullptr);

    ScreenType type() const { return m_type; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The panels' rectangles (or the disc's bounding box) inside the square, in the order drawn.
    static QList<QRectF> shapes(ScreenType type, qreal size);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    ScreenType m_type;
    qreal m_size;
    QColor m_color;
};

} // namespace vp
