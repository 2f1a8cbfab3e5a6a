#include "piece.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace iq::mkq {
namespace {

using Kind = Primitive::Kind;

// The hole viewports' top-left corners, by design.
constexpr std::array<std::array<int, 2>, 12> kHoleCorners{{{190, 137},
                                                           {195, 135},
                                                           {182, 137},
                                                           {195, 135},
                                                           {228, 134},
                                                           {203, 129},
                                                           {190, 123},
                                                           {223, 136},
                                                           {225, 132},
                                                           {203, 129},
                                                           {193, 102},
                                                           {233, 155}}};

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> values;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoi(item));
  return values;
}

std::vector<int> NumbersOf(const std::string& text, size_t low, size_t high,
                           const std::string& edit) {
  const std::vector<int> values = Numbers(text);
  if (values.size() < low || values.size() > high) throw std::invalid_argument("bad " + edit);
  return values;
}

void Move(Primitive& p, int dx, int dy) {
  p.x1 += dx;
  p.y1 += dy;
  if (p.kind == Kind::kLine || p.kind == Kind::kFillRectangle) {
    p.x2 += dx;
    p.y2 += dy;
  }
}

// Mirror image about the window's vertical middle (or, for `flip`, its
// horizontal middle).
void Reflect(Primitive& p, const Window& w, bool left_right) {
  const auto reflect = [&](int& v) { v = left_right ? w.x0 + w.X1() - v : w.y0 + w.Y1() - v; };
  if (left_right) {
    reflect(p.x1);
    if (p.kind == Kind::kLine || p.kind == Kind::kFillRectangle) reflect(p.x2);
  } else {
    reflect(p.y1);
    if (p.kind == Kind::kLine || p.kind == Kind::kFillRectangle) reflect(p.y2);
  }
  if (p.kind == Kind::kFillRectangle) {
    if (p.x1 > p.x2) std::swap(p.x1, p.x2);
    if (p.y1 > p.y2) std::swap(p.y1, p.y2);
  }
}

double DistanceTo(const Primitive& p, double x, double y) {
  switch (p.kind) {
    case Kind::kLine: {
      const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
      const double len2 = dx * dx + dy * dy;
      const double t =
          len2 == 0 ? 0 : std::clamp(((x - p.x1) * dx + (y - p.y1) * dy) / len2, 0.0, 1.0);
      return std::hypot(x - (p.x1 + t * dx), y - (p.y1 + t * dy));
    }
    case Kind::kFillRectangle:
      return std::hypot(std::max({p.x1 - x, 0.0, x - p.x2}), std::max({p.y1 - y, 0.0, y - p.y2}));
    case Kind::kCircle:
    case Kind::kFillDisc:
      break;
  }
  return std::max(0.0, std::hypot(x - p.x1, y - p.y1) - p.x2);
}

// Leaves out the element drawn nearest the point (cell coordinates).
void Drop(Scene& scene, const Window& w, int x, int row) {
  double best = std::numeric_limits<double>::max();
  int element = -1;
  for (const Primitive& p : scene) {
    const double d = DistanceTo(p, w.x0 + x, w.y0 + row);
    if (d < best) best = d, element = p.element;
  }
  std::erase_if(scene, [&](const Primitive& p) { return p.element == element; });
}

void ApplyEdit(Scene& scene, const Window& w, const std::string& edit, const std::string& value) {
  if (edit == "shift") {
    const std::vector<int> d = NumbersOf(value, 2, 2, edit);
    for (Primitive& p : scene) Move(p, d[0], d[1]);
  } else if (edit == "mirror" || edit == "flip") {
    for (Primitive& p : scene) Reflect(p, w, edit == "mirror");
  } else if (edit == "drop") {
    const std::vector<int> at = NumbersOf(value, 2, 2, edit);
    Drop(scene, w, at[0], at[1]);
  } else if (edit == "addfill") {
    const std::vector<int> v = NumbersOf(value, 2, 3, edit);
    const int pattern = v.size() == 3 ? v[2] : 1;
    scene.push_back(
        {Kind::kFillRectangle, w.x0 + v[0], w.y0 + v[1], w.x0 + v[0], w.y0 + v[1], 1, pattern, -1});
  } else if (edit == "addline") {
    const std::vector<int> v = NumbersOf(value, 4, 5, edit);
    scene.push_back({Kind::kLine, w.x0 + v[0], w.y0 + v[1], w.x0 + v[2], w.y0 + v[3],
                     v.size() == 5 ? v[4] : 1, 1, -1});
  } else {
    throw std::invalid_argument("unknown edit: " + edit);
  }
}

// The part of a line inside the window (Liang-Barsky), end points rounded.
std::optional<std::array<Pixel, 2>> Clip(const Primitive& l, const Window& w) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  double t0 = 0, t1 = 1;
  const std::array<std::array<double, 2>, 4> bounds{{{-dx, l.x1 - static_cast<double>(w.x0)},
                                                     {dx, w.X1() - static_cast<double>(l.x1)},
                                                     {-dy, l.y1 - static_cast<double>(w.y0)},
                                                     {dy, w.Y1() - static_cast<double>(l.y1)}}};
  for (const auto& [p, q] : bounds) {
    if (p == 0) {
      if (q < 0) return std::nullopt;
      continue;
    }
    const double t = q / p;
    if (p < 0) t0 = std::max(t0, t);
    if (p > 0) t1 = std::min(t1, t);
  }
  if (t0 > t1) return std::nullopt;
  const auto at = [&](double t) {
    return Pixel{std::clamp(static_cast<int>(std::lround(l.x1 + t * dx)), w.x0, w.X1()) - w.x0,
                 std::clamp(static_cast<int>(std::lround(l.y1 + t * dy)), w.y0, w.Y1()) - w.y0};
  };
  return std::array<Pixel, 2>{at(t0), at(t1)};
}

// A thick line whose middle falls outside the window may still show one of
// its outer strands there; those are drawn as thin lines.
void EmitLine(const Primitive& l, const Window& w, CellDrawing& cell) {
  if (const auto part = Clip(l, w)) {
    cell.Line((*part)[0], (*part)[1], l.thickness);
    return;
  }
  if (l.thickness != 3) return;
  const bool vertical = l.x1 == l.x2;
  for (const int k : {-1, 1}) {
    Primitive strand = l;
    strand.thickness = 1;
    Move(strand, vertical ? k : 0, vertical ? 0 : k);
    if (const auto part = Clip(strand, w)) cell.Line((*part)[0], (*part)[1], 1);
  }
}

bool Inside(const Window& w, int x, int y) {
  return x >= w.x0 && x <= w.X1() && y >= w.y0 && y <= w.Y1();
}

void EmitFill(const Primitive& f, const Window& w, CellDrawing& cell) {
  if (f.kind == Kind::kFillDisc) {
    if (Inside(w, f.x1, f.y1)) cell.Fill({f.x1 - w.x0, f.y1 - w.y0}, f.pattern);
    return;
  }
  const int x1 = std::max(f.x1, w.x0), x2 = std::min(f.x2, w.X1());
  const int y1 = std::max(f.y1, w.y0), y2 = std::min(f.y2, w.Y1());
  if (x1 > x2 || y1 > y2) return;
  cell.Fill({(x1 + x2) / 2 - w.x0, (y1 + y2) / 2 - w.y0}, f.pattern);
}

void Emit(const Primitive& p, const Window& w, CellDrawing& cell) {
  switch (p.kind) {
    case Kind::kLine:
      EmitLine(p, w, cell);
      return;
    case Kind::kCircle: {
      const int ry = CircleYRadius(p.x2);
      const bool touches =
          p.x1 + p.x2 >= w.x0 && p.x1 - p.x2 <= w.X1() && p.y1 + ry >= w.y0 && p.y1 - ry <= w.Y1();
      // A circle whose centre lies outside cannot be named in cell terms;
      // only its rim would show, and it is left out.
      if (touches && Inside(w, p.x1, p.y1)) cell.Circle({p.x1 - w.x0, p.y1 - w.y0}, p.x2, true);
      return;
    }
    case Kind::kFillRectangle:
    case Kind::kFillDisc:
      EmitFill(p, w, cell);
      return;
  }
}

}  // namespace

Window HoleWindow(int background) {
  if (background < 1 || background > 12) throw std::invalid_argument("background 1..12");
  const auto [x, y] = kHoleCorners[static_cast<size_t>(background - 1)];
  return {x, y};
}

Scene PieceScene(const PieceSpec& piece, const Window& window) {
  Scene scene = DesignScene(piece.design, piece.params);
  for (const auto& [edit, value] : piece.edits) ApplyEdit(scene, window, edit, value);
  return scene;
}

CellDrawing DrawPiece(const PieceSpec& piece, const Window& window) {
  CellDrawing cell;
  for (const Primitive& p : PieceScene(piece, window)) Emit(p, window, cell);
  return cell;
}

}  // namespace iq::mkq
