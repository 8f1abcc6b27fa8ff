#include "ui/kit/material_icons.h"

#include "ui/kit/text_color.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QResource>
#include <QtMath>

namespace vp {

namespace {

// Registers one of the embedded fonts and gives its family, or `fallback` when it cannot be read.
// The resource is stored uncompressed, so the font is read where the library is mapped: no copy
// of it is made, now or when a glyph is drawn.
QString addEmbeddedFont(const QString &path, const QString &fallback)
{
    // The machine's fonts are listed first: a font registered after them takes the place of an
    // installed copy of the same family (the icons' own package also installs them as WOFF and
    // WOFF2 files, which would be unpacked at every start), so the embedded one is always drawn.
    QFontDatabase::families();
    const QResource resource(path);
    const QByteArray data =
        resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                      resource.size())
            : resource.uncompressedData();
    const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(data));
    return families.isEmpty() ? fallback : families.first();
}

} // namespace

QString materialIconFamily()
{
    // Loaded once for the whole run; the resource is compiled into the library.
    static const QString family = addEmbeddedFont(
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), QStringLiteral("Material Icons"));
    return family;
}

QString materialDesignIconFamily()
{
    static const QString family =
        addEmbeddedFont(QStringLiteral(":/fonts/materialdesignicons-webfont.ttf"),
                        QStringLiteral("Material Design Icons"));
    return family;
}

QFont materialIconFont(qreal pixelSize)
{
    QFont font(materialIconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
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
    setTextColor(label, color);
    return label;
}

QIcon materialIcon(const QString &name, const QColor &color, int pixelSize)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Drawn once per look: a long list asks for the same few icons on every row.
    const QString key = QStringLiteral("vp-icon:%1:%2:%3:%4")
                            .arg(name, QString::number(color.rgba(), 16))
                            .arg(pixelSize)
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return QIcon(pixmap);
    pixmap = QPixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(materialIconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return QIcon(pixmap);
}

IconGlyph materialGlyph(const QString &name, bool solid)
{
    return {materialIconFamily(), name, solid};
}

IconGlyph materialDesignGlyph(char32_t codePoint, bool solid)
{
    return {materialDesignIconFamily(), QString::fromUcs4(&codePoint, 1), solid};
}

void drawIconGlyph(QPainter &painter, const QRectF &box, const IconGlyph &glyph,
                   const QColor &color)
{
    QFont font(glyph.family);
    font.setPixelSize(qMax(1, qRound(box.height())));
    font.setStyleStrategy(QFont::NoFontMerging);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!glyph.solid) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, glyph.text);
        painter.restore();
        return;
    }
    // Placed as drawText would place it, then every contour filled on its own, so the holes of
    // the outline (a screen, a box) are filled too.
    const QFontMetricsF metrics(font);
    const QPointF baseline(box.center().x() - metrics.horizontalAdvance(glyph.text) / 2,
                           box.center().y() - metrics.height() / 2 + metrics.ascent());
    QPainterPath outline;
    outline.addText(baseline, font, glyph.text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QPolygonF &contour : outline.toSubpathPolygons())
        painter.drawPolygon(contour, Qt::WindingFill);
    painter.restore();
}

} // namespace vp
