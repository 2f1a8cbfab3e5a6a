// Circles and elliptical arcs: the pixel shape, closed outlines, angle ranges,
// thickness, huge radii and cost.
#include <algorithm>
#include <climits>
#include <compare>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "graphics_fixture.h"
#include "platform/costs.h"
#include "platform/graphics.h"

namespace iq {
namespace {

using test::GraphicsTest;

struct Offset {
  int dx, dy_up;  // from the centre, y up
  auto operator<=>(const Offset&) const = default;
};
using Outline = std::set<Offset>;

constexpr int kCx = 320, kCy = 175;

Outline OutlineAround(int cx, int cy, int color = 15) {
  Outline set;
  for (int y = 0; y < Screen().height_px; ++y) {
    for (int x = 0; x < Screen().width_px; ++x) {
      if (GetPixel(x, y) == color) set.insert({x - cx, cy - y});
    }
  }
  return set;
}

struct Box {
  int x1 = INT_MAX, x2 = INT_MIN, y1 = INT_MAX, y2 = INT_MIN;
  bool operator==(const Box&) const = default;
};

Box BoxOf(const Outline& o) {
  Box b;
  for (const Offset& p : o) {
    b.x1 = std::min(b.x1, p.dx), b.x2 = std::max(b.x2, p.dx);
    b.y1 = std::min(b.y1, p.dy_up), b.y2 = std::max(b.y2, p.dy_up);
  }
  return b;
}

class EllipseTest : public GraphicsTest {
 protected:
  // Fills from the centre and checks that the fill stayed inside the box.
  void ExpectClosed(int rx, int ry) {
    SetFillStyle(1, 4);
    FloodFill(kCx, kCy, 15);
    EXPECT_EQ(CountColor(0, 0, 639, 349, 4), CountColor(kCx - rx, kCy - ry, kCx + rx, kCy + ry, 4))
        << "the fill leaked out of " << rx << " x " << ry;
    EXPECT_EQ(GetPixel(kCx - rx - 1, kCy), 0);
  }
};

TEST_F(EllipseTest, CircleIsCorrectedForThePixelShape) {
  struct Case {
    int r, ry;
  };
  constexpr Case kCases[] = {{0, 0},   {1, 1},   {2, 1},   {5, 4},    {10, 7},
                             {20, 15}, {21, 15}, {48, 35}, {100, 73}, {150, 109}};
  for (const Case& c : kCases) {
    Start();
    Circle(kCx, kCy, c.r);
    const Outline o = OutlineAround(kCx, kCy);
    EXPECT_EQ(BoxOf(o), (Box{-c.r, c.r, -c.ry, c.ry})) << "r " << c.r;
    if (c.r == 0) {
      EXPECT_EQ(o.size(), 1u);
    }
  }
}

TEST_F(EllipseTest, OutlinesAreSymmetricAndClosed) {
  struct Case {
    int rx, ry;
  };
  constexpr Case kCases[] = {{1, 1},  {3, 2},   {8, 1},   {1, 8},   {50, 3},
                             {3, 50}, {40, 40}, {90, 20}, {20, 90}, {170, 160}};
  for (const Case& c : kCases) {
    Start();
    Ellipse(kCx, kCy, 0, 360, c.rx, c.ry);
    const Outline o = OutlineAround(kCx, kCy);
    EXPECT_EQ(BoxOf(o), (Box{-c.rx, c.rx, -c.ry, c.ry})) << c.rx << " x " << c.ry;
    for (const Offset& p : o) {
      ASSERT_TRUE(o.count({-p.dx, p.dy_up}) && o.count({p.dx, -p.dy_up}))
          << c.rx << " x " << c.ry << " at " << p.dx << "," << p.dy_up;
    }
    if (c.rx > 1 && c.ry > 1) ExpectClosed(c.rx, c.ry);
  }
}

TEST_F(EllipseTest, RandomCirclesHoldTheirFill) {
  for (int r = 2; r <= 170; r += 3) {
    Start();
    Circle(kCx, kCy, r);
    const int ry = (70 * r + 48) / 96;
    ExpectClosed(r, ry);
  }
}

TEST_F(EllipseTest, ArcsKeepThePixelsInTheirAngleRange) {
  struct Case {
    int start, end;
    std::function<bool(Offset)> in;  // strictly inside the range
    std::function<bool(Offset)> allowed;
  };
  const auto q1 = [](Offset p) { return p.dx >= 0 && p.dy_up >= 0; };
  const auto q2 = [](Offset p) { return p.dx <= 0 && p.dy_up >= 0; };
  const auto q4 = [](Offset p) { return p.dx >= 0 && p.dy_up <= 0; };
  const auto upper = [](Offset p) { return p.dy_up >= 0; };
  const auto right = [](Offset p) { return p.dx >= 0; };
  const auto strict = [](std::function<bool(Offset)> f, bool x_axis, bool y_axis) {
    return [=](Offset p) { return f(p) && (!x_axis || p.dy_up != 0) && (!y_axis || p.dx != 0); };
  };
  const Case kCases[] = {
      {0, 90, strict(q1, true, true), q1},
      {90, 180, strict(q2, true, true), q2},
      {-90, 0, strict(q4, true, true), q4},
      {270, 360, strict(q4, true, true), q4},
      {450, 540, strict(q2, true, true), q2},  // beyond 360: normalised
      {0, 180, strict(upper, true, false), upper},
      {270, 90, strict(right, false, true), right},  // end below start wraps through 0
      {-30, 400, [](Offset) { return true; }, [](Offset) { return true; }},
  };
  Ellipse(kCx, kCy, 0, 360, 60, 40);
  const Outline full = OutlineAround(kCx, kCy);
  for (const Case& c : kCases) {
    Start();
    Ellipse(kCx, kCy, c.start, c.end, 60, 40);
    const Outline arc = OutlineAround(kCx, kCy);
    for (const Offset& p : full) {
      if (!c.in(p)) continue;
      EXPECT_TRUE(arc.count(p)) << c.start << ".." << c.end << " lacks " << p.dx << "," << p.dy_up;
    }
    for (const Offset& p : arc) {
      EXPECT_TRUE(full.count(p) && c.allowed(p))
          << c.start << ".." << c.end << " has " << p.dx << "," << p.dy_up;
    }
  }
}

TEST_F(EllipseTest, ArcEndsFollowTheParametricAngle) {
  // Parametric 45 degrees on a 60 x 20 ellipse is at (42.4, 14.1), far from
  // the polar 45 degrees at (19, 19).
  Ellipse(kCx, kCy, 0, 45, 60, 20);
  const Outline arc = OutlineAround(kCx, kCy);
  EXPECT_TRUE(arc.count({43, 14}) || arc.count({42, 14}));
  EXPECT_EQ(BoxOf(arc).x1, 42);
  Start();
  Ellipse(kCx, kCy, 45, 45, 40, 40);  // a single direction
  EXPECT_LE(OutlineAround(kCx, kCy).size(), 1u);
}

TEST_F(EllipseTest, ThicknessWidensTheOutlineButThePatternIsIgnored) {
  Circle(kCx, kCy, 40);
  const Outline thin = OutlineAround(kCx, kCy);
  Start();
  SetLineStyle(kDottedLn, 0, kNormWidth);
  Circle(kCx, kCy, 40);
  EXPECT_EQ(OutlineAround(kCx, kCy), thin) << "circles must not use the line pattern";
  Start();
  SetLineStyle(kDottedLn, 0, kThickWidth);
  Circle(kCx, kCy, 40);
  const Outline thick = OutlineAround(kCx, kCy);
  EXPECT_TRUE(std::includes(thick.begin(), thick.end(), thin.begin(), thin.end()));
  EXPECT_GT(thick.size(), 2 * thin.size());
  EXPECT_EQ(BoxOf(thick), (Box{-41, 41, -30, 30}));
  for (const Offset& p : thick) {
    const bool near = thin.count({p.dx, p.dy_up}) || thin.count({p.dx - 1, p.dy_up}) ||
                      thin.count({p.dx + 1, p.dy_up}) || thin.count({p.dx, p.dy_up - 1}) ||
                      thin.count({p.dx, p.dy_up + 1});
    ASSERT_TRUE(near) << p.dx << "," << p.dy_up;
  }
}

TEST_F(EllipseTest, HugeRadiiDrawOnlyWhatReachesTheScreen) {
  // A circle of radius 1,000,000 whose top touches row 175.
  Ellipse(kCx, kCy + 1'000'000, 0, 360, 1'000'000, 1'000'000);
  EXPECT_EQ(GetPixel(kCx, kCy), 15);
  EXPECT_EQ(GetPixel(kCx, kCy + 1), 0);
  EXPECT_EQ(GetPixel(kCx, kCy - 1), 0);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 15), CountColor(0, kCy - 1, 639, kCy + 1, 15));
  Start();
  for (const int r : {INT_MAX, 100'000'000}) {
    Circle(kCx, kCy, r);          // the screen lies inside
    Circle(INT_MIN, INT_MIN, r);  // the screen lies outside
    Ellipse(0, 0, INT_MIN, INT_MAX, r, r);
  }
  EXPECT_EQ(CountColor(0, 0, 639, 349, 15), 0);
}

TEST_F(EllipseTest, NegativeRadiiDrawNothing) {
  Circle(kCx, kCy, -5);
  Ellipse(kCx, kCy, 0, 360, -5, 5);
  Ellipse(kCx, kCy, 0, 360, 5, INT_MIN);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 15), 0);
}

TEST_F(EllipseTest, CostCountsOnScreenPixelsWhateverTheViewport) {
  const int64_t full = Cost([] { Circle(kCx, kCy, 30); });
  EXPECT_EQ(full, CountColor(0, 0, 639, 349, 15) * cost::kStrokePixel_us);
  Start();
  SetViewPort(kCx, kCy, kCx + 5, kCy + 5, true);
  EXPECT_EQ(Cost([] { Circle(0, 0, 30); }), full);
  EXPECT_LT(CountColor(0, 0, 639, 349, 15), 10);
}

}  // namespace
}  // namespace iq
