#pragma once

#include "models/modules/day_info_preview.h"

#include <QWidget>

class QPainter;

namespace vp {

// Draws the day information's preview: a card with a diagonal gradient for the flat form, or the
// round screen's disc with a gradient from its middle, holding the sample lines.
class DayInfoPreviewView : public QWidget
{
    Q_OBJECT

  public:
    DayInfoPreviewView(DayInfoPreview preview, QWidget *parent = nullptr);

    const DayInfoPreview &description() const { return m_preview; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void paintLines(QPainter &painter, const QRectF &area, Qt::Alignment alignment) const;

    DayInfoPreview m_preview;
};

} // namespace vp
