/*
 * Reads a picture through the shared reader fitted inside the bounds, scales it to fit them with
 * its proportions kept, and paints it into a transparent pixmap clipped to a rounded rectangle.
 */
#include "ui/kit/rounded_picture.h"

#include "ui/kit/picture_reader.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace vp {

QPixmap roundedPicture(const QString &path, const QSize &bounds, int radius)
{
    const QImage image =
        PictureReader::shared().picture(path, bounds, PictureShape::inside).value_or(QImage());
    if (image.isNull()) return {};
    // Scaled to the bounds here, whatever size the reader gave.
    const QImage scaled = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap(scaled.size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(pixmap.rect()), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, scaled);
    return pixmap;
}

} // namespace vp
