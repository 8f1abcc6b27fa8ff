#pragma once

#include "models/playlist_item.h"
#include "models/thumbnail_drawing.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

namespace vp {

class Clock;
class PictureReader;

// The square thumbnail of a programme item: its picture, a small drawing of a text, clock,
// countdown, QR code or meeting-room item, or an icon on colours chosen by kind or module family.
class ItemThumbnail : public QWidget
{
    Q_OBJECT

  public:
    // `round`: the programme is made for the round screen (an image is then cut to a circle).
    // The clock gives the time a clock item shows when drawn.
    ItemThumbnail(const PlaylistItem &item, qreal size, bool round, const Clock &clock,
                  QWidget *parent = nullptr);

    // The thumbnail of an item whose drawing was taken before.
    ItemThumbnail(const ThumbnailDrawing &drawing, qreal size, const Clock &clock,
                  QWidget *parent = nullptr);

    void setItem(const PlaylistItem &item, bool round);
    void setDrawing(const ThumbnailDrawing &drawing);
    const ThumbnailDrawing &drawing() const { return m_drawing; }
    QSize sizeHint() const override;

    // Draws `drawing` in the square (0, 0, size, size) of `painter`'s device.
    static void paint(QPainter &painter, const ThumbnailDrawing &drawing, qreal size,
                      const QDateTime &now, PictureReader &cache);
    // What a thumbnail of `drawing` keeps and lays down at each paint: `widgetSize` at `ratio`
    // device pixels a pixel, with the drawing's picture when the shared picture reader has it.
    // A drawing without its picture is composed once for all that look the same. Not for a
    // clock, whose time changes.
    static QImage composedImage(const ThumbnailDrawing &drawing, qreal size, QSize widgetSize,
                                qreal ratio, const QDateTime &now);
    // The thumbnail as an image of size × size pixels, for lists that draw it themselves.
    static QImage render(const PlaylistItem &item, int size, bool round, const QDateTime &now,
                         PictureReader &cache);

    // WCAG relative luminance of the colour (alpha ignored).
    static double relativeLuminance(const QColor &color);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    // Draws `drawing` with `picture`, the drawing's picture when it can be shown.
    static void paintWith(QPainter &painter, const ThumbnailDrawing &drawing, qreal size,
                          const QDateTime &now, const QImage &picture);

    ThumbnailDrawing m_drawing;
    QImage m_composed;
    qreal m_size;
    const Clock &m_clock;
};

} // namespace vp
