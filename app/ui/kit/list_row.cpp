/*
 * Lays out a list row as an icon and a column of elided texts, and sizes it from the texts'
 * natural widths. Painting goes through paintTapRow, which any tappable row can share. The child
 * labels ignore the mouse, so presses and hover reach the row itself.
 */
#include "ui/kit/list_row.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/text_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace vp {

ListRow::ListRow(const QString &icon, const QString &title, const QString &subtitle,
                 QWidget *parent)
    : QAbstractButton(parent), m_title(title), m_subtitle(subtitle)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes the row repaint when the pointer enters or leaves, so the hover veil follows the
    // pointer.
    setAttribute(Qt::WA_Hover);
    const ColorScheme &scheme = appColorScheme();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    auto *iconLabel = makeIconLabel(icon, 24, scheme.onSurfaceVariant, this);
    iconLabel->setObjectName(QStringLiteral("listRowIcon"));
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(iconLabel);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_titleLabel = new ElidedLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("listRowTitle"));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_titleLabel);
    // An empty subtitle makes no label, and sizeHint then gives the one-line height.
    if (!subtitle.isEmpty()) {
        m_subtitleLabel = new ElidedLabel(subtitle, this);
        m_subtitleLabel->setObjectName(QStringLiteral("listRowSubtitle"));
        m_subtitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextColor(m_subtitleLabel, scheme.onSurfaceVariant);
        texts->addWidget(m_subtitleLabel);
    }
    layout->addLayout(texts, 1);
}

QString ListRow::title() const
{
    return m_title;
}

QString ListRow::subtitle() const
{
    return m_subtitle;
}

// As wide as its texts ask for, so that a dialog sized from its rows shows them whole; a row
// given less cuts them with "…".
QSize ListRow::sizeHint() const
{
    int text = m_titleLabel->fontMetrics().horizontalAdvance(m_titleLabel->text());
    if (m_subtitleLabel)
        text =
            qMax(text, m_subtitleLabel->fontMetrics().horizontalAdvance(m_subtitleLabel->text()));
    const QMargins margins = layout()->contentsMargins();
    // 24 is the icon's width and 2 is slack. With margins of 16 and 16, spacing 16 and a 150-pixel
    // title: 16+24+16+150+2+16 = 224, which is raised to the minimum of 240.
    const int width = margins.left() + 24 + layout()->spacing() + text + 2 + margins.right();
    // 48 pixels for a title alone, 64 with a subtitle, and never less than the layout's minimum.
    return QSize(qMax(240, width), m_subtitleLabel ? 64 : 48).expandedTo(layout()->minimumSize());
}

void ListRow::paintEvent(QPaintEvent *)
{
    paintTapRow(this);
}

void paintTapRow(QAbstractButton *row)
{
    // A disabled row paints nothing: no veil and no ring.
    if (!row->isEnabled()) return;
    QPainter painter(row);
    if (row->underMouse() || row->isDown()) {
        QColor veil = appColorScheme().onSurface;
        // Pressed wins over hover: a pressed row under the pointer gets 0.12, not 0.08.
        veil.setAlphaF(row->isDown() ? 0.12f : 0.08f);
        painter.fillRect(row->rect(), veil);
    }
    // A row has no border of its own to keep in view: its ring runs along its edge, clear of
    // what the row holds.
    if (row->hasFocus()) {
        paintFocusRing(painter,
                       QRectF(row->rect()).adjusted(-kRingGap, -kRingGap, kRingGap, kRingGap), 0);
    }
}

} // namespace vp
