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

}  // namespace iq::mkq
