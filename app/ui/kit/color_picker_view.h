#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace vp {

// A colour chooser of our own, for the colours of items: a square saturation–value area, a hue
// slider under it, and the colour's hexadecimal and RGB values as read-outs. There is no alpha
// and no typed input, since items keep opaque "#RRGGBB" colours. It starts at the colour given
// and holds it exactly until the user moves something.
class ColorPickerView : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int kWidth = 300;

    explicit ColorPickerView(const QColor &start, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // The hue, saturation and value the controls show (hue 0..359, others 0..255).
    int hue() const { return m_hue; }
    int saturation() const { return m_saturation; }
    int value() const { return m_value; }

    // What a drag in the area or on the slider does, for the widgets that draw them.
    void moveInArea(const QPointF &position, const QSizeF &size);
    void moveOnSlider(qreal x, qreal width);

  signals:
    void colorChanged(const QColor &color);

  private:
    void showColor();

    QColor m_color;
    int m_hue = 0;
    int m_saturation = 0;
    int m_value = 0;
    QWidget *m_area = nullptr;
    QWidget *m_slider = nullptr;
    QWidget *m_swatch = nullptr;
    QLabel *m_hex = nullptr;
    QLabel *m_rgb = nullptr;
};

} // namespace vp
