// Hole backgrounds 11 (three trees of arcs and a sun) and 12 (thirteen sine
// waves and a boat). Expected pixels come from the designs' formulas: the
// tiers' ends with trunc(V), the branch arcs' sagitta of 2 to the right of
// their direction, the sun's rays, the wave heights trunc(8 sin(x / 27 +
// phase)) + 40 and the boat's fills and black deck line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "question/arc.h"
#include "question/layouts.h"
#include "question_fixture.h"
#include "screen_model.h"

namespace iq {
namespace {

using test::Box;
using test::Inside;
using test::Probe;

constexpr Box kHole11{193, 102, 315, 184};
constexpr Box kHole12{233, 155, 359, 243};
constexpr std::array<int, 3> kTrees = {0, 120, 240};
constexpr Box kInterior{9, 9, 384, 258};

constexpr std::array<std::array<int, 4>, 16> kSunRays = {{
    {135, 10, 135, 15},
    {135, 81, 135, 88},
    {150, 79, 155, 85},
    {162, 71, 168, 77},
    {165, 62, 175, 65},
    {170, 50, 180, 50},
    {166, 38, 175, 35},
    {165, 27, 170, 23},
    {151, 20, 156, 14},
    {120, 79, 115, 85},
    {108, 71, 102, 77},
    {105, 62, 95, 65},
    {100, 50, 90, 50},
    {104, 38, 95, 35},
    {105, 27, 100, 23},
    {119, 20, 114, 14},
}};

class CurveBackgroundTest : public test::QuestionTest {
 protected:
  void DrawHole(int background, bool color = true) {
    StartGraphics(color ? kVga : kEgaMono);
    state.answerCount = 8;
    state.questionNumberText = "40";
    OpenOnChannel({static_cast<uint8_t>(background)});
    HolePicture();
  }

  static void ExpectOutside(const Box& hole, const std::vector<Probe>& probes,
                            const std::string& what) {
    std::vector<Probe> kept;
    for (const Probe& p : probes)
      if (!Inside(hole, p.x, p.y)) kept.push_back(p);
    test::ExpectProbes(kept, what);
  }
};

// --- Design 11 ----------------------------------------------------------------

struct Tier {
  int y;  // Y
  int w;  // trunc(W)
  int v;  // trunc(V), V = W / 2
};

// The eight tiers: Y from 193 down by 17 while Y >= 74, W from 5 up by 5.
std::vector<Tier> Tiers() {
  std::vector<Tier> tiers;
  double w = 5;
  for (int y = 193; y >= 74; y -= 17, w += 5) {
    tiers.push_back({y, static_cast<int>(std::trunc(w)), static_cast<int>(std::trunc(w / 2))});
  }
  return tiers;
}

TEST_F(CurveBackgroundTest, Design11TiersEndWhereTruncatedHalvesPutThem) {
  const std::vector<Tier> tiers = Tiers();
  ASSERT_EQ(tiers.size(), 8u);
  const int halves[] = {2, 5, 7, 10, 12, 15, 17, 20};
  for (size_t k = 0; k < tiers.size(); ++k) EXPECT_EQ(tiers[k].v, halves[k]);
  for (const bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "mono");
    DrawHole(11, color);
    std::vector<Probe> probes;
    for (const Tier& t : tiers) {
      for (const int o : kTrees) {
        // The tier's two segments, and the gap between them.
        for (int x = o + 13 + t.w; x <= o + 48 + t.v; ++x) probes.push_back({x, t.y, 15});
        for (int x = o + 98 - t.v; x <= o + 133 - t.w; ++x) probes.push_back({x, t.y, 15});
        for (int x = o + 49 + t.v + 1; x <= o + 97 - t.v - 1; ++x) probes.push_back({x, t.y, 0});
        // Where rounding the halves up would have drawn.
        probes.push_back({o + 97 - t.v, t.y, 0});
      }
    }
    ExpectOutside(kHole11, probes, "tiers");
  }
}

TEST_F(CurveBackgroundTest, Design11GroundSunRaysAndApexes) {
  DrawHole(11);
  std::vector<Probe> probes;
  // The ground line: three touching segments from x 13 to 373 on y 210.
  for (int x = 13; x <= 373; ++x) probes.push_back({x, 210, 15});
  probes.insert(probes.end(), {{12, 210, 0}, {13, 211, 0}, {200, 211, 0}, {200, 209, 0}});
  // The sun: a circle of x radius 30 round (135, 50), dark inside.
  probes.insert(probes.end(), {{105, 50, 15},
                               {165, 50, 15},
                               {135, 50, 0},
                               {120, 45, 0},
                               {150, 55, 0},
                               {104, 50, 0},
                               {166, 50, 0}});
  // Its 16 rays, both ends lit; dark between the circle and the rays.
  for (const auto& r : kSunRays) probes.insert(probes.end(), {{r[0], r[1], 15}, {r[2], r[3], 15}});
  for (int y = 10; y <= 15; ++y) probes.push_back({135, y, 15});
  for (int x = 170; x <= 180; ++x) probes.push_back({x, 50, 15});
  for (int x = 90; x <= 100; ++x) probes.push_back({x, 50, 15});
  probes.insert(probes.end(), {{135, 9, 0},
                               {135, 17, 0},
                               {135, 78, 0},
                               {135, 89, 0},
                               {168, 50, 0},
                               {181, 50, 0},
                               {102, 50, 0},
                               {89, 50, 0}});
  ExpectOutside(kHole11, probes, "design 11");
  // The tops meet at the apexes (o + 74, 57), to within the pixel that the
  // arcs' truncated centres allow, with nothing above them.
  for (const int o : kTrees) {
    EXPECT_GT(CountColor(o + 73, 56, o + 75, 58, 15), 0) << o;
    EXPECT_EQ(CountColor(o + 70, 9, o + 78, 54, 15), 0) << o;
  }
}

// The whole picture outside the hole is what the design's calls draw: the
// ground, the tiers' gapped lines, 48 branch arcs and 6 top arcs of sagitta
// 2 through ArcThroughPoints, the sun's circle and its rays. Drawn here on
// an empty screen from the design's rules and compared pixel for pixel.
TEST_F(CurveBackgroundTest, Design11IsGroundTiersArcsOfSagittaTwoAndTheSun) {
  int arcs = 0;
  const test::Pixels want = Drawn([&] {
    for (const int o : kTrees) Line(o + 13, 210, o + 133, 210);
    for (const Tier& t : Tiers()) {
      for (const int o : kTrees) {
        Line(o + 13 + t.w, t.y, o + 48 + t.v, t.y);
        Line(o + 98 - t.v, t.y, o + 133 - t.w, t.y);
        ArcThroughPoints(o + 9 + t.w, t.y + 17, o + 49 + t.v, t.y + 1, 2);
        ArcThroughPoints(o + 98 - t.v, t.y + 1, o + 138 - t.w, t.y + 17, 2);
        arcs += 2;
      }
    }
    for (const int o : kTrees) {
      ArcThroughPoints(o + 12 + 45, 74, o + 74, 57, 2);
      ArcThroughPoints(o + 74, 57, o + 135 - 45, 74, 2);
      arcs += 2;
    }
    Circle(135, 50, 30);
    for (const auto& r : kSunRays) Line(r[0], r[1], r[2], r[3]);
  });
  EXPECT_EQ(arcs, 48 + 6);
  DrawHole(11);
  test::ExpectColours(
      kInterior,
      [&](int x, int y) { return Inside(kHole11, x, y) ? -1 : test::QuestionTest::At(want, x, y); },
      "design 11");
}

// --- Design 12 ----------------------------------------------------------------

constexpr std::array<double, 4> kPhases = {0.3, 1.8, 3.3, 4.8};
struct Wave {
  int n, d;
};
constexpr std::array<Wave, 13> kWaves = {{{0, 0},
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
                                          {3, -20}}};

int WaveHeight(int n, int x) {
  return static_cast<int>(std::trunc(
             8.0 * std::sin(static_cast<double>(x) / 27.0 + kPhases[static_cast<size_t>(n)]))) +
         40;
}

constexpr Box kBoat{78, 46, 172, 84};

TEST(WaveHeightTest, HeightsRunFrom33To47) {
  int low = 100, high = 0;
  for (int x = 8; x < 385; x += 2)
    for (int n = 0; n < 4; ++n)
      low = std::min(low, WaveHeight(n, x)), high = std::max(high, WaveHeight(n, x));
  EXPECT_EQ(low, 33);
  EXPECT_EQ(high, 47);
  EXPECT_NEAR(8.0 * std::sin(204.0 / 27.0 + 0.3), 7.99999, 1e-5);
  EXPECT_EQ(WaveHeight(0, 204), 47);
}

TEST_F(CurveBackgroundTest, Design12EveryWavePassesThroughItsHeightsAtEachEvenX) {
  DrawHole(12);
  std::vector<Probe> probes;
  for (int x = 10; x <= 384; x += 2) {
    for (const Wave& w : kWaves) {
      const int y = WaveHeight(w.n, x) + w.d;
      if (!Inside(kBoat, x, y)) probes.push_back({x, y, 15});
    }
  }
  ASSERT_GT(probes.size(), 2000u);
  ExpectOutside(kHole12, probes, "waves");
}

// Each wave stays in its own band of rows, 33 + d to 47 + d: the rows
// between the bands are dark across the picture (outside hole and boat).
TEST_F(CurveBackgroundTest, Design12RowsBetweenTheWaveBandsStayDark) {
  DrawHole(12);
  std::vector<std::pair<int, int>> bands;
  for (const Wave& w : kWaves) bands.push_back({33 + w.d, 47 + w.d});
  int dark_rows = 0;
  for (int y = 9; y <= 258; ++y) {
    bool in_band = false;
    for (const auto& [lo, hi] : bands) in_band |= y >= lo && y <= hi;
    if (in_band) continue;
    ++dark_rows;
    for (int x = 9; x <= 384; ++x) {
      if (Inside(kHole12, x, y) || Inside(kBoat, x, y)) continue;
      ASSERT_EQ(Pixel(x, y), 0) << x << ", " << y;
    }
  }
  EXPECT_EQ(dark_rows, 250 - 13 * 15);
  // Within a band, every lit pixel lies between the heights of the two
  // points its segment joins.
  for (const Wave& w : kWaves) {
    for (int x = 9; x <= 384; ++x) {
      const int x0 = x % 2 == 0 ? x - 2 : x - 1;  // a segment ending at x or passing it
      for (int y = 33 + w.d; y <= 47 + w.d; ++y) {
        if (Inside(kHole12, x, y) || Inside(kBoat, x, y) || Pixel(x, y) == 0) continue;
        bool covered = false;
        for (int s = x0; s <= x && !covered; s += 2) {
          if (s < 8) continue;
          const int a = WaveHeight(w.n, s) + w.d, b = WaveHeight(w.n, s + 2) + w.d;
          covered = s + 2 <= 384 && y >= std::min(a, b) && y <= std::max(a, b);
        }
        EXPECT_TRUE(covered) << "wave " << w.n << "/" << w.d << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(CurveBackgroundTest, Design12BoatHullAndSailFilledWhiteWithABlackDeckLine) {
  for (const bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "mono");
    DrawHole(12, color);
    test::ExpectProbes(
        {
            // The three fill seeds and more of the hull and both sail parts.
            {100, 80, 15},
            {112, 58, 15},
            {124, 52, 15},
            {120, 70, 15},
            {130, 56, 15},
            {150, 70, 15},
            {110, 59, 15},
            {110, 61, 15},
            // The deck line (80, 58)-(170, 65) in black, ends included.
            {80, 58, 0},
            {170, 65, 0},
            {110, 60, 0},
            {140, 63, 0},
            // Outside the boat: below the hull's wave and beside the sail.
            {100, 85, 0},
            {112, 47, 0},
            {145, 56, 0},
            {76, 58, 0},
        },
        "boat");
    EXPECT_EQ(GetColor(), 15);
  }
}

}  // namespace
}  // namespace iq
