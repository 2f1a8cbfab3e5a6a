// Hole backgrounds 11 (three trees and a sun, branches as arcs) and 12
// (thirteen sine waves and a boat).
#include <array>
#include <cmath>

#include "platform/graphics.h"
#include "question/arc.h"
#include "question/backgrounds.h"
#include "question/question_screen.h"

namespace iq {
namespace {

constexpr std::array<int, 3> kTreeOffsets = {0, 120, 240};
constexpr double kBranchSagitta = 2.0;

void Arc(int xa, int ya, int xb, int yb, double h) { ArcThroughPoints(xa, ya, xb, yb, h); }

// The trunc(.) of the design: toward zero.
int Trunc(double v) { return static_cast<int>(v); }

// Design 12: the phases of the four waves of a group, and the thirteen
// (phase, offset) pairs in drawing order.
constexpr std::array<double, 4> kWavePhases = {0.3, 1.8, 3.3, 4.8};

struct Wave {
  int phase;
  int offset;
};

constexpr std::array<Wave, 13> kWaves = {{
    {0, 0},
    {0, 75},
    {0, 150},
    {1, 18},
    {2, 36},
    {3, 54},
    {1, 93},
    {2, 111},
    {3, 129},
    {1, 168},
    {2, 186},
    {3, 204},
    {3, -20},
}};

}  // namespace

void DrawTreesAndSun() {
  // 1.-2. Ground line.
  int y = 210;
  double w = 0.0;
  for (const int o : kTreeOffsets) Line(o + 13 + Trunc(w), y, o + 133 - Trunc(w), y);
  // 3.-4. Eight tiers, each a gapped line and two drooping branches.
  w = w + 5;
  y = y - 17;
  double v = w / 2;
  while (y >= 74) {
    const double h = kBranchSagitta;
    for (const int o : kTreeOffsets) {
      Line(o + 13 + Trunc(w), y, o + 48 + Trunc(v), y);
      Line(o + 98 - Trunc(v), y, o + 133 - Trunc(w), y);
      Arc(o + 9 + Trunc(w), y + 17, o + 49 + Trunc(v), y + 1, h);
      Arc(o + 98 - Trunc(v), y + 1, o + 138 - Trunc(w), y + 17, h);
    }
    w = w + 5;
    v = w / 2;
    y = y - 17;
  }
  // 5. Tree tops meeting at the apex (o + 74, 57).
  for (const int o : kTreeOffsets) {
    Arc(o + 12 + Trunc(w), y + 17, o + 74, y, kBranchSagitta);
    Arc(o + 74, y, o + 135 - Trunc(w), y + 17, kBranchSagitta);
  }
  // 6. The sun.
  Circle(135, 50, 30);
  for (const Ray& r : kSunRays) Line(r.x1, r.y1, r.x2, r.y2);
}

void DrawWavesAndBoat() {
  // 1.-2. The waves, two pixels per step.
  int x = 8;
  int previous_x = 8;
  std::array<int, 4> p = {8, 8, 8, 28};
  while (x < 385) {
    std::array<int, 4> y{};
    for (std::size_t n = 0; n < y.size(); ++n) {
      y[n] = Trunc(8.0 * std::sin(static_cast<double>(x) / 27.0 + kWavePhases[n])) + 40;
    }
    for (const Wave& wave : kWaves) {
      const auto n = static_cast<std::size_t>(wave.phase);
      Line(previous_x, p[n] + wave.offset, x, y[n] + wave.offset);
    }
    previous_x = x;
    p = y;
    x = x + 2;
  }
  // 3. The boat's hull and sail.
  Line(90, 78, 80, 58);
  Line(80, 58, 170, 65);
  Line(170, 65, 155, 79);
  Line(105, 60, 124, 48);
  Line(124, 48, 140, 62);
  // 4. Hull, and the sail below and above the wave that crosses it.
  SetFillStyle(kSolidFill, kWhite);
  FloodFill(100, 80, kWhiteBorder);
  FloodFill(112, 58, kWhiteBorder);
  FloodFill(124, 52, kWhiteBorder);
  // 5. The deck line again in black, between the white hull and sail.
  SetColor(kBlack);
  Line(80, 58, 170, 65);
  SetColor(kWhite);
}

}  // namespace iq
