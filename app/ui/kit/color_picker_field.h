#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace vp {

// One tappable row for a colour of an item: a round swatch, the caption, the colour as
// "#RRGGBB" in grey and a chevron. A tap opens pickColor() on the colour shown; a chosen colour
// is shown at once and goes to `onChanged`, where the owner keeps it. setColor() shows a colour
// the owner set otherwise.
class ColorPickerField : public QAbstractButton
{
    Q_OBJECT

  public:
    ColorPickerField(const QString &label, const QColor &color,
                     std::function<void(const QColor &)> onChanged, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void choose();

    QColor m_color;
    std::function<void(const QColor &)> m_onChanged;
};

} // namespace vp
