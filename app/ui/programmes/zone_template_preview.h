#pragma once

#include "models/players/screen_type.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace vp {

// Where the zones of a layout fall inside `frame`: one band per row, top to bottom, all bands of
// equal height; each band cut into as many equal cells as its row has zones, left to right;
// `gap` between cells and between bands and around them. In zone order.
QList<QRectF> zoneCellRects(const std::vector<int> &rows, const QRectF &frame, qreal gap);

// The miniature of a zone layout at 16:9: a light grey frame holding its blue-grey cells.
class ZoneTemplatePreview : public QWidget
{
    Q_OBJECT

  public:
    explicit ZoneTemplatePreview(std::vector<int> rows, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    std::vector<int> m_rows;
};

} // namespace vp
