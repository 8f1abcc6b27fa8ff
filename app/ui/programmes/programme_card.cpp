#include "ui/programmes/programme_card.h"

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

constexpr int kThumbnail = 32;
constexpr int kThumbnailGap = 4;
constexpr int kStripTop = 4;
constexpr qreal kTileRadius = 6;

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
    auto *badge = new IconBadge(programme.roundScreen ? QStringLiteral("radio_button_checked")
                                                      : QStringLiteral("slideshow"),
                                colorFor(programme.localId), 48, nullptr, this);
    badge->setObjectName(QStringLiteral("programmeBadge"));
    badge->leaveShadowToParent();
    m_badge = badge;
    layout->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *title = new QLabel(programme.displayName(), this);
    title->setObjectName(QStringLiteral("programmeTitle"));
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
    const qsizetype beyond = programme.itemCount - ProgrammeSummary::kPreviewCount;
    return beyond > 0 ? QStringLiteral("+") + frenchInteger(beyond) : QString();
}

void ProgrammeCard::paintEvent(QPaintEvent *event)
{
    paintRoundedSurface(this, m_background, kCardRadius);
    QPainter painter(this);
    m_badge->paintShadow(painter);
    painter.end();
    TappableFrame::paintEvent(event);
}

PreviewStrip::PreviewStrip(const ProgrammeSummary &programme, const Clock &clock, QWidget *parent)
    : QWidget(parent), m_more(ProgrammeCard::moreLabel(programme)), m_clock(clock)
{
    // The files are looked up and decoded on the worker: a screenful of cards would otherwise
    // open dozens of files on this thread before its first frame.
    const int side = qMax(1, qCeil(kThumbnail * devicePixelRatioF()));
    for (const ThumbnailDrawing &drawing : programme.previews) {
        if (drawing.picturePath && drawing.style != ThumbnailDrawing::Style::clockTime) {
            PictureReader::shared().prefetch(*drawing.picturePath, QSize(side, side),
                                             PictureShape::square);
        }
        m_thumbnails.append({drawing, QImage()});
    }
    // A picture decoded on the worker comes in later: its thumbnails are composed again.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        bool shown = false;
        for (Thumbnail &thumbnail : m_thumbnails) {
            if (thumbnail.drawing.picturePath != path) continue;
            thumbnail.composed = QImage();
            shown = true;
        }
        if (shown) update();
    });
}

QList<ThumbnailDrawing> PreviewStrip::drawings() const
{
    QList<ThumbnailDrawing> drawings;
    for (const Thumbnail &thumbnail : m_thumbnails)
        drawings.append(thumbnail.drawing);
    return drawings;
}

int PreviewStrip::tiles() const
{
    return int(m_thumbnails.size()) + (m_more.isEmpty() ? 0 : 1);
}

QSize PreviewStrip::sizeHint() const
{
    return QSize(tiles() * (kThumbnail + kThumbnailGap) - kThumbnailGap, kStripTop + kThumbnail);
}

QSize PreviewStrip::minimumSizeHint() const
{
    return sizeHint();
}

void PreviewStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QSize square(kThumbnail, kThumbnail);
    int left = 0;
    for (Thumbnail &thumbnail : m_thumbnails) {
        const QPoint at(left, kStripTop);
        left += kThumbnail + kThumbnailGap;
        if (thumbnail.drawing.style == ThumbnailDrawing::Style::clockTime) {
            painter.save();
            painter.translate(at);
            ItemThumbnail::paint(painter, thumbnail.drawing, kThumbnail, m_clock.now(),
                                 PictureReader::shared());
            painter.restore();
            continue;
        }
        if (thumbnail.composed.isNull() || thumbnail.composed.devicePixelRatio() != ratio) {
            thumbnail.composed = ItemThumbnail::composedImage(thumbnail.drawing, kThumbnail, square,
                                                              ratio, m_clock.now());
        }
        painter.drawImage(at, thumbnail.composed);
    }
    if (m_more.isEmpty()) return;
    const QRect tile(QPoint(left, kStripTop), square);
    const ColorScheme &scheme = appColorScheme();
    paintRoundedSurface(painter, tile, scheme.surfaceContainerHigh, kTileRadius);
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(tile, Qt::AlignCenter, m_more);
}

} // namespace vp
