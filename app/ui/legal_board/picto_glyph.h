#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>

class QPainter;

namespace vp {

// One shape of a pictogram, built: how it is filled and stroked, and its path in the 24 × 24 box.
struct PictoShape
{
    double fill = 0;   // opacity factor of the fill; 0 not filled
    double stroke = 0; // line width in box units; 0 not stroked
    QPainterPath path;
};

// The path of one shape's number list (see LegalGlyphShape): the commands from position 2 on.
// An opcode outside 0..6, or a command whose operands are not all there, ends the path, so a
// malformed list can never be read past its end.
QPainterPath glyphPath(std::span<const double> shape);

// One pictogram of the rubrics in one colour, in a square. The shapes of each id are built once
// for the program's run and shared by every pictogram and tile that shows it.
class PictoGlyph : public QWidget
{
    Q_OBJECT

  public:
    PictoGlyph(const QString &picto, int size, const QColor &color, QWidget *parent = nullptr);

    // Whether the table has a pictogram `picto`.
    static bool has(const std::optional<QString> &picto);
    // The built shapes of `picto`, empty for an id the table lacks. Every request for an id gives
    // the same list object.
    static const QList<PictoShape> &shapes(const QString &picto);
    // Draws `shapes` scaled from the 24 × 24 box onto `box`.
    static void paint(QPainter &painter, const QRectF &box, const QList<PictoShape> &shapes,
                      const QColor &color);

    void setColor(const QColor &color);
    const QColor &color() const { return m_color; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const QList<PictoShape> *m_shapes;
    QColor m_color;
};

} // namespace vp
