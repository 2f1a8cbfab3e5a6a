// Bars, 3-D bars, clearing and flood fill: patterns, clipping, faces and cost.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics_fixture.h"
#include "platform/costs.h"
#include "platform/graphics.h"

namespace iq {
namespace {

using test::GraphicsTest;

// The twelve fill patterns, top row first, MSB = leftmost pixel.
constexpr std::array<std::array<uint8_t, 8>, 12> kPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
}};

int PatternColor(int pattern, int x, int y, int fill, int bk) {
  const uint8_t row = kPatterns[static_cast<size_t>(pattern)][static_cast<size_t>(y % 8)];
  return ((row >> (7 - x % 8)) & 1) ? fill : bk;
}

class FillTest : public GraphicsTest {
 protected:
  // Expects the screen rectangle to show `pattern` in screen-aligned tiles.
  static void ExpectPattern(int pattern, int x1, int y1, int x2, int y2, int fill, int bk) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        ASSERT_EQ(GetPixel(x, y), PatternColor(pattern, x, y, fill, bk))
            << "pattern " << pattern << " at " << x << "," << y;
      }
    }
  }
};

TEST_F(FillTest, EveryPatternTilesTheScreenWithFillAndBackgroundColours) {
  for (int pattern = 0; pattern < 12; ++pattern) {
    Start();
    SetBkColor(1);
    SetFillStyle(pattern, 14);
    Bar(3, 5, 20, 22);
    ExpectPattern(pattern, 3, 5, 20, 22, 14, 1);
    // The tile stays aligned to the screen, not to the viewport or the bar.
    SetViewPort(101, 103, 300, 300, true);
    Bar(0, 0, 17, 17);
    ExpectPattern(pattern, 101, 103, 118, 120, 14, 1);
    EXPECT_EQ(CountColor(0, 0, 639, 349, 0), 640 * 350 - 2 * 18 * 18);  // no outline either
  }
}

TEST_F(FillTest, BarTakesCornersInAnyOrderAndClipsAtTheScreenEdge) {
  SetFillStyle(1, 4);
  Bar(20, 30, 10, 25);
  EXPECT_EQ(CountColor(10, 25, 20, 30, 4), 11 * 6);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 4), 11 * 6);
  Start();
  SetFillStyle(1, 1);
  EXPECT_EQ(Cost([] { Bar(576, 0, 640, 347); }), 64 * 348 * cost::kFillPixel_us);
  EXPECT_EQ(CountColor(576, 0, 639, 347, 1), 64 * 348);
  EXPECT_EQ(CountColor(0, 348, 639, 349, 1), 0);
}

TEST_F(FillTest, ClearViewPortPaintsTheViewportInTheBackgroundColour) {
  SetFillStyle(1, 4);
  Bar(0, 0, 639, 349);
  SetBkColor(2);
  SetFillStyle(9, 14);  // the fill style plays no part
  SetViewPort(10, 20, 29, 29, true);
  EXPECT_EQ(Cost([] { ClearViewPort(); }), 20 * 10 * cost::kFillPixel_us);
  EXPECT_EQ(CountColor(10, 20, 29, 29, 2), 200);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 4), 640 * 350 - 200);
}

TEST_F(FillTest, FloodFillIsFourConnectedAndNeverLeaksThroughDiagonals) {
  Rectangle(10, 10, 110, 110);
  Line(10, 10, 110, 110);
  Line(10, 110, 60, 60);
  SetFillStyle(1, 4);
  FloodFill(80, 30, 15);  // above the diagonal
  for (int y = 11; y < 110; ++y) {
    for (int x = 11; x < 110; ++x) {
      if (GetPixel(x, y) == 15) continue;
      ASSERT_EQ(GetPixel(x, y), x > y ? 4 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(CountColor(0, 0, 639, 9, 4) + CountColor(0, 111, 639, 349, 4), 0);
}

TEST_F(FillTest, PatternedFillInTheBorderColourStillCoversTheArea) {
  Rectangle(10, 10, 60, 40);
  SetFillStyle(11, 15);  // close dots in the border colour
  const int64_t cost_us = Cost([] { FloodFill(30, 20, 15); });
  ExpectPattern(11, 11, 11, 59, 39, 15, 0);
  EXPECT_EQ(cost_us, 49 * 29 * cost::kFillPixel_us);
  // A fill in the colour the area already has ends as well.
  SetFillStyle(1, 0);
  FloodFill(30, 20, 4);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 15), 0);
}

TEST_F(FillTest, FloodFillStopsAtTheBorderAndTheViewport) {
  struct Case {
    const char* what;
    int vx1, vy1, vx2, vy2;  // viewport
    int seed_x, seed_y, border;
    int filled;  // pixels turned to 4
  };
  // A white 21 x 21 frame at (200, 100): 19 x 19 inside.
  constexpr Case kCases[] = {
      {"inside", 0, 0, 639, 349, 210, 110, 15, 19 * 19},
      {"border 255 acts as 15", 0, 0, 639, 349, 210, 110, 255, 19 * 19},
      {"outside to the viewport edges", 0, 0, 639, 349, 5, 5, 15, 640 * 350 - 21 * 21},
      {"seed on the border", 0, 0, 639, 349, 200, 105, 15, 0},
      {"seed outside the viewport", 0, 0, 99, 99, 150, 50, 15, 0},
      {"negative seed", 0, 0, 639, 349, -1, 5, 15, 0},
      {"bounded by the viewport", 300, 200, 399, 299, 5, 5, 15, 100 * 100},
      {"viewport cuts the frame", 195, 95, 209, 109, 10, 10, 15, 9 * 9},
  };
  for (const Case& c : kCases) {
    Start();
    Rectangle(200, 100, 220, 120);
    SetViewPort(c.vx1, c.vy1, c.vx2, c.vy2, true);
    SetFillStyle(1, 4);
    const int64_t cost_us = Cost([&] { FloodFill(c.seed_x, c.seed_y, c.border); });
    EXPECT_EQ(CountColor(0, 0, 639, 349, 4), c.filled) << c.what;
    EXPECT_EQ(CountColor(0, 0, 639, 349, 15), 80) << c.what;
    EXPECT_EQ(cost_us, c.filled * cost::kFillPixel_us) << c.what;
  }
}

// The 3-D bars of the screens with the seeds that whiten their faces.
struct Panel {
  int x1, y1, x2, y2, depth;
  int top_x, top_y, right_x, right_y;
};
constexpr Panel kPanels[] = {
    {40, 290, 540, 315, 5, 60, 288, 542, 300}, {100, 80, 500, 200, 30, 140, 70, 510, 150},
    {45, 40, 520, 280, 25, 60, 30, 530, 100},  {5, 166, 627, 346, 4, 19, 164, 629, 200},
    {45, 14, 600, 160, 4, 60, 12, 602, 50},
};

// Where a face lies: the top face row by row, the right face column by column.
struct Face {
  const Panel& p;
  bool top;
  double Shift() const { return p.depth * 3 / 4; }
  // Strictly inside, one pixel away from every edge.
  bool Inside(int x, int y) const {
    if (top) {
      if (y <= p.y1 - Shift() || y >= p.y1) return false;
      const double t = (p.y1 - y) / Shift();
      return x > p.x1 + t * p.depth + 1 && x < p.x2 + t * p.depth - 1;
    }
    if (x <= p.x2 || x >= p.x2 + p.depth) return false;
    const double s = static_cast<double>(x - p.x2) / p.depth;
    return y > p.y1 - s * Shift() + 1 && y < p.y2 - s * Shift() - 1;
  }
  // Within the outline, edges included, one pixel of slack for rasterising.
  bool Within(int x, int y) const {
    if (top) {
      if (y < p.y1 - Shift() || y > p.y1) return false;
      const double t = (p.y1 - y) / Shift();
      return x >= p.x1 + t * p.depth - 1 && x <= p.x2 + t * p.depth + 1;
    }
    if (x < p.x2 || x > p.x2 + p.depth) return false;
    const double s = static_cast<double>(x - p.x2) / p.depth;
    return y >= p.y1 - s * Shift() - 1 && y <= p.y2 - s * Shift() + 1;
  }
};

TEST_F(FillTest, EveryScreensFaceSeedFillsExactlyItsFace) {
  for (const Panel& p : kPanels) {
    for (const bool top : {true, false}) {
      const Face face{p, top};
      const int sx = top ? p.top_x : p.right_x;
      const int sy = top ? p.top_y : p.right_y;
      SCOPED_TRACE(testing::Message() << "Bar3D(" << p.x1 << "," << p.y1 << "," << p.x2 << ","
                                      << p.y2 << "," << p.depth << ") seed " << sx << "," << sy);
      Start();
      SetFillStyle(1, 1);
      Bar(0, 0, 639, 349);  // a blue screen shows what Bar3D leaves unfilled
      SetColor(15);
      SetFillStyle(1, 0);
      Bar3D(p.x1, p.y1, p.x2, p.y2, p.depth, true);
      ASSERT_TRUE(face.Inside(sx, sy));
      ASSERT_EQ(GetPixel(sx, sy), 1) << "the face was filled by Bar3D";
      const std::vector<uint8_t> before = Snapshot();
      SetFillStyle(1, 15);
      FloodFill(sx, sy, 255);
      for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
          const uint8_t was = before[static_cast<size_t>(y * 640 + x)];
          if (face.Inside(x, y)) {
            ASSERT_EQ(GetPixel(x, y), 15) << x << "," << y;
          }
          if (was != GetPixel(x, y)) {
            ASSERT_TRUE(face.Within(x, y)) << "leak at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST_F(FillTest, DottedBackgroundFillsAroundThePanelsAndNeverEntersThem) {
  // The intro panel with an empty front, then the age panel with a black
  // one, their faces whitened, then the dots from (5, 5).
  const Panel& intro = kPanels[2];
  const Panel& age = kPanels[0];
  SetColor(15);
  SetFillStyle(0, 15);
  Bar3D(intro.x1, intro.y1, intro.x2, intro.y2, intro.depth, true);
  SetFillStyle(1, 15);
  FloodFill(intro.top_x, intro.top_y, 15);
  FloodFill(intro.right_x, intro.right_y, 15);
  SetFillStyle(1, 0);
  Bar3D(age.x1, age.y1, age.x2, age.y2, age.depth, true);
  SetFillStyle(1, 15);
  FloodFill(age.top_x, age.top_y, 255);
  FloodFill(age.right_x, age.right_y, 255);
  SetFillStyle(11, 9);
  FloodFill(5, 5, 255);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool in_panel = false;
      for (const Panel* p : {&intro, &age}) {
        const bool front = x >= p->x1 && x <= p->x2 && y >= p->y1 && y <= p->y2;
        in_panel = in_panel || front || Face{*p, true}.Within(x, y) || Face{*p, false}.Within(x, y);
        if (front && x > p->x1 && x < p->x2 && y > p->y1 && y < p->y2) {
          ASSERT_EQ(GetPixel(x, y), 0) << "front at " << x << "," << y;
        }
        if (Face{*p, true}.Inside(x, y) || Face{*p, false}.Inside(x, y)) {
          ASSERT_EQ(GetPixel(x, y), 15) << "face at " << x << "," << y;
        }
      }
      if (!in_panel) {
        ASSERT_EQ(GetPixel(x, y), PatternColor(11, x, y, 9, 0)) << x << "," << y;
      }
    }
  }
}

TEST_F(FillTest, Bar3DFillsTheFrontAndOutlinesTheFaces) {
  SetColor(14);
  SetFillStyle(1, 4);
  Bar3D(100, 100, 200, 150, 20, true);  // back edges 20 right, 15 up
  EXPECT_EQ(CountColor(101, 101, 199, 149, 4), 99 * 49);
  const std::pair<int, int> outline[] = {{100, 100}, {200, 100}, {200, 150}, {100, 150},
                                         {150, 100}, {100, 125}, {120, 85},  {170, 85},
                                         {220, 85},  {220, 135}, {210, 143}, {110, 93}};
  for (const auto& [x, y] : outline) EXPECT_EQ(GetPixel(x, y), 14) << x << "," << y;
  EXPECT_EQ(GetPixel(221, 85), 0);
  EXPECT_EQ(GetPixel(220, 84), 0);
  EXPECT_EQ(GetPixel(150, 90), 0);  // faces are not filled
  EXPECT_EQ(GetPixel(210, 120), 0);
  Start();
  Bar3D(100, 100, 200, 150, 20, false);
  EXPECT_EQ(GetPixel(120, 85), 0) << "top face drawn without the flag";
  EXPECT_EQ(GetPixel(110, 93), 0);
  EXPECT_EQ(GetPixel(220, 100), 15);
  EXPECT_EQ(GetPixel(210, 143), 15);
  EXPECT_EQ(GetPixel(210, 93), 15);
}

TEST_F(FillTest, Bar3DUsesTheLineStyleAndChargesFillAndStrokes) {
  SetLineStyle(kDottedLn, 0, kNormWidth);
  SetFillStyle(1, 4);
  const int64_t cost_us = Cost([] { Bar3D(100, 100, 115, 110, 0, false); });
  // Each side restarts the pattern: the top runs rightwards, the left side
  // upwards ends on its set bit 10 at (100, 100); the bottom runs leftwards.
  EXPECT_EQ(Art(100, 100, 115, 100), std::vector<std::string>{"F4FF44FF44FF44FF"});
  EXPECT_EQ(Art(100, 110, 115, 110), std::vector<std::string>{"FF44FF44FF44FF4F"});
  // A 16 x 11 front; dotted sides of 16, 11, 16 and 11 pixels (8, 5, 8, 5
  // set), and a right face of depth 0: two single pixels (unset) and the
  // right side again (5).
  EXPECT_EQ(cost_us, 16 * 11 * cost::kFillPixel_us + (8 + 5 + 8 + 5 + 5) * cost::kStrokePixel_us);
}

}  // namespace
}  // namespace iq
