#include "question/arc.h"

#include <climits>
#include <cmath>
#include <numbers>

#include "platform/graphics.h"

namespace iq {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kThreeHalfPi = 3.0 * kPi / 2.0;
constexpr double kTwoPi = 2.0 * kPi;

constexpr int kStepsPerPiece = 10;
// In exact arithmetic a piece takes ten passes, and an eleventh when rounding
// leaves t a hair below its end. This bound only keeps a step smaller than
// the rounding of t from looping for ever.
constexpr int kMaxPiecePasses = 16;

// Truncation toward zero; values outside the int range (never met with the
// program's inputs) are held at its ends.
int Trunc(double v) {
  if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
  if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(v);
}

struct PointF {
  double x = 0.0;
  double y = 0.0;
};

PointF OnCircle(const ArcGeometry& g, double t) {
  return {g.centreX + g.radius * std::cos(t), g.centreY - g.radius * std::sin(t)};
}

void LineTo(PointF from, PointF to) {
  Line(Trunc(from.x), Trunc(from.y), Trunc(to.x), Trunc(to.y));
}

// The polyline through P(S), P(S + step), ..., P(S + 9 step) and P(E).
void DrawPiece(const ArcGeometry& g, double start, double end) {
  const double step = (end - start) / kStepsPerPiece;
  PointF pen = OnCircle(g, start);
  double t = start;
  for (int pass = 0; t < end && pass < kMaxPiecePasses; ++pass) {
    const PointF next = OnCircle(g, t);
    LineTo(pen, next);
    pen = next;
    t = t + step;
  }
  LineTo(pen, OnCircle(g, end));
}

}  // namespace

double Angle(double dx, double dy) {
  if (dy == 0.0) return dx < 0.0 ? kPi : 0.0;  // dx = dy = 0 gives 0
  if (dx == 0.0) return dy > 0.0 ? kThreeHalfPi : kHalfPi;
  if (dx > 0.0 && dy < 0.0) return std::atan(-dy / dx);
  if (dx < 0.0 && dy < 0.0) return kPi - std::atan(dy / dx);
  if (dx < 0.0) return kPi + std::atan(dy / (-dx));
  return kTwoPi - std::atan(dy / dx);
}

ArcGeometry ArcGeometryOf(double xa, double ya, double xb, double yb, double h) {
  ArcGeometry g;
  // 1.-3. Chord, central angle, radius.
  g.chord = std::sqrt((xb - xa) * (xb - xa) + (yb - ya) * (yb - ya));
  g.theta = 4.0 * std::atan(2.0 * h / g.chord);
  g.radius = g.chord / (2.0 * std::sin(g.theta / 2.0));
  // 4.-5. Midpoint and the truncated centre on the chord's perpendicular.
  const double mx = (xa + xb) / 2.0;
  const double my = (ya + yb) / 2.0;
  g.centreX = Trunc(mx - (g.radius - h) * (ya - yb) / g.chord);
  g.centreY = Trunc(my + (g.radius - h) * (xa - xb) / g.chord);
  // 6. End angles from the integer centre, A first.
  g.alphaA = Angle(xa - g.centreX, ya - g.centreY);
  g.alphaB = Angle(xb - g.centreX, yb - g.centreY);
  return g;
}

void ArcThroughPoints(double xa, double ya, double xb, double yb, double h) {
  if (xa == xb && ya == yb) return;
  if (h == 0.0) {
    LineTo({xa, ya}, {xb, yb});
    return;
  }
  const ArcGeometry g = ArcGeometryOf(xa, ya, xb, yb, h);
  // 7.-8. One piece, or two when the arc passes the direction of angle 0.
  if (g.alphaB > g.alphaA) {
    DrawPiece(g, g.alphaA, g.alphaB);
  } else {
    DrawPiece(g, g.alphaA, kTwoPi);
    DrawPiece(g, 0.0, g.alphaB);
  }
}

}  // namespace iq
