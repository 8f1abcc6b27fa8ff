/*
 * Implements a tappable row that shows a colour. paintEvent() draws a hover or press tint, then a
 * round swatch on the left and a chevron on the right. It places the hex text just left of the
 * chevron and fits the elided caption into whatever room is left. A click runs choose(), which
 * awaits pickColor() on the current colour, shows the result with setColor() and then passes it to
 * the owner's callback. The accessible description follows the colour as hex text.
 */
#include "ui/kit/color_picker_field.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/color_picker_dialog.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/still_shown.h"
#include "utils/color_hex.h"

#include <QPainter>
#include <QPointer>

namespace vp {

namespace {

// These pixel sizes are shared by sizeHint() and paintEvent(), so the hint leaves room for exactly
// what gets painted.
constexpr int kSwatch = 32;
constexpr int kPadding = 12;
constexpr int kGap = 12;
constexpr int kChevron = 24;

} // namespace

ColorPickerField::ColorPickerField(const QString &label, const QColor &color,
                                   std::function<void(const QColor &)> onChanged, QWidget *parent)
    : QAbstractButton(parent), m_color(color), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("colorPickerField"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
    setAccessibleDescription(colorToHex(color));
    connect(this, &QAbstractButton::clicked, this, &ColorPickerField::choose);
}

void ColorPickerField::setColor(const QColor &color)
{
    m_color = color;
    setAccessibleDescription(colorToHex(color));
    update();
}

QSize ColorPickerField::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The hex text is measured on "#000000" so the hint does not follow the colour shown. Example:
    // a caption 80 px wide and a hex 60 px wide give 24+32+12+80+12+60+12+24 = 256 px, and the
    // height is 32+24 = 56 px.
    const int width = 2 * kPadding + kSwatch + kGap + metrics.horizontalAdvance(text()) + kGap +
                      metrics.horizontalAdvance(QStringLiteral("#000000")) + kGap + kChevron;
    return {width, kSwatch + 2 * kPadding};
}

void ColorPickerField::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = appColorScheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rect is inset by half a pixel so the antialiased rounded tint stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || isDown()) {
        QColor hover = scheme.onSurface;
        // A pressed row is tinted at 12% of the text colour, twice the 6% used on hover.
        hover.setAlphaF(isDown() ? 0.12f : 0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(box, 8, 8);
    }

    const qreal middle = height() / 2.0;
    const QRectF swatch(kPadding, middle - kSwatch / 2.0, kSwatch, kSwatch);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(m_color);
    painter.drawEllipse(swatch);

    const QRectF chevron(width() - kPadding - kChevron, middle - kChevron / 2.0, kChevron,
                         kChevron);
    drawIconGlyph(painter, chevron, materialGlyph(QStringLiteral("chevron_right")),
                  scheme.onSurfaceVariant);

    const QString hex = colorToHex(m_color);
    const QFontMetrics metrics(font());
    const int hexWidth = metrics.horizontalAdvance(hex);
    // The row is laid out from the right: the hex text ends kGap before the chevron, and the
    // caption gets what is left between the swatch and the hex.
    const qreal hexLeft = chevron.left() - kGap - hexWidth;
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(QRectF(hexLeft, 0, hexWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, hex);

    const qreal labelLeft = swatch.right() + kGap;
    // The width is clamped at 0 so a narrow row gets an empty rect rather than a negative one;
    // elidedText() then cuts the caption to fit with "…".
    const qreal labelWidth = std::max<qreal>(0, hexLeft - kGap - labelLeft);
    painter.setPen(scheme.onSurface);
    painter.drawText(QRectF(labelLeft, 0, labelWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text(), Qt::ElideRight, static_cast<int>(labelWidth)));
    if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 8);
}

void ColorPickerField::choose()
{
    // Fire and forget: the row may be rebuilt by its owner while the dialog is open.
    [](QPointer<ColorPickerField> self) -> QCoro::Task<> {
        // `self` is a QPointer, so it turns null if the row is deleted while the dialog is open.
        // That is why nothing touches it after the await before stillShown() has been checked.
        const std::optional<QColor> chosen = co_await pickColor(self, self->m_color);
        if (!stillShown(self) || !chosen) co_return;
        // The row shows what was chosen even when its owner keeps the colour without redrawing.
        self->setColor(*chosen);
        // The callback runs only after the row has been updated, and only when one was given.
        if (stillShown(self) && self->m_onChanged) self->m_onChanged(*chosen);
    }(this);
}

} // namespace vp
