#include "shapes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace iq::mkq {
namespace {

// Outline vertices in unit coordinates (u to the right, v upwards, within
// -1..1), listed once around the figure.
struct Unit {
  double u = 0.0;
  double v = 0.0;
};

std::vector<Unit> RegularPolygon(int sides) {
  std::vector<Unit> points;
  const double start = -std::numbers::pi / 2 + std::numbers::pi / sides;
  for (int i = 0; i < sides; ++i) {
    const double a = start + 2 * std::numbers::pi * i / sides;
    points.push_back({std::cos(a), std::sin(a)});
  }
  return points;
}

std::vector<Unit> Star() {
  std::vector<Unit> points;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 1.0 : 0.45;
    const double a = std::numbers::pi / 2 + std::numbers::pi * i / 5;
    points.push_back({r * std::cos(a), r * std::sin(a) - 0.1});
  }
  return points;
}

std::vector<Unit> Outline(int shape, int sides) {
  if (sides > 2) return RegularPolygon(sides);
  constexpr double w = 0.33;
  switch (shape) {
    case 2:  // square, as wide as a circle or a triangle of its size
      return {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    case 3:  // triangle, pointing up
      return {{0, 0.95}, {1, -0.8}, {-1, -0.8}};
    case 4:  // diamond
      return {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    case 5:  // cross
      return {{-w, 1}, {w, 1},   {w, w},   {1, w},   {1, -w}, {w, -w},
              {w, -1}, {-w, -1}, {-w, -w}, {-1, -w}, {-1, w}, {-w, w}};
    case 6:
      return RegularPolygon(5);
    case 7:
      return RegularPolygon(6);
    case 8:  // arrow, pointing up
      return {{0, 1}, {0.8, 0.1}, {0.32, 0.1}, {0.32, -1}, {-0.32, -1}, {-0.32, 0.1}, {-0.8, 0.1}};
    case 9:  // bar, lying
      return {{-1, -0.24}, {1, -0.24}, {1, 0.24}, {-1, 0.24}};
    case 10:
      return Star();
    default:
      throw std::invalid_argument("shape without an outline");
  }
}

Unit Turned(Unit p, int turn) {
  const double a = -turn * std::numbers::pi / 4;  // clockwise on the screen
  return {p.u * std::cos(a) - p.v * std::sin(a), p.u * std::sin(a) + p.v * std::cos(a)};
}

Pixel ToPixel(Unit p, const Figure& f) {
  const double s = f.half_width_px;
  return {f.centre.x + static_cast<int>(std::lround(p.u * s)),
          f.centre.row - static_cast<int>(std::lround(p.v * s * kPixelHeightRatio))};
}

std::vector<Pixel> Corners(const Figure& f) {
  std::vector<Pixel> corners;
  for (const Unit& p : Outline(f.shape, f.sides)) corners.push_back(ToPixel(Turned(p, f.turn), f));
  return corners;
}

constexpr int kCircle = 1;

}  // namespace

int ShadePattern(int shade) {
  constexpr std::array<int, 5> kPatterns{0, 1, 2, 9, 11};
  return kPatterns.at(static_cast<size_t>(shade));
}

int HalfWidthOfSize(int size) {
  constexpr std::array<int, 5> kHalfWidths{8, 12, 17, 23, 30};
  return kHalfWidths.at(static_cast<size_t>(size - 1));
}

int HalfHeight(int half_width_px) { return CircleYRadius(half_width_px); }

std::string FigureKey(const Figure& f) {
  return "figure " + std::to_string(f.shape) + " " + std::to_string(f.sides) + " " +
         std::to_string(f.half_width_px) + " " + std::to_string(f.shade) + " " +
         std::to_string(f.turn);
}

void DrawFigure(const Figure& f, CellDrawing& cell) {
  if (f.sides <= 2 && f.shape == kCircle) {
    cell.Circle(f.centre, f.half_width_px);
  } else {
    const std::vector<Pixel> corners = Corners(f);
    for (size_t i = 0; i < corners.size(); ++i) {
      cell.Line(corners[i], corners[(i + 1) % corners.size()]);
    }
  }
  const int pattern = ShadePattern(f.shade);
  if (pattern != 0) cell.Fill(f.centre, pattern);
}

int TopAboveCentre(const Figure& f) {
  if (f.sides <= 2 && f.shape == kCircle) return HalfHeight(f.half_width_px);
  // Where the upward ray from the centre meets the outline, in pixel terms.
  const std::vector<Pixel> corners = Corners(f);
  double best = 1e9;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Pixel a = corners[i];
    const Pixel b = corners[(i + 1) % corners.size()];
    const double dx = b.x - a.x;
    if ((a.x - f.centre.x) * (b.x - f.centre.x) > 0 || dx == 0) continue;
    const double t = (f.centre.x - a.x) / dx;
    const double row = a.row + t * (b.row - a.row);
    if (row < f.centre.row) best = std::min(best, f.centre.row - row);
  }
  return static_cast<int>(best);
}

}  // namespace iq::mkq
