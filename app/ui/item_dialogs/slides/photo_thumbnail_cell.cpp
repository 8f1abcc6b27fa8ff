/*
 * A square clickable cell that requests its picture from the thumbnail store when it is
 * constructed and repaints when the store announces its link. It paints a grey rounded square,
 * then the picture cropped to cover it. The store is held through a QPointer, so a cell that
 * outlives it stays grey.
 */
#include "ui/item_dialogs/slides/photo_thumbnail_cell.h"

#include "ui/item_dialogs/slides/photo_thumbnails.h"

#include <QPainter>
#include <QPainterPath>

namespace vp {

PhotoThumbnailCell::PhotoThumbnailCell(PhotoThumbnails *thumbnails, QString url, int radius,
                                       QWidget *parent)
    : QAbstractButton(parent), m_thumbnails(thumbnails), m_url(std::move(url)), m_radius(radius)
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (m_thumbnails) {
        connect(m_thumbnails, &PhotoThumbnails::ready, this, [this](const QString &url) {
            if (url == m_url) update();
        });
        m_thumbnails->request(m_url);
    }
}

bool PhotoThumbnailCell::hasPicture() const
{
    return m_thumbnails && !m_thumbnails->image(m_url).isNull();
}

void PhotoThumbnailCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter.setClipPath(clip);
    painter.fillRect(box, QColor(0xE0, 0xE0, 0xE0));
    const QImage image = m_thumbnails ? m_thumbnails->image(m_url) : QImage();
    if (image.isNull()) return;
    // Cover: scale to fill the square, then take its centre.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    painter.drawImage(target, image);
}

} // namespace vp
