#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace vp {

// The look of a round-screen module in its dialog: what the module would draw, clipped to a disc
// and set in a dark ring. The dialogs of the round modules use 160 pixels across (a 150-pixel
// disc); the round world clock and day information 170.
class RoundPreviewFrame : public QWidget
{
    Q_OBJECT

  public:
    // Draws the module into `disc`; the painter is already clipped to it.
    using Paint = std::function<void(QPainter &painter, const QRectF &disc)>;

    static constexpr int kModuleDiameter = 160;
    static constexpr int kInfoDiameter = 170;
    static constexpr int kRingWidth = 5;
    static QColor ringColor() { return QColor(0x1C, 0x1F, 0x23); }

    explicit RoundPreviewFrame(int diameter = kModuleDiameter, QWidget *parent = nullptr);

    void setPaint(Paint paint);
    int diameter() const { return m_diameter; }

    // The ring and the clipped disc of a frame `diameter` across, with the painter's origin at
    // its top-left corner.
    static void paintFrame(QPainter &painter, int diameter, const Paint &paint);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    int m_diameter;
    Paint m_paint;
};

} // namespace vp
