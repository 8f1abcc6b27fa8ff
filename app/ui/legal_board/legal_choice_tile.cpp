/*
 * A card button for one of several exclusive options, with a radio mark beside a title and an
 * explanation. The constructor lays out the mark and both labels and lets clicks pass through the
 * labels to the button itself. setSelected swaps the mark's glyph and colour and asks for a
 * repaint. paintEvent then draws the card's border and tint from the same selected flag, plus the
 * focus ring when the card has focus.
 */
#include "ui/legal_board/legal_choice_tile.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vp {

LegalChoiceTile::LegalChoiceTile(const QString &title, const QString &explanation, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    // The mark is created with no text; the trailing setSelected(false) gives it its first glyph
    // and colour.
    m_mark = makeIconLabel(QString(), 22, appColorScheme().onSurfaceVariant, this);
    m_mark->setObjectName(QStringLiteral("choiceTileMark"));
    layout->addWidget(m_mark, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("choiceTileTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    QFont font = titleLabel->font();
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    texts->addWidget(titleLabel);
    QLabel *explanationLabel = makeSecondaryLabel(explanation, this, 12);
    explanationLabel->setObjectName(QStringLiteral("choiceTileExplanation"));
    texts->addWidget(explanationLabel);
    layout->addLayout(texts, 1);

    // The labels take no click of their own: a tap anywhere reaches the card.
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Run last, once m_mark exists, so an unselected card starts with the unchecked glyph and the
    // neutral colour.
    setSelected(false);
}

void LegalChoiceTile::setSelected(bool selected)
{
    m_selected = selected;
    const ColorScheme &scheme = appColorScheme();
    // The mark's text names the icon it shows, so switching the string switches the radio glyph.
    m_mark->setText(selected ? QStringLiteral("radio_button_checked")
                             : QStringLiteral("radio_button_unchecked"));
    QPalette palette = m_mark->palette();
    palette.setColor(QPalette::WindowText, selected ? scheme.primary : scheme.onSurfaceVariant);
    m_mark->setPalette(palette);
    // The border and tint are painted from m_selected, so the card must repaint even though only
    // the mark's label changed.
    update();
}

void LegalChoiceTile::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = appColorScheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is 2 px when selected and 1 px otherwise. The box is inset by half that width so
    // the whole stroke stays inside the widget: a 2 px pen is inset 1 px on every side.
    const qreal width = m_selected ? 2 : 1;
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QColor tint = scheme.primary;
    // A faint tint of the accent colour (8% opacity) fills only a selected card; an unselected one
    // stays transparent.
    tint.setAlphaF(0.08);
    painter.setBrush(m_selected ? tint : QColor(Qt::transparent));
    painter.setPen(QPen(m_selected ? scheme.primary : scheme.outlineVariant, width));
    painter.drawRoundedRect(box, 12, 12);
    // The ring inside the border, chosen or not.
    if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 12);
}

} // namespace vp
