// The hole screen's backgrounds 1 to 10, its hole step with the HoleViewport
// table, the dispatch on the background number and the state the screen
// leaves. Each design's expected pixels are worked out here from its
// drawing rules (lines, bands, lattices, which grid cells the fills reach),
// never read off a drawing; thick lines are the kernel's three pixels
// across the major axis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "question/backgrounds.h"
#include "question/layouts.h"
#include "question/read_code.h"
#include "question_fixture.h"
#include "screen_model.h"

namespace iq {
namespace {

using test::Box;
using test::Inside;
using test::PointSet;
using test::Probe;

// The HoleViewport table: viewport corners and the dotted outline w x h.
struct Hole {
  int design;
  Box viewport;
  int w, h;
};

constexpr std::array<Hole, 12> kHoles = {{
    {1, {190, 137, 305, 224}, 115, 87},
    {2, {195, 135, 316, 227}, 121, 92},
    {3, {182, 137, 297, 224}, 115, 87},
    {4, {195, 135, 322, 220}, 127, 85},
    {5, {228, 134, 352, 221}, 124, 87},
    {6, {203, 129, 320, 213}, 116, 84},
    {7, {190, 123, 325, 206}, 135, 83},
    {8, {223, 136, 340, 220}, 116, 84},
    {9, {225, 132, 340, 220}, 115, 87},
    {10, {203, 129, 325, 213}, 121, 84},
    {11, {193, 102, 315, 184}, 121, 82},
    {12, {233, 155, 359, 243}, 126, 88},
}};

const Hole& HoleOf(int design) { return kHoles[static_cast<size_t>(design - 1)]; }

constexpr Box kInterior{9, 9, 384, 258};  // inside the picture area's outline

class HoleScreenTest : public test::QuestionTest {
 protected:
  void DrawHole(int background, bool color = true) {
    StartGraphics(color ? kVga : kEgaMono);
    state.answerCount = 6;
    state.questionNumberText = "12";
    OpenOnChannel({static_cast<uint8_t>(background)});
    HolePicture();
  }

  // Every interior pixel outside the hole's viewport is white exactly where
  // `white` says.
  static void ExpectPicture(int design, const std::function<bool(int, int)>& white) {
    const Box hole = HoleOf(design).viewport;
    test::ExpectColours(
        kInterior, [&](int x, int y) { return Inside(hole, x, y) ? -1
                                              : white(x, y)      ? 15
                                                                 : 0; },
        "design " + std::to_string(design));
  }
};

bool In(const std::set<int>& values, int v) { return values.count(v) > 0; }

// v from `from` by `step` while v <= `last`, each with its neighbours within
// `spread`.
std::set<int> Lines(int from, int step, int last, int spread = 0) {
  std::set<int> out;
  for (int v = from; v <= last; v += step)
    for (int d = -spread; d <= spread; ++d) out.insert(v + d);
  return out;
}

// --- The hole step ------------------------------------------------------------

TEST_F(HoleScreenTest, EveryDesignClearsItsViewportAndDrawsItsDottedOutlineThere) {
  for (const Hole& hole : kHoles) {
    SCOPED_TRACE(hole.design);
    DrawHole(hole.design);
    const Box& v = hole.viewport;
    test::ExpectRegion(v, test::DottedRectangle(v.x1, v.y1, v.x1 + hole.w, v.y1 + hole.h), 15, 0,
                       "hole");
    // Designs 6, 8, 10 and 11 keep a black unframed column at the right,
    // design 9 a black unframed row at the bottom.
    const bool short_w = hole.w < v.x2 - v.x1;
    const bool short_h = hole.h < v.y2 - v.y1;
    EXPECT_EQ(short_w,
              hole.design == 6 || hole.design == 8 || hole.design == 10 || hole.design == 11);
    EXPECT_EQ(short_h, hole.design == 9);
    if (short_w) {
      EXPECT_EQ(CountColor(v.x2, v.y1, v.x2, v.y2, 0), v.y2 - v.y1 + 1);
    }
    if (short_h) {
      EXPECT_EQ(CountColor(v.x1, v.y2, v.x2, v.y2, 0), v.x2 - v.x1 + 1);
    }
  }
}

// After the hole step: viewport on the hole with its origin at the corner,
// colour 15, solid thin line, text size 1, and the fill style of the design.
TEST_F(HoleScreenTest, StateLeftIsTheHoleViewportAndTheDesignsFillStyle) {
  enum class Fill { kEmpty, kSolid, kLines };
  struct Case {
    int background;
    Fill fill;
  };
  const Case cases[] = {
      {1, Fill::kEmpty}, {2, Fill::kEmpty},  {3, Fill::kEmpty},  {4, Fill::kEmpty},
      {5, Fill::kSolid}, {6, Fill::kSolid},  {7, Fill::kSolid},  {8, Fill::kEmpty},
      {9, Fill::kEmpty}, {10, Fill::kLines}, {11, Fill::kEmpty}, {12, Fill::kSolid},
      {0, Fill::kEmpty}, {13, Fill::kEmpty},
  };
  for (const bool color : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "background " << c.background << (color ? " colour" : " mono"));
      DrawHole(c.background, color);
      const Box v = c.background >= 1 && c.background <= 12 ? HoleOf(c.background).viewport
                                                            : Box{0, 0, 639, 347};
      EXPECT_EQ(GetColor(), 15);
      EXPECT_EQ(TextWidth("AB"), 16);
      const std::vector<uint8_t> before = Snapshot();
      // A bar far larger than the screen shows the viewport and the fill.
      Bar(-1000, -1000, 2000, 2000);
      const std::vector<uint8_t> after = Snapshot();
      for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
          const size_t i = static_cast<size_t>(y * 640 + x);
          if (!Inside(v, x, y)) {
            ASSERT_EQ(after[i], before[i]) << "outside the viewport at " << x << ", " << y;
            continue;
          }
          const int want = c.fill == Fill::kEmpty   ? 0
                           : c.fill == Fill::kSolid ? 15
                                                    : (y % 4 < 2 ? 15 : 0);
          ASSERT_EQ(after[i], want) << "fill at " << x << ", " << y;
        }
      }
      // Origin at the viewport's corner; a solid thin line.
      PutPixel(0, 0, 13);
      EXPECT_EQ(Pixel(v.x1, v.y1), 13);
      SetColor(15);
      SetFillStyle(1, 0);
      Bar(0, 0, 30, 2);
      Line(0, 1, 30, 1);
      EXPECT_EQ(CountColor(v.x1, v.y1 + 1, v.x1 + 30, v.y1 + 1, 15), 31);
      EXPECT_EQ(CountColor(v.x1, v.y1, v.x1 + 30, v.y1, 15), 0);
    }
  }
}

TEST_F(HoleScreenTest, NumbersOutsideOneToTwelveDrawNoBackgroundAndNoHole) {
  for (const int background : {0, 13, 26, 27, 100, 227, 254, 255}) {
    SCOPED_TRACE(background);
    DrawHole(background);
    EXPECT_EQ(state.lastCode, background == 227 ? 27 : background);
    EXPECT_EQ(CountColor(9, 9, 384, 258, 0), 376 * 250);
  }
}

// The picture area is drawn in white on black in both renditions alike;
// only the wipe's background and the caption differ outside it.
TEST_F(HoleScreenTest, EveryDesignDrawsTheSamePictureInBothRenditions) {
  for (int design = 1; design <= 12; ++design) {
    SCOPED_TRACE(design);
    DrawHole(design, true);
    const std::vector<uint8_t> color = Snapshot();
    DrawHole(design, false);
    const std::vector<uint8_t> mono = Snapshot();
    int differ = 0, lit = 0;
    for (int y = 8; y <= 259; ++y) {
      for (int x = 8; x <= 385; ++x) {
        const size_t i = static_cast<size_t>(y * 640 + x);
        differ += color[i] != mono[i];
        lit += color[i] == 15;
        ASSERT_TRUE(color[i] == 0 || color[i] == 15) << x << ", " << y;
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(lit, 1000);
  }
}

TEST(BackgroundDispatchTest, DesignsAreComparedInTheOrderOneToFiveSevenSixEightToTwelve) {
  const int order[] = {1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12};
  ASSERT_EQ(kBackgroundDispatch.size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(kBackgroundDispatch[i].design, order[i]);
  for (size_t i = 0; i < kHoleViewports.size(); ++i) {
    const HoleViewport& got = kHoleViewports[i];
    const Hole& want = kHoles[i];
    EXPECT_EQ(got.design, want.design);
    EXPECT_EQ((Box{got.x1, got.y1, got.x2, got.y2}), want.viewport) << want.design;
    EXPECT_EQ(got.w, want.w) << want.design;
    EXPECT_EQ(got.h, want.h) << want.design;
  }
}

// --- Designs built from straight lines and grid cells ---------------------------

TEST_F(HoleScreenTest, Design1HorizontalBandsOfThreeRowsEvery29) {
  DrawHole(1);
  const std::set<int> rows = Lines(36, 29, 239, 1);  // 35-37, 64-66, ..., 238-240
  ExpectPicture(1, [&](int, int y) { return In(rows, y); });
  test::ExpectProbes({{20, 34, 0},
                      {20, 35, 15},
                      {20, 37, 15},
                      {20, 38, 0},
                      {384, 240, 15},
                      {384, 241, 0},
                      {200, 152, 0}},
                     "design 1");
}

TEST_F(HoleScreenTest, Design2LatticeOfTripleLines) {
  DrawHole(2);
  const std::set<int> columns = Lines(23, 15, 368, 1);  // 22-24, ..., 367-369
  const std::set<int> rows = Lines(23, 15, 248, 1);     // 22-24, ..., 247-249
  ExpectPicture(2, [&](int x, int y) { return In(columns, x) || In(rows, y); });
  test::ExpectProbes({{21, 100, 0},
                      {22, 100, 15},
                      {24, 100, 15},
                      {25, 100, 0},
                      {369, 258, 15},
                      {370, 258, 0},
                      {100, 249, 15},
                      {100, 250, 0}},
                     "design 2");
}

TEST_F(HoleScreenTest, Design3VerticalBandsOfThreeColumnsEvery29) {
  DrawHole(3);
  const std::set<int> columns = Lines(23, 29, 371, 1);  // 22-24, ..., 370-372
  ExpectPicture(3, [&](int x, int) { return In(columns, x); });
  test::ExpectProbes(
      {{21, 50, 0}, {22, 50, 15}, {24, 50, 15}, {25, 50, 0}, {372, 258, 15}, {373, 258, 0}},
      "design 3");
}

// A grid whose cells between the lines are counted from 0 at the picture
// area's left and top edges.
struct Grid {
  std::vector<int> xs, ys;  // line positions, edges 8 and 385 / 259 included
  std::function<bool(int column, int row)> filled;

  bool White(int x, int y) const {
    int column = -1, row = -1;
    for (size_t i = 0; i < xs.size(); ++i) {
      if (x == xs[i]) return true;
      if (i + 1 < xs.size() && x > xs[i] && x < xs[i + 1]) column = static_cast<int>(i);
    }
    for (size_t j = 0; j < ys.size(); ++j) {
      if (y == ys[j]) return true;
      if (j + 1 < ys.size() && y > ys[j] && y < ys[j + 1]) row = static_cast<int>(j);
    }
    return filled(column, row);
  }
};

std::vector<int> Positions(int edge1, int from, int step, int last, int edge2) {
  std::vector<int> out{edge1};
  for (int v = from; v <= last; v += step) out.push_back(v);
  out.push_back(edge2);
  return out;
}

TEST_F(HoleScreenTest, Design6GridWithDiagonalStripesOfFilledCells) {
  DrawHole(6);
  // Verticals 21, 34, ..., 372; horizontals 21, 33, ..., 249; the fills
  // whiten the cells whose column minus row is 1 modulo 4.
  const Grid grid{Positions(8, 21, 13, 372, 385), Positions(8, 21, 12, 249, 259),
                  [](int c, int r) { return ((c - r) % 4 + 4) % 4 == 1; }};
  ASSERT_EQ(grid.xs.size(), 30u);
  ASSERT_EQ(grid.ys.size(), 22u);
  ExpectPicture(6, [&](int x, int y) { return grid.White(x, y); });
  int filled = 0;
  for (int c = 0; c < 29; ++c)
    for (int r = 0; r < 21; ++r) filled += grid.filled(c, r);
  EXPECT_EQ(filled, 152);
  // Cell (1, 0) at x 22-33, y 9-20 is white, cell (0, 0) and (2, 0) black;
  // one row down the stripe has moved one cell right.
  test::ExpectProbes({{26, 10, 15}, {15, 15, 0}, {40, 15, 0}, {40, 25, 15}, {26, 25, 0}},
                     "design 6");
}

TEST_F(HoleScreenTest, Design7GridWithStaggeredFilledCells) {
  DrawHole(7);
  // Verticals 17, 32, ..., 377; horizontals 20, 32, ..., 248. Even rows:
  // columns 1, 5, ..., 25 (from the cell at x 17-32); odd rows: columns 3,
  // 7, ..., 23 (from the cell at x 47-62).
  const Grid grid{Positions(8, 17, 15, 377, 385), Positions(8, 20, 12, 248, 259),
                  [](int c, int r) { return r % 2 == 0 ? c % 4 == 1 : c % 4 == 3; }};
  ASSERT_EQ(grid.xs.size(), 27u);
  ASSERT_EQ(grid.ys.size(), 22u);
  ExpectPicture(7, [&](int x, int y) { return grid.White(x, y); });
  test::ExpectProbes(
      {{22, 10, 15}, {12, 10, 0}, {40, 10, 0}, {50, 25, 15}, {22, 25, 0}, {382, 250, 15}},
      "design 7");
}

TEST_F(HoleScreenTest, Design8ThickIrregularGrid) {
  DrawHole(8);
  std::set<int> columns, rows;
  for (const int x : {101, 194, 287, 93, 267, 307})
    for (int d = -1; d <= 1; ++d) columns.insert(x + d);
  for (const int y : {36, 64, 92, 120, 148, 176, 204, 232, 190, 28})
    for (int d = -1; d <= 1; ++d) rows.insert(y + d);
  ExpectPicture(8, [&](int x, int y) { return In(columns, x) || In(rows, y); });
  test::ExpectProbes({{91, 100, 0},
                      {92, 100, 15},
                      {94, 100, 15},
                      {95, 100, 0},
                      {50, 26, 0},
                      {50, 27, 15},
                      {50, 29, 15},
                      {50, 30, 0}},
                     "design 8");
}

TEST_F(HoleScreenTest, Design9ThickHorizontalsWithUnevenVerticals) {
  DrawHole(9);
  std::set<int> columns;
  for (const int x : {200, 120, 300, 260, 330, 350, 368})
    for (int d = -1; d <= 1; ++d) columns.insert(x + d);
  const std::set<int> rows = Lines(36, 28, 232, 1);
  ExpectPicture(9, [&](int x, int y) { return In(columns, x) || In(rows, y); });
  test::ExpectProbes({{118, 20, 0},
                      {119, 20, 15},
                      {121, 20, 15},
                      {122, 20, 0},
                      {50, 34, 0},
                      {50, 35, 15},
                      {50, 37, 15},
                      {50, 38, 0}},
                     "design 9");
}

// --- Designs with slanting lines -----------------------------------------------

// The pixels of a line whose minor coordinate is never exactly halfway
// between two pixels: the nearest pixel at every step of the major axis.
PointSet ExactLine(int x1, int y1, int x2, int y2) {
  PointSet lit;
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int steps = x_major ? std::abs(x2 - x1) : std::abs(y2 - y1);
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    const double x = x1 + t * (x2 - x1), y = y1 + t * (y2 - y1);
    const double minor = x_major ? y : x;
    EXPECT_NE(std::abs(minor - std::floor(minor) - 0.5), 0.0) << "tie: pick another line";
    const int m = static_cast<int>(std::lround(minor));
    lit.insert(x_major ? test::Point{static_cast<int>(std::lround(x)), m}
                       : test::Point{m, static_cast<int>(std::lround(y))});
  }
  return lit;
}

// Whether some pixel of the picture outside `allowed` is lit.
void ExpectNothingElse(int design, const PointSet& allowed,
                       const std::function<bool(int, int)>& also_allowed = {}) {
  const Box hole = HoleOf(design).viewport;
  int stray = 0;
  for (int y = kInterior.y1; y <= kInterior.y2; ++y) {
    for (int x = kInterior.x1; x <= kInterior.x2; ++x) {
      if (Inside(hole, x, y) || GetPixel(x, y) == 0 || allowed.count({x, y})) continue;
      if (also_allowed && also_allowed(x, y)) continue;
      if (++stray <= 5) ADD_FAILURE() << "design " << design << ": stray pixel " << x << ", " << y;
    }
  }
  EXPECT_EQ(stray, 0);
}

void ExpectAllLit(int design, const PointSet& lit) {
  const Box hole = HoleOf(design).viewport;
  int missing = 0;
  for (const auto& [x, y] : lit) {
    if (Inside(hole, x, y)) continue;
    if (GetPixel(x, y) != 15 && ++missing <= 5)
      ADD_FAILURE() << "design " << design << ": unlit " << x << ", " << y;
  }
  EXPECT_EQ(missing, 0);
}

TEST_F(HoleScreenTest, Design4TwoInterleavedLatticesOfFlatCrosses) {
  DrawHole(4);
  PointSet crosses;
  std::vector<Probe> probes;
  const auto cross = [&](int u, int v) {
    test::Add(crosses, ExactLine(u - 7, v + 1, u + 23, v + 15));
    test::Add(crosses, ExactLine(u + 23, v + 1, u - 7, v + 15));
    // Centre and the four tips lit; the middles of the sides dark.
    probes.insert(probes.end(), {{u + 8, v + 8, 15},
                                 {u - 7, v + 1, 15},
                                 {u + 23, v + 15, 15},
                                 {u + 8, v + 1, 0},
                                 {u - 7, v + 8, 0},
                                 {u + 23, v + 8, 0}});
  };
  int count = 0;
  for (int u = 55; u < 377; u += 73)
    for (int v = 10; v < 251; v += 35) cross(u, v), ++count;
  for (int u = 20; u < 377; u += 73)
    for (int v = 29; v < 251; v += 35) cross(u, v), ++count;
  EXPECT_EQ(count, 35 + 35);
  ExpectAllLit(4, crosses);
  ExpectNothingElse(4, crosses);
  const Box hole = HoleOf(4).viewport;
  std::erase_if(probes, [&](const Probe& p) { return Inside(hole, p.x, p.y); });
  test::ExpectProbes(probes, "design 4");
}

TEST_F(HoleScreenTest, Design5DiamondsWithInnerCrossesAndFilledCentreDots) {
  DrawHole(5);
  PointSet lines;
  std::vector<Probe> probes;
  std::vector<Box> dots;
  for (int u = 55; u <= 337; u += 94) {
    for (int v = 50; v <= 220; v += 85) {
      test::Add(lines, ExactLine(u - 34, v, u, v + 30));
      test::Add(lines, ExactLine(u, v + 30, u + 34, v));
      test::Add(lines, ExactLine(u + 34, v, u, v - 30));
      test::Add(lines, ExactLine(u, v - 30, u - 34, v));
      test::Add(lines, ExactLine(u - 17, v - 15, u + 17, v + 15));
      test::Add(lines, ExactLine(u - 17, v + 15, u + 17, v - 15));
      // The dot: a circle of x radius 3 filled white; dark just outside it.
      dots.push_back({u - 3, v - 3, u + 3, v + 3});
      probes.insert(probes.end(), {{u, v, 15},
                                   {u - 3, v, 15},
                                   {u + 3, v, 15},
                                   {u, v - 2, 15},
                                   {u, v + 2, 15},
                                   {u - 5, v, 0},
                                   {u + 5, v, 0},
                                   {u, v - 4, 0},
                                   {u, v + 4, 0},
                                   {u - 34, v, 15},
                                   {u, v - 30, 15},
                                   {u - 17, v - 15, 15},
                                   {u + 17, v + 15, 15},
                                   {u - 10, v, 0}});
    }
  }
  ExpectAllLit(5, lines);
  ExpectNothingElse(5, lines, [&](int x, int y) {
    for (const Box& d : dots)
      if (Inside(d, x, y)) return true;
    return false;
  });
  const Box hole = HoleOf(5).viewport;
  std::erase_if(probes, [&](const Probe& p) { return Inside(hole, p.x, p.y); });
  test::ExpectProbes(probes, "design 5");
}

TEST_F(HoleScreenTest, Design10TwoOutlinesFilledWithLinesAndFansOfElevenRays) {
  DrawHole(10);
  // The two bodies, exactly: outlines, strokes, the small rectangles and the
  // line fill (rows whose y mod 4 is 0 or 1) between the strokes at x 50
  // and 89, outside the larger rectangle.
  for (const int dy : {0, 115}) {
    SCOPED_TRACE(dy);
    PointSet lit;
    for (int x = 30; x <= 105; ++x) lit.insert({x, 65 + dy}), lit.insert({x, 50 + dy});
    for (int y = 50; y <= 65; ++y)
      for (const int x : {30, 40, 50, 89, 99}) lit.insert({x, y + dy});
    for (int y = 40; y <= 75; ++y) lit.insert({120, y + dy});
    test::Add(lit, ExactLine(105, 65 + dy, 120, 75 + dy));
    test::Add(lit, ExactLine(120, 40 + dy, 105, 50 + dy));
    test::Add(lit, test::SolidRectangle(65, 55 + dy, 82, 60 + dy));
    test::Add(lit, test::SolidRectangle(70, 57 + dy, 77, 58 + dy));
    for (int y = 51 + dy; y <= 64 + dy; ++y)
      for (int x = 51; x <= 88; ++x)
        if (!Inside({65, 55 + dy, 82, 60 + dy}, x, y) && y % 4 < 2) lit.insert({x, y});
    // The rays leave the head at x 120 three pixels apart, one step later
    // still on the same rows.
    for (int k = -5; k <= 5; ++k) lit.insert({121, 57 + 3 * k + dy});
    test::ExpectRegion({9, 30 + dy, 121, 85 + dy}, lit, 15, 0, "body");
  }
  // At x 370 each fan ends in 11 rays 8 pixels apart.
  std::set<int> ends;
  for (int k = -5; k <= 5; ++k) ends.insert(57 + 8 * k), ends.insert(172 + 8 * k);
  for (int y = 9; y <= 258; ++y) EXPECT_EQ(Pixel(370, y), In(ends, y) ? 15 : 0) << y;
  for (int y = 9; y <= 258; ++y) EXPECT_EQ(Pixel(371, y), 0) << y;
  // Between the head and x 370 every lit pixel lies within half a pixel of
  // a ray, and each ray is lit at every step where it is not halfway.
  struct Ray {
    double y0, y1;
  };
  std::vector<Ray> rays;
  for (int k = 0; k <= 5; ++k) {
    rays.push_back({57.0 - 3 * k, 57.0 - 8 * k});
    rays.push_back({57.0 + 3 * k, 57.0 + 8 * k});
    rays.push_back({172.0 + 3 * k, 172.0 + 8 * k});
    rays.push_back({172.0 - 3 * k, 172.0 - 8 * k});
  }
  const Box hole = HoleOf(10).viewport;
  int stray = 0, missing = 0;
  for (int x = 122; x <= 384; ++x) {
    for (int y = 9; y <= 258; ++y) {
      if (Inside(hole, x, y)) continue;
      bool near = false, must = false;
      for (const Ray& r : rays) {
        if (x > 370) continue;
        const double ry = r.y0 + (r.y1 - r.y0) * (x - 120) / 250.0;
        near |= std::abs(ry - y) <= 0.5;
        must |= std::abs(ry - y) < 0.5;
      }
      const bool lit = Pixel(x, y) == 15;
      stray += lit && !near;
      missing += must && !lit;
    }
  }
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace iq
