/*
 * Draws a row of 32-pixel thumbnails for a programme's preview items, followed by a rounded "+n"
 * tile when the programme has more. The constructor queues each picture on the shared
 * PictureReader and keeps one Thumbnail per drawing, each with an empty cached image. paintEvent
 * composes those caches when they are needed. The reader's ready signal clears the caches whose
 * path matches, so the next paint recomposes them from the decoded picture. Clock-time drawings
 * are never cached: each paint draws them directly with the clock's current time.
 */
#include "ui/programmes/preview_strip.h"

#include "platform/clock.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/rounded_surface.h"
#include "ui/programmes/programme_card.h"

#include <QPainter>
#include <QtMath>

namespace vp {

namespace {

constexpr int kThumbnail = 32;
constexpr int kThumbnailGap = 4;
constexpr int kStripTop = 4;
constexpr qreal kTileRadius = 6;

} // namespace

PreviewStrip::PreviewStrip(const ProgrammeSummary &programme, const Clock &clock, QWidget *parent)
    : QWidget(parent), m_more(ProgrammeCard::moreLabel(programme)), m_clock(clock)
{
    // The files are looked up and decoded on the worker: a screenful of cards would otherwise
    // open dozens of files on this thread before its first frame.
    const int side = qMax(1, qCeil(kThumbnail * devicePixelRatioF()));
    for (const ThumbnailDrawing &drawing : programme.previews) {
        // Clock-time drawings get no prefetch; paintEvent draws them through ItemThumbnail::paint
        // and not from a composed image.
        if (drawing.picturePath && drawing.style != ThumbnailDrawing::Style::clockTime) {
            PictureReader::shared().prefetch(*drawing.picturePath, QSize(side, side),
                                             PictureShape::square);
        }
        // The cache starts null, so the first paint composes it.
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
        // A repaint is requested only when one of this strip's drawings uses that path.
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
    // For example, three thumbnails and a "+5" label make four tiles.
    return int(m_thumbnails.size()) + (m_more.isEmpty() ? 0 : 1);
}

QSize PreviewStrip::sizeHint() const
{
    // Each tile is 32 wide with 4 between tiles. Four tiles give 4 × 36 − 4 = 140 wide, and the
    // height is 4 + 32 = 36.
    return QSize(tiles() * (kThumbnail + kThumbnailGap) - kThumbnailGap, kStripTop + kThumbnail);
}

QSize PreviewStrip::minimumSizeHint() const
{
    // The minimum is the same as the hint, so a layout cannot squeeze the tiles.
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
        // The cache is recomposed when it was cleared by ready or when the widget's pixel ratio no
        // longer matches the ratio it was composed at.
        if (thumbnail.composed.isNull() || thumbnail.composed.devicePixelRatio() != ratio) {
            thumbnail.composed = ItemThumbnail::composedImage(thumbnail.drawing, kThumbnail, square,
                                                              ratio, m_clock.now());
        }
        painter.drawImage(at, thumbnail.composed);
    }
    if (m_more.isEmpty()) return;
    // left has already moved past the last thumbnail, so the "+n" tile takes the next slot.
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
