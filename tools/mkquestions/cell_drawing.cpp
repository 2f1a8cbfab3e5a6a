#include "cell_drawing.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace iq::mkq {
namespace {

// Where the points (x, file y) of each drawing command stand among its
// operands.
struct PointOperands {
  Op op;
  int points;  // operand pairs (0, 1), (2, 3), ... up to this many
};

constexpr std::array<PointOperands, 5> kPointOperands{{
    {Op::kLine, 2},
    {Op::kRectangle, 2},
    {Op::kCircle, 1},
    {Op::kFill, 1},
    {Op::kArc, 2},
}};

int PointCount(Op op) {
  for (const PointOperands& entry : kPointOperands) {
    if (entry.op == op) return entry.points;
  }
  throw std::logic_error("not a drawing command");
}

}  // namespace

Box Box::Union(const Box& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return {std::min(x0, other.x0), std::min(row0, other.row0), std::max(x1, other.x1),
          std::max(row1, other.row1)};
}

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

namespace iq::mkq {

void CellDrawing::BeginFigure(std::string key, Pixel origin) {
  if (in_figure_) throw std::logic_error("figures do not nest");
  in_figure_ = true;
  figures_.push_back({std::move(key), origin, commands_.size(), commands_.size()});
}

void CellDrawing::EndFigure() {
  if (!in_figure_) throw std::logic_error("no figure begun");
  in_figure_ = false;
  figures_.back().end = commands_.size();
}

void CellDrawing::AddNesting(std::vector<CommandRange> layers) {
  for (const CommandRange& layer : layers) {
    if (layer.first >= layer.end || layer.end > commands_.size()) {
      throw std::logic_error("a nested layer outside the drawing");
    }
  }
  nestings_.push_back(std::move(layers));
}

void CellDrawing::TranslateCommands(size_t first, size_t end, int dx, int drow) {
  for (size_t i = first; i < end; ++i) {
    Command& c = commands_[i];
    for (int point = 0; point < PointCount(c.op); ++point) {
      int& x = c.operands.at(static_cast<size_t>(2 * point));
      int& y = c.operands.at(static_cast<size_t>(2 * point + 1));
      x += dx;
      y -= drow;
      Check({x, kCellHeight - 1 - y});
    }
  }
}

void CellDrawing::Translate(int dx, int drow) {
  TranslateCommands(0, commands_.size(), dx, drow);
  for (FigureMark& mark : figures_) mark.origin = {mark.origin.x + dx, mark.origin.row + drow};
}

void CellDrawing::TranslateFigure(size_t figure, int dx, int drow) {
  FigureMark& mark = figures_.at(figure);
  TranslateCommands(mark.first, mark.end, dx, drow);
  mark.origin = {mark.origin.x + dx, mark.origin.row + drow};
}

void CellDrawing::Append(const CellDrawing& other) {
  if (in_figure_ || other.in_figure_) throw std::logic_error("a figure left open");
  const size_t offset = commands_.size();
  commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
  for (FigureMark mark : other.figures_) {
    mark.first += offset;
    mark.end += offset;
    figures_.push_back(std::move(mark));
  }
  for (std::vector<CommandRange> layers : other.nestings_) {
    for (CommandRange& layer : layers) {
      layer.first += offset;
      layer.end += offset;
    }
    nestings_.push_back(std::move(layers));
  }
}

Box CellDrawing::Extent() const {
  Box box;
  for (const Command& c : commands_) {
    const auto point = [&](size_t i, int grow_x, int grow_row) {
      const int x = c.operands.at(i);
      const int row = kCellHeight - 1 - c.operands.at(i + 1);
      box = box.Union({x - grow_x, row - grow_row, x + grow_x, row + grow_row});
    };
    switch (c.op) {
      case Op::kLine: {
        const int grow = c.operands.at(4) > 1 ? 1 : 0;
        point(0, grow, grow);
        point(2, grow, grow);
        break;
      }
      case Op::kRectangle:
      case Op::kArc:
        point(0, 0, 0);
        point(2, 0, 0);
        break;
      case Op::kCircle:
        point(0, c.operands.at(2), CircleYRadius(c.operands.at(2)));
        break;
      default:
        break;  // fills stay inside outlines
    }
  }
  return box;
}

}  // namespace iq::mkq
