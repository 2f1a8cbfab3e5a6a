// Drawing into one DrawCell in pixel terms: x 0..115 to the right and row
// 0..73 downwards, as on the screen. The commands come out in the file's
// coordinates (y = 73 - row). Every coordinate must lie inside the cell;
// anything else is a mistake of the item and throws.
#pragma once

#include <vector>

#include "commands.h"

namespace iq::mkq {

inline constexpr int kCellWidth = 116;
inline constexpr int kCellHeight = 74;

// Circle's y radius for an x radius, as the kernel corrects for the pixel
// aspect (35:48, rounded).
int CircleYRadius(int radius);

struct Pixel {
  int x = 0;
  int row = 0;

  bool operator==(const Pixel&) const = default;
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

  const std::vector<Command>& Commands() const { return commands_; }
  bool Empty() const { return commands_.empty(); }

 private:
  static void Check(Pixel p);
  static int FileY(Pixel p) { return kCellHeight - 1 - p.row; }

  std::vector<Command> commands_;
};

}  // namespace iq::mkq
