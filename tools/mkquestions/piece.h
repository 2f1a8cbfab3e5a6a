// The candidates of the pattern items. A piece is what lies under the hole
// of a background, fitted to an answer cell one way for all items: the
// hole's top-left 116 x 74 pixels, at the picture's own scale (the hole is
// larger than a cell, so its right and bottom margins are left out).
#pragma once

#include "cell_drawing.h"
#include "item_description.h"
#include "scene.h"

namespace iq::mkq {

// The screen window that a piece of background `background` shows.
struct Window {
  int x0 = 0;
  int y0 = 0;
  int X1() const { return x0 + kCellWidth - 1; }
  int Y1() const { return y0 + kCellHeight - 1; }
};

Window HoleWindow(int background);

// The scene of the piece after its parameters and edits, still in screen
// coordinates.
Scene PieceScene(const PieceDescription& piece, const Window& window);

// The piece drawn into a cell: the scene cut to the window.
CellDrawing DrawPiece(const PieceDescription& piece, const Window& window);

}  // namespace iq::mkq
