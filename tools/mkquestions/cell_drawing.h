// Drawing into one DrawCell in pixel terms: x 0..115 to the right and row
// 0..73 downwards, as on the screen. The commands come out in the file's
// coordinates (y = 73 - row). Every coordinate must lie inside the cell;
// anything else is a mistake of the item and throws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "commands.h"
#include "formats/draw_cells.h"
#include "formats/pixel_shape.h"

namespace iq::mkq {

// The size of a drawing cell, in the drawing's own words.
inline constexpr int kCellWidth = kCellWidth_px;
inline constexpr int kCellHeight = kCellHeight_px;

struct Pixel {
  int x = 0;
  int row = 0;

  bool operator==(const Pixel&) const = default;
};

// A rectangle of the cell, corners included.
struct Box {
  int x0 = 0, row0 = 0, x1 = -1, row1 = -1;

  bool Empty() const { return x1 < x0 || row1 < row0; }
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return row1 - row0 + 1; }
  Box Union(const Box& other) const;
};

// The commands first .. end - 1 of a drawing.
struct CommandRange {
  size_t first = 0;
  size_t end = 0;
};

// The commands of a drawing that draw one figure: what it is (figures with
// equal keys must look alike), where its origin lies, and which commands
// draw it (indices first .. end - 1).
struct FigureMark {
  std::string key;
  Pixel origin;
  size_t first = 0;
  size_t end = 0;
};

class CellDrawing {
 public:
  void Line(Pixel from, Pixel to, int thickness = 1);
  void Rectangle(Pixel corner1, Pixel corner2);
  // The whole circle must fit in the cell unless `may_cross_edge` (pieces of
  // a background, where the viewport clips it as it clips the background).
  void Circle(Pixel centre, int radius, bool may_cross_edge = false);
  void Fill(Pixel seed, int pattern);
  void Arc(Pixel from, Pixel to, int sagitta);

  // The commands drawn between BeginFigure and EndFigure make one figure.
  void BeginFigure(std::string key, Pixel origin);
  void EndFigure();
  const std::vector<FigureMark>& Figures() const { return figures_; }
  // Outlines drawn one inside another, the outermost first (nested figures,
  // a figure inside another): each must keep clear of the one around it.
  void AddNesting(std::vector<CommandRange> layers);
  const std::vector<std::vector<CommandRange>>& Nestings() const { return nestings_; }

  // Moves the whole drawing, or only the commands of one figure, by dx
  // pixels to the right and drow rows down; throws when a point leaves the
  // cell.
  void Translate(int dx, int drow);
  void TranslateFigure(size_t figure, int dx, int drow);
  // Adds another drawing's commands and figures after these.
  void Append(const CellDrawing& other);

  // Where the drawing's pixels can lie (lines and outlines with their
  // thickness; an arc by its end points only).
  Box Extent() const;

  const std::vector<Command>& Commands() const { return commands_; }
  bool Empty() const { return commands_.empty(); }

 private:
  static void Check(Pixel p);
  static int FileY(Pixel p) { return kCellHeight - 1 - p.row; }
  void TranslateCommands(size_t first, size_t end, int dx, int drow);

  std::vector<Command> commands_;
  std::vector<FigureMark> figures_;
  std::vector<std::vector<CommandRange>> nestings_;
  bool in_figure_ = false;
};

}  // namespace iq::mkq
