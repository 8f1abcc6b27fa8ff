#pragma once

#include "models/programme_summary.h"
#include "ui/items/item_thumbnail.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

namespace vp {

class Clock;

// The thumbnails of a programme's first items and, when it has more, a "+3" tile: one widget
// that lays them down, where a widget each would be made, laid out and painted for every card of
// a long list.
class PreviewStrip : public QWidget
{
    Q_OBJECT

  public:
    PreviewStrip(const ProgrammeSummary &programme, const Clock &clock, QWidget *parent = nullptr);

    QList<ThumbnailDrawing> drawings() const;
    // "+3", or empty.
    QString moreText() const { return m_more; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    struct Thumbnail
    {
        ThumbnailDrawing drawing;
        QImage composed;
    };
    // Thumbnails and "+n" tile.
    int tiles() const;

    QList<Thumbnail> m_thumbnails;
    QString m_more;
    const Clock &m_clock;
};

} // namespace vp
