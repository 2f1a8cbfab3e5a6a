#include "cell_drawing.h"

#include <stdexcept>
#include <string>

namespace iq::mkq {

int CircleYRadius(int radius) { return (radius * 35 + 24) / 48; }

void CellDrawing::Check(Pixel p) {
  if (p.x < 0 || p.x >= kCellWidth || p.row < 0 || p.row >= kCellHeight) {
    throw std::out_of_range("point (" + std::to_string(p.x) + ", " + std::to_string(p.row) +
                            ") outside the cell");
  }
}

void CellDrawing::Line(Pixel from, Pixel to, int thickness) {
  Check(from);
  Check(to);
  if (thickness != 1 && thickness != 3) throw std::invalid_argument("line thickness");
  commands_.push_back({Op::kLine, {from.x, FileY(from), to.x, FileY(to), thickness}});
}

void CellDrawing::Rectangle(Pixel corner1, Pixel corner2) {
  Check(corner1);
  Check(corner2);
  commands_.push_back({Op::kRectangle, {corner1.x, FileY(corner1), corner2.x, FileY(corner2)}});
}

void CellDrawing::Circle(Pixel centre, int radius, bool may_cross_edge) {
  Check(centre);
  if (radius < 1) throw std::invalid_argument("circle radius");
  if (!may_cross_edge) {
    const int ry = CircleYRadius(radius);
    Check({centre.x - radius, centre.row - ry});
    Check({centre.x + radius, centre.row + ry});
  }
  commands_.push_back({Op::kCircle, {centre.x, FileY(centre), radius}});
}

void CellDrawing::Fill(Pixel seed, int pattern) {
  Check(seed);
  if (pattern < 0 || pattern > 11) throw std::invalid_argument("fill pattern");
  commands_.push_back({Op::kFill, {seed.x, FileY(seed), pattern}});
}

void CellDrawing::Arc(Pixel from, Pixel to, int sagitta) {
  Check(from);
  Check(to);
  if (sagitta < 1 || from == to) throw std::invalid_argument("arc");
  commands_.push_back({Op::kArc, {from.x, FileY(from), to.x, FileY(to), sagitta}});
}

}  // namespace iq::mkq
