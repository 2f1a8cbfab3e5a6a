// Turns a panel (attributes.h) into drawing commands for one cell. The same
// panel gives the same commands in every cell, so the right candidate and
// the picture missing from the matrix are drawn alike.
#pragma once

#include "attributes.h"
#include "cell_drawing.h"

namespace iq::mkq {

// Throws when the panel cannot be drawn (a figure outside the cell, figures
// that would overlap, a fill that could not be seeded).
void RenderPanel(const Panel& panel, CellDrawing& cell);

// Where the centre of a placed figure of that half-width stands in its cell
// at a place of the ring (0..7, clockwise from the top-left corner).
Pixel PlaceCentre(int place, int half_width_px);

// Blank pixels a framed figure keeps from its frame, across and down (rows
// are taller than pixels are wide).
struct Clearance {
  int across = 0;
  int down = 0;
};
inline constexpr Clearance kInsideFrameClearance{4, 4};
// Blank pixels across, or rows down, between two figures of one group (a
// count of figures side by side or in rows): across as many as between
// placed figures at two places (kLeastPlaceGap_px), so that every figure of
// a count stands on its own and can be counted (with 3, two hatched circles
// or the corners of two diamonds run together); down 3 rows, as far as 4
// pixels across (a row is 1.37 times as tall as a pixel is wide), which two
// rows of small figures above an arrow leave (item 48) and which no
// reviewer found crowded.
inline constexpr Clearance kGroupGap{5, 3};

}  // namespace iq::mkq
