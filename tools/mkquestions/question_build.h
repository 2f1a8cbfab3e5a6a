// Whole questions: the item descriptions turned into the commands of their
// question files, and the files' bytes through the question assembler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_drawing.h"
#include "commands.h"
#include "item_description.h"
#include "matrix_item.h"
#include "panel_render.h"

namespace iq::mkq {

// A pattern item's candidates in the order of the answer cells.
struct PatternItem {
  int number = 0;
  std::string title;
  int background = 1;
  int answer = 1;
  Pixel window;  // the right piece's corner from the hole's corner
  std::vector<PieceDescription> candidates;
};

PatternItem BuildPatternItem(const PatternDescription& desc);

struct Question {
  int number = 0;
  int answer = 1;
  int candidates = 6;
  std::vector<Command> commands;

  std::string Source() const;
  // The file bytes; throws when the assembler refuses the source.
  std::vector<uint8_t> Bytes() const;
};

// A matrix question: the layout, then each picture in its cell (nothing in
// the empty position), then each candidate in its answer cell.
Question MatrixQuestion(const MatrixItem& item);
Question PatternQuestion(const PatternItem& item);
Question BuildQuestion(const ItemDescription& desc);

// The room the pictures of two parts keep for each side in the item: its
// nine pictures and its candidates.
PairRoom MatrixPairRoom(const MatrixItem& item);

// A panel as drawn in DrawCell `cell`, its two parts (if it has two) kept
// in `room`: its patterned figures aligned to the screen's pattern grid
// there. Throws when the panel cannot be drawn.
CellDrawing PanelInCell(const Panel& panel, int cell, const PairRoom& room);

// The commands of one cell: select it, then draw.
void AppendCell(int cell, const CellDrawing& drawing, std::vector<Command>& commands);

}  // namespace iq::mkq
