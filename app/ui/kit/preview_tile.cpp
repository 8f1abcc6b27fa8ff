/*
 * Paints the slide preview. A rounded clip is filled with the background colour, then the photo is
 * drawn scaled to cover it under a dark veil when one is decoded, then the bold label is centred
 * vertically on its elided lines. The photo comes from the shared picture reader at a size bounded
 * by the tile's width; while the reader is still decoding, its ready signal loads it later. Each
 * setter stores its value and schedules a repaint.
 */
#include "ui/kit/preview_tile.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/picture_reader.h"

#include <QPainter>
#include <QPainterPath>

namespace vp {

namespace {

constexpr int kMaxLines = 2;
constexpr qreal kVeilOpacity = 0.4;
constexpr int kAssumedWidth = 640;

} // namespace

PreviewTile::PreviewTile(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewTile"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A large photo is decoded off the UI thread: the colour stands until it is there.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        // Only the path still shown, and only while no photo is held: a late ready for an earlier
        // path, or a repeated one, changes nothing.
        if (m_photoPath == path && m_photo.isNull()) {
            loadPhoto();
            update();
        }
    });
}

void PreviewTile::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void PreviewTile::setPhoto(const std::optional<QString> &path)
{
    // The same path, or no path both times, leaves the decoded photo as it is.
    if (path == m_photoPath) return;
    m_photoPath = path;
    loadPhoto();
    update();
}

void PreviewTile::loadPhoto()
{
    // A tile not laid out yet is taken as wide as the widest dialog, so that showing it decodes
    // nothing again.
    m_photoBounds = QSize(qMax(width(), kAssumedWidth), kHeight);
    // A photo the reader cannot give yet yields a null image, which paints as the plain colour
    // until ready arrives.
    m_photo = m_photoPath ? PictureReader::shared()
                                .picture(*m_photoPath, m_photoBounds, PictureShape::cover)
                                .value_or(QImage())
                          : QImage();
}

void PreviewTile::resizeEvent(QResizeEvent *)
{
    // Decoded again only when the tile grows past the width the photo was read for; shrinking
    // keeps the larger photo. With the 640 minimum, a tile that grows from 0 to 500 wide decodes
    // nothing more.
    if (m_photoPath && width() > m_photoBounds.width()) loadPhoto();
}

void PreviewTile::setLabel(const QString &text)
{
    m_label = text;
    update();
}

void PreviewTile::setLabelColor(const QColor &color)
{
    m_labelColor = color;
    update();
}

void PreviewTile::setLabelFont(const QString &family, int pixelSize)
{
    m_family = family;
    m_pixelSize = pixelSize;
    update();
}

void PreviewTile::setLabelAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList PreviewTile::shownLines(const QString &label, const QFont &font, int width)
{
    return elidedLines(label, font, width, kMaxLines);
}

void PreviewTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), m_background);
    if (!m_photo.isNull()) {
        const QImage scaled =
            m_photo.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Centred, so the clip crops the overflow of the cover scaling equally on both sides.
        painter.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        // An alpha of 102, from 255 × 0.4 rounded.
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * kVeilOpacity)));
    }

    QFont font = this->font();
    if (!m_family.isEmpty()) font.setFamily(m_family);
    font.setPixelSize(m_pixelSize);
    font.setWeight(QFont::Bold);
    const QRect box = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QFontMetrics metrics(font);

    const QStringList lines = shownLines(m_label, font, box.width());

    painter.setFont(font);
    painter.setPen(m_labelColor);
    const int lineHeight = metrics.lineSpacing();
    const int total = lineHeight * int(lines.size());
    // The block is centred in the box. With two 20-pixel lines in the 74-pixel box (90 less two
    // margins of 8), y starts 17 below the box top.
    int y = box.top() + (box.height() - total) / 2;
    // The vertical part is dropped: each line is centred vertically in its own row.
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        painter.drawText(QRect(box.left(), y, box.width(), lineHeight),
                         horizontal | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

} // namespace vp
