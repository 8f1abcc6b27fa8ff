#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace vp {

// A small circular progress indicator: an arc turning while something is being checked.
class Spinner : public QWidget
{
    Q_OBJECT

  public:
    Spinner(int diameter, qreal strokeWidth, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    qreal strokeWidth() const { return m_stroke; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    int m_diameter;
    qreal m_stroke;
    QColor m_color;
    int m_angle = 0;
    QTimer *m_timer = nullptr;
};

} // namespace vp
