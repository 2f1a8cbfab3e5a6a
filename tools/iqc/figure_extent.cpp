#include "iqc/figure_extent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "formats/arc_geometry.h"
#include "formats/pixel_shape.h"

namespace iq::qcode {

void Extent::Include(double x, double y) {
  left = std::min(left, x);
  right = std::max(right, x);
  top = std::min(top, y);
  bottom = std::max(bottom, y);
}

namespace {

constexpr double kPi = std::numbers::pi;

Extent At(double x, double y) { return {x, y, x, y}; }

}  // namespace

Extent CircleExtent(int x, int y, int r) {
  const int ry = CircleYRadius(r);
  return {double(x - r), double(y - ry), double(x + r), double(y + ry)};
}

Extent EllipseExtent(int x, int y, int rx, int ry, int a0_deg, int a1_deg) {
  const int sweep_deg = ((a1_deg - a0_deg) % 360 + 360) % 360;
  Extent extent = At(x + rx * std::cos(a0_deg * kPi / 180), y - ry * std::sin(a0_deg * kPi / 180));
  for (int step = 0; step <= sweep_deg; ++step) {
    const double t = (a0_deg + step) * kPi / 180;
    extent.Include(std::round(x + rx * std::cos(t)), std::round(y - ry * std::sin(t)));
  }
  return extent;
}

std::optional<Extent> ArcExtent(double xa, double ya, double xb, double yb, double h) {
  if ((xa == xb && ya == yb) || h == 0) return std::nullopt;
  const std::vector<ArcLine> lines = ArcLines(xa, ya, xb, yb, h);
  Extent extent = At(lines.front().x1, lines.front().y1);
  for (const ArcLine& line : lines) extent.Include(line.x2, line.y2);
  return extent;
}

}  // namespace iq::qcode
