#include "ui/kit/rounded_picture.h"

#include "ui/kit/scaled_picture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace vp {

QPixmap roundedPicture(const QString &path, const QSize &bounds, int radius)
{
    const QImage image = scaledPicture(path, bounds, PictureFit::inside);
    if (image.isNull()) return {};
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
