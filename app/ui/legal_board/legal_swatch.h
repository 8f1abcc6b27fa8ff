#pragma once

#include <QAbstractButton>
#include <QColor>

namespace vp {

// One colour to pick: a disc of `color` in a square of `side`, inside a ring of `ring` (none when
// the colour is invalid). The ring marks the chosen colour, or faintly the others.
class LegalSwatch : public QAbstractButton
{
    Q_OBJECT

  public:
    LegalSwatch(const QColor &color, int side, QWidget *parent = nullptr);

    // `ringed` is kept as the "ringed" property, which tests read.
    void setRing(const QColor &ring, bool ringed);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor m_color;
    QColor m_ring;
};

} // namespace vp
