#pragma once

#include "models/modules/world_clock_preview.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace vp {

struct WorldClockForm;

// Draws the world clock's preview: a rounded box of clocks side by side for the flat form, or
// the disc of the round screen with one large clock. Sample clocks only, in the form's colours.
class WorldClockPreviewView : public QWidget
{
    Q_OBJECT

  public:
    WorldClockPreviewView(const WorldClockForm &form, QWidget *parent = nullptr);

    const WorldClockPreview &description() const { return m_preview; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void paintFlat(QPainter &painter) const;
    void paintRound(QPainter &painter, const QRectF &disc) const;
    // A dial (or the digital time) `size` wide with its top-left corner at `topLeft`.
    void paintClock(QPainter &painter, const QPointF &topLeft, int size) const;

    WorldClockPreview m_preview;
    QColor m_bg;
    QColor m_ink;
    QColor m_accent;
    QString m_numerals;
    bool m_seconds = false;
};

} // namespace vp
