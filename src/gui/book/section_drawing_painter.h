#pragma once

#include <QMarginsF>
#include <QRectF>

#include "core/drawing/section_drawing.h"

class QPainter;

namespace wallcheck::gui {

// The paper the dimension chains, the ground lines and their labels take
// around the section, in mm: the heights on the left, B3 and β above, the
// fill surface on the right, B1…B4 and b below; the earth pressure's arms on
// the right and below where the drawing has them.
QMarginsF DrawingMarginsMm(const core::SectionDrawing& drawing);

// Where a section drawing goes on paper: the scale 1:n that fits it into an
// area of areaMm (mm), and the paper size of the section with its margins.
struct DrawingPlacement {
  double scale = 1;
  QMarginsF marginsMm;  // DrawingMarginsMm
  QSizeF paperMm;       // section plus its margins
};

DrawingPlacement PlaceSectionDrawing(const core::SectionDrawing& drawing, QSizeF areaMm);

// Paints the drawing at 1:placement.scale with the top-left corner of its
// paper (margins included) at `topLeft`, in device units of `devicePerMm`
// per mm: the wall in grey with its outline, the front ground and the fill
// surface with soil hatching, β with its arc, the elevation mark at the fill
// and the levels' marks, the groundwater's level with its mark ▽ and label,
// the earth pressure (Ea with its components and arms), the slip circles
// (solid, or dashed for the earthquake's) with their centres, radii, points
// of entry and exit, the origin of their coordinates, and the chains
// B1…B4, b, B3 and H5…H1 with their labels.
void PaintSectionDrawing(QPainter& painter, const core::SectionDrawing& drawing,
                         const DrawingPlacement& placement, QPointF topLeft, double devicePerMm);

}  // namespace wallcheck::gui
