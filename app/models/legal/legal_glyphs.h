#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vp {

// One shape of a pictogram, as a flat list of numbers: the fill opacity factor (0 not filled,
// 0.28 tinted, 1 solid), the stroke width in view-box units (0 not stroked), then drawing
// commands, each an opcode followed by its operands, in a 24 × 24 box whose y goes down:
//   0 x y                move to          1 x y                 line to
//   2 x1 y1 x2 y2 x y    cubic to         3 x1 y1 x y           quadratic to
//   4                    close            5 cx cy rx ry         ellipse (closed sub-path)
//   6 x y w h rx ry      rounded rectangle
// No shape both fills and strokes: a silhouette is filled, then its outline stroked after it.
using LegalGlyphShape = std::vector<double>;

// The vector pictograms of the legal board's rubrics, one per id of the pictogram catalogue.
struct LegalGlyphs
{
    // The shapes of `id` in drawing order; nullptr when the table has no such pictogram.
    static const std::vector<LegalGlyphShape> *of(const QString &id);
    // Every id of the table, in alphabetical order.
    static QStringList ids();
};

} // namespace vp
