/*
 * Loads the embedded icon font once and draws icon names with it, either as a label or as a
 * pixmap-backed QIcon. Both drawing functions get their font from materialIconFont, which relies
 * on the cached family name.
 */
#include "widgets/material_icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace vp {

QString materialIconFamily()
{
    // Loaded once for the whole run; the resource is compiled into the library.
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // If the resource fails to load, addApplicationFont returns −1 and no families are listed,
        // so the family falls back to this name; icons then show only if a font by that name is
        // installed.
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return family;
}

QFont materialIconFont(qreal pixelSize)
{
    QFont font(materialIconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // Keeps every glyph from the icon font instead of letting Qt fill gaps with other fonts.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QLabel *makeIconLabel(const QString &name, qreal pixelSize, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(name, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(materialIconFont(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    const int side = qCeil(pixelSize);
    label->setFixedSize(side, side);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QIcon materialIcon(const QString &name, const QColor &color, int pixelSize)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Example: at ratio 2, 24 px gives a 48 × 48 pixmap marked as ratio 2, which displays at 24
    // logical pixels.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(materialIconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    painter.end();
    return QIcon(pixmap);
}

} // namespace vp
