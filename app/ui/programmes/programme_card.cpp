/*
 * Builds the card for one programme. It holds an icon badge coloured from the programme's local
 * id, the name and a subtitle line, a PreviewStrip when the programme has items, and a trailing
 * menu icon. Taps and long presses are passed on as the clicked and longPressed signals. The
 * background colour is painted in paintEvent together with the badge's shadow, which the badge
 * leaves to its parent, before TappableFrame paints its own layer. The static subtitle and
 * moreLabel helpers build the texts from a summary alone.
 */
#include "ui/programmes/programme_card.h"

#include "ui/programmes/preview_strip.h"

#include "platform/clock.h"
#include "ui/items/item_thumbnail.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/icon_badge.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/text_color.h"
#include "utils/color_for.h"
#include "utils/french_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace vp {

namespace {

constexpr int kCardRadius = 12;

} // namespace

ProgrammeCard::ProgrammeCard(const ProgrammeSummary &programme, const Clock &clock, QWidget *parent)
    : TappableFrame(parent, kCardRadius), m_programme(programme)
{
    setObjectName(QStringLiteral("programmeCard"));
    setAction([this] { emit clicked(); });
    setLongPress([this] { emit longPressed(); });
    const ColorScheme &scheme = appColorScheme();
    // Painted, with the palette for the texts: a style sheet per card would be parsed and
    // polished again for each of hundreds of programmes.
    m_background = scheme.surfaceContainerLow;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(16);
    // A round-screen programme gets its own icon. The colour depends only on localId, so a
    // programme keeps its colour when the list is read again.
    auto *badge = new IconBadge(programme.roundScreen ? QStringLiteral("radio_button_checked")
                                                      : QStringLiteral("slideshow"),
                                colorFor(programme.localId), 48, nullptr, this);
    badge->setObjectName(QStringLiteral("programmeBadge"));
    // The badge does not paint its shadow itself; paintEvent paints it through m_badge.
    badge->leaveShadowToParent();
    m_badge = badge;
    layout->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *title = new QLabel(programme.displayName(), this);
    title->setObjectName(QStringLiteral("programmeTitle"));
    // Plain text, so a name containing markup characters is shown exactly as typed.
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    auto *line = new QLabel(subtitle(programme), this);
    line->setObjectName(QStringLiteral("programmeSubtitle"));
    line->setTextFormat(Qt::PlainText);
    setTextColor(line, scheme.onSurfaceVariant);
    texts->addWidget(line);

    // An empty programme has no strip, which makes its card shorter; the tab's list counts cards
    // with and without a strip as two kinds.
    if (programme.itemCount > 0) {
        auto *strip = new PreviewStrip(programme, clock, this);
        strip->setObjectName(QStringLiteral("previewStrip"));
        texts->addWidget(strip);
    }
    layout->addLayout(texts, 1);

    auto *more = new QLabel(this);
    more->setPixmap(
        materialIcon(QStringLiteral("more_vert"), scheme.onSurfaceVariant).pixmap(24, 24));
    layout->addWidget(more, 0, Qt::AlignVCenter);
}

QString ProgrammeCard::subtitle(const ProgrammeSummary &programme)
{
    return (programme.roundScreen ? QStringLiteral("Écran rond · ") : QString()) +
           frenchInteger(programme.itemCount) + QStringLiteral(" élément(s) · modifié le ") +
           programme.updatedAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString ProgrammeCard::moreLabel(const ProgrammeSummary &programme)
{
    // Only the items beyond the previews are counted. When the programme has no more items than
    // previews, the label is empty, and PreviewStrip then draws no "+n" tile.
    const qsizetype beyond = programme.itemCount - ProgrammeSummary::kPreviewCount;
    return beyond > 0 ? QStringLiteral("+") + frenchInteger(beyond) : QString();
}

void ProgrammeCard::paintEvent(QPaintEvent *event)
{
    // The order is the background, then the badge shadow over it, then the frame's own painting.
    // The painter is ended before the base class paints on the same widget.
    paintRoundedSurface(this, m_background, kCardRadius);
    QPainter painter(this);
    m_badge->paintShadow(painter);
    painter.end();
    TappableFrame::paintEvent(event);
}

} // namespace vp
