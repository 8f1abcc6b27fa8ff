/*
 * Implements the HSV colour chooser from two DragSurface widgets: a saturation–value square and a
 * hue slider. Each surface paints through a lambda that reads the view's m_hue, m_saturation,
 * m_value and m_color. Each passes presses and left-button drags back to moveInArea() or
 * moveOnSlider(). Those methods turn the pointer position into HSV components and rebuild m_color
 * as RGB. They then call showColor(), which refreshes the read-outs, the swatch and both surfaces,
 * and emit colorChanged. The constructor derives the starting HSV without emitting anything, so
 * the start colour is kept until the first move.
 */
#include "ui/kit/color_picker_view.h"

#include "ui/kit/app_theme.h"
#include "utils/color_hex.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vp {

namespace {

constexpr int kSliderHeight = 24;
constexpr int kThumbRadius = 9;

// A surface that reports every press and drag to its view and draws itself with `draw`.
class DragSurface : public QWidget
{
  public:
    using Draw = std::function<void(QPainter &, const QRectF &)>;
    using Move = std::function<void(const QPointF &, const QSizeF &)>;

    DragSurface(Draw draw, Move move, QWidget *parent)
        : QWidget(parent), m_draw(std::move(draw)), m_move(std::move(move))
    {
        setCursor(Qt::CrossCursor);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_draw(painter, QRectF(rect()));
    }
    // A press moves the thumb at once, so a single click picks a point. Later moves count only
    // while the left button is held.
    void mousePressEvent(QMouseEvent *event) override { follow(event); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton) follow(event);
    }

  private:
    void follow(QMouseEvent *event)
    {
        event->accept();
        // The surface's size is passed along so the view can turn the position into a fraction of
        // the surface.
        m_move(event->position(), QSizeF(size()));
    }

    Draw m_draw;
    Move m_move;
};

// The thumb is a circle filled with the colour inside a thick white rim, with a faint dark ring
// 1.5 px outside it. This keeps the thumb visible on both light and dark parts of the surface.
void drawThumb(QPainter &painter, const QPointF &centre, const QColor &fill)
{
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(centre, kThumbRadius, kThumbRadius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawEllipse(centre, kThumbRadius + 1.5, kThumbRadius + 1.5);
}

// The value is rounded to the nearest integer and then clamped, so a drag past an edge pins the
// value to the end of its range.
int clampedRound(qreal value, int low, int high)
{
    return std::clamp(static_cast<int>(std::lround(value)), low, high);
}

} // namespace

ColorPickerView::ColorPickerView(const QColor &start, QWidget *parent)
    : QWidget(parent), m_color(start.toRgb())
{
    setObjectName(QStringLiteral("colorPickerView"));
    // The alpha is forced to 255 because the chooser offers no transparency.
    m_color.setAlpha(255);
    const QColor hsv = m_color.toHsv();
    // Greys have no hue of their own: the slider starts at red.
    m_hue = std::max(0, hsv.hsvHue());
    m_saturation = hsv.hsvSaturation();
    m_value = hsv.value();
    setFixedWidth(kWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_area = new DragSurface(
        [this](QPainter &painter, const QRectF &box) {
            QPainterPath clip;
            clip.addRoundedRect(box, 8, 8);
            painter.setClipPath(clip);
            // The pure hue fills the square first. A white-to-clear gradient from left to right
            // lowers saturation toward the left, and a clear-to-black gradient from top to bottom
            // lowers value toward the bottom. This matches moveInArea(), where the left edge is
            // saturation 0 and the top edge is value 255.
            painter.fillRect(box, QColor::fromHsv(m_hue, 255, 255));
            QLinearGradient white(box.topLeft(), box.topRight());
            white.setColorAt(0, Qt::white);
            white.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(box, white);
            QLinearGradient black(box.topLeft(), box.bottomLeft());
            black.setColorAt(0, QColor(0, 0, 0, 0));
            black.setColorAt(1, Qt::black);
            painter.fillRect(box, black);
            painter.setClipping(false);
            // This is the inverse of moveInArea(). For example, saturation 128 in the 300 px
            // square puts the thumb at x ≈ 300·128/255 ≈ 150.6.
            const QPointF thumb(box.left() + box.width() * m_saturation / 255.0,
                                box.top() + box.height() * (255 - m_value) / 255.0);
            drawThumb(painter, thumb, m_color);
        },
        [this](const QPointF &position, const QSizeF &size) { moveInArea(position, size); }, this);
    m_area->setObjectName(QStringLiteral("colorArea"));
    m_area->setFixedSize(kWidth, kWidth);
    layout->addWidget(m_area);

    m_slider = new DragSurface(
        [this](QPainter &painter, const QRectF &box) {
            // The track is inset by the thumb radius on each side so a thumb at hue 0 or 359 stays
            // inside the surface. moveOnSlider() subtracts the same inset.
            const QRectF track = box.adjusted(kThumbRadius, 4, -kThumbRadius, -4);
            QLinearGradient hues(track.topLeft(), track.topRight());
            for (int step = 0; step <= 6; ++step) {
                // Seven stops at hues 0, 60, …, 300 and 360 % 360 = 0, so the gradient comes back
                // to red at the right end.
                hues.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 255, 255));
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(hues);
            painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
            // The hue is scaled over 359 so that hue 359 lands on the track's right end.
            const QPointF thumb(track.left() + track.width() * m_hue / 359.0, box.center().y());
            drawThumb(painter, thumb, QColor::fromHsv(m_hue, 255, 255));
        },
        [this](const QPointF &position, const QSizeF &size) {
            moveOnSlider(position.x(), size.width());
        },
        this);
    m_slider->setObjectName(QStringLiteral("hueSlider"));
    m_slider->setFixedSize(kWidth, kSliderHeight);
    layout->addWidget(m_slider);

    auto *readouts = new QHBoxLayout;
    readouts->setSpacing(12);
    m_swatch = new QWidget(this);
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setFixedSize(32, 32);
    readouts->addWidget(m_swatch);
    m_hex = new QLabel(this);
    m_hex->setObjectName(QStringLiteral("colorHex"));
    m_hex->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readouts->addWidget(m_hex);
    m_rgb = new QLabel(this);
    m_rgb->setObjectName(QStringLiteral("colorRgb"));
    m_rgb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readouts->addWidget(m_rgb, 1);
    layout->addLayout(readouts);
    showColor();
}

void ColorPickerView::moveInArea(const QPointF &position, const QSizeF &size)
{
    // An empty size is ignored, since dividing by a zero width or height would give no usable
    // fraction.
    if (size.isEmpty()) return;
    // Example: a press at (150, 75) in the 300×300 square gives saturation lround(127.5) = 128 and
    // value lround(255 − 63.75) = 191.
    m_saturation = clampedRound(position.x() / size.width() * 255, 0, 255);
    m_value = clampedRound(255 - position.y() / size.height() * 255, 0, 255);
    // From here on, the colour comes from the rounded integer components, so after the first move
    // it can differ slightly from any exact start colour.
    m_color = QColor::fromHsv(m_hue, m_saturation, m_value).toRgb();
    showColor();
    emit colorChanged(m_color);
}

void ColorPickerView::moveOnSlider(qreal x, qreal width)
{
    // With kWidth 300 the track is 282 px. A press at x = 150 gives (141/282)·359 = 179.5, which
    // rounds to hue 180.
    const qreal track = width - 2 * kThumbRadius;
    // A surface no wider than both thumb insets leaves no track to map onto, so the press is
    // ignored.
    if (track <= 0) return;
    m_hue = clampedRound((x - kThumbRadius) / track * 359, 0, 359);
    m_color = QColor::fromHsv(m_hue, m_saturation, m_value).toRgb();
    showColor();
    emit colorChanged(m_color);
}

void ColorPickerView::showColor()
{
    m_hex->setText(colorToHex(m_color));
    m_rgb->setText(QStringLiteral("RGB %1, %2, %3")
                       .arg(m_color.red())
                       .arg(m_color.green())
                       .arg(m_color.blue()));
    m_swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px; border: 1px "
                                           "solid %2;")
                                .arg(m_color.name(), appColorScheme().outlineVariant.name()));
    // Both surfaces are redrawn: the square's background depends on the hue, and both thumbs
    // depend on the colour.
    m_area->update();
    m_slider->update();
}

} // namespace vp
