/*
 * Lays out a row of custom-painted destination buttons and keeps one of them checked. Each
 * Destination paints itself: a pill behind its icon when checked or hovered, the filled or
 * outlined glyph, a label and a focus ring. A click calls setCurrentIndex with the index fixed
 * when the destination was added. That call rechecks every button and emits currentChanged only
 * when the index actually changes.
 */
#include "ui/kit/bottom_navigation_bar.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/snack_bar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vp {

namespace {

constexpr int kBarHeight = 80;

class Destination : public QAbstractButton
{
  public:
    Destination(const IconGlyph &outlined, const IconGlyph &filled, const QString &label,
                QWidget *parent)
        : QAbstractButton(parent), m_outlined(outlined), m_filled(filled)
    {
        setText(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Tab focus only, so a mouse click does not move the keyboard focus onto the bar.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(label);
        // Expanding in both directions lets the destinations share the bar's width rather than
        // keep their 96-pixel hint.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override { return {96, kBarHeight}; }

    const IconGlyph &shownIcon() const { return isChecked() ? m_filled : m_outlined; }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &scheme = appColorScheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 64-by-32 pill centred horizontally, 12 pixels from the top. In a 96-wide destination
        // it spans x 16 to 80.
        const QRectF pill(width() / 2.0 - 32, 12, 64, 32);
        if (isChecked() || underMouse()) {
            QPainterPath path;
            path.addRoundedRect(pill, 16, 16);
            QColor fill = scheme.secondaryContainer;
            // Hover alone shows the same tint at half opacity.
            if (!isChecked()) fill.setAlphaF(0.5f);
            painter.fillPath(path, fill);
        }
        drawIconGlyph(painter, QRectF(pill.center().x() - 12, pill.center().y() - 12, 24, 24),
                      shownIcon(),
                      isChecked() ? scheme.onSecondaryContainer : scheme.onSurfaceVariant);

        QFont labelFont = font();
        labelFont.setPixelSize(12);
        labelFont.setWeight(isChecked() ? QFont::Bold : QFont::Medium);
        painter.setFont(labelFont);
        painter.setPen(isChecked() ? scheme.onSurface : scheme.onSurfaceVariant);
        // The label sits in a 16-pixel band 4 pixels under the pill, from y 48 to 64.
        painter.drawText(QRectF(0, pill.bottom() + 4, width(), 16), Qt::AlignCenter, text());
        // Around the pill and the label, not the whole share of the bar.
        if (hasFocus()) paintFocusRing(painter, QRectF(width() / 2.0 - 48, 4, 96, 72), 16);
    }

  private:
    IconGlyph m_outlined;
    IconGlyph m_filled;
};

} // namespace

BottomNavigationBar::BottomNavigationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomNavigationBar"));
    keepClearOfSnackBars(this);
    // A plain QWidget paints the background its style sheet sets only with WA_StyledBackground.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#bottomNavigationBar { background: %1; }")
                      .arg(appColorScheme().surfaceContainer.name()));
    setFixedHeight(kBarHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
}

QAbstractButton *BottomNavigationBar::addDestination(const IconGlyph &outlined,
                                                     const IconGlyph &filled, const QString &label)
{
    auto *button = new Destination(outlined, filled, label, this);
    // The index is taken before the append, so the first destination gets 0; the click handler
    // captures it by value.
    const int index = count();
    m_buttons.append(button);
    layout()->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this, index] { setCurrentIndex(index); });
    // The first destination added becomes current and emits currentChanged(0); later ones start
    // unchecked.
    if (m_current < 0)
        setCurrentIndex(0);
    else
        button->setChecked(false);
    return button;
}

void BottomNavigationBar::setCurrentIndex(int index)
{
    // Out-of-range indices are ignored, leaving the selection as it was.
    if (index < 0 || index >= count()) return;
    // Checks are reapplied even when index is already current, because clicking the checked
    // destination toggles it off before this runs.
    for (int i = 0; i < count(); ++i)
        m_buttons.at(i)->setChecked(i == index);
    if (index == m_current) return;
    m_current = index;
    emit currentChanged(index);
}

QAbstractButton *BottomNavigationBar::destination(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

IconGlyph BottomNavigationBar::shownIcon(int index) const
{
    // Every button in m_buttons comes from addDestination and so is a Destination. An out-of-range
    // index yields a null button and an empty IconGlyph.
    const auto *button = static_cast<const Destination *>(destination(index));
    return button ? button->shownIcon() : IconGlyph();
}

} // namespace vp
