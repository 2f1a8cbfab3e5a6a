// The figures a panel is made of, and how each is drawn into a cell: a
// closed outline (so that a flood fill from its centre stays inside) and an
// optional fill. Sizes are half-widths in pixels; heights are scaled by the
// pixel shape (35:48) so the figures look right on a 4:3 screen.
#pragma once

#include <string>
#include <string_view>

#include "cell_drawing.h"

namespace iq::mkq {

struct Figure {
  int shape = 1;  // index into the "shape" attribute's names
  int sides = 0;  // above 2: a regular polygon with a flat bottom instead
  int half_width_px = 8;
  int shade = 0;  // index into the "shade" attribute's names
  int turn = 0;   // clockwise, in eighths of a full turn
  Pixel centre{};
};

// The fill pattern of a shading (0 for "empty", which draws no fill).
int ShadePattern(int shade);

// Half-width in pixels of size 1..5.
int HalfWidthOfSize(int size);

// Half-height in pixels of a figure of that half-width.
int HalfHeight(int half_width_px);

// What the figure is, for telling which figures must look alike: shape,
// sides, size, shading and turn, not where it stands.
std::string FigureKey(const Figure& figure);

// Draws the outline and, unless the shading is empty, the fill.
void DrawFigure(const Figure& figure, CellDrawing& cell);

// How far above its centre, in pixels, the figure's outline crosses the
// vertical through the centre: where a figure drawn around a smaller one
// leaves room for the fill seed between the two.
int TopAboveCentre(const Figure& figure);

}  // namespace iq::mkq
