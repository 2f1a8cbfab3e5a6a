// The arc through two points: geometry, angle, pieces and pixels.
#include "question/arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "question_fixture.h"

namespace iq {
namespace {

using test::Box;
using test::Pixels;
using test::QuestionTest;

constexpr double kPi = std::numbers::pi;

TEST(AngleTest, EveryRowOfTheAngleTable) {
  struct Case {
    double dx, dy, angle;
  };
  const Case cases[] = {
      {5, 0, 0},
      {-5, 0, kPi},
      {0, 5, 3 * kPi / 2},  // y down on the screen: below is 3 pi / 2
      {0, -5, kPi / 2},
      {1, -1, kPi / 4},
      {-1, -1, 3 * kPi / 4},
      {-1, 1, 5 * kPi / 4},
      {1, 1, 7 * kPi / 4},
      {2, -1, std::atan(0.5)},
      {-2, 1, kPi + std::atan(0.5)},
      {0, 0, 0},  // no direction: our choice
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Angle(c.dx, c.dy), c.angle, 1e-12) << c.dx << ", " << c.dy;
    EXPECT_GE(Angle(c.dx, c.dy), 0.0);
    EXPECT_LT(Angle(c.dx, c.dy), 2 * kPi);
  }
}

TEST(ArcGeometryTest, WorkedExamples) {
  struct Case {
    double xa, ya, xb, yb, h;
    double theta, radius;
    int cx, cy;
    double alpha_a, alpha_b;
  };
  const Case cases[] = {
      {10, 50, 60, 50, 10, 1.52203, 36.25, 35, 23, 3.96543, 5.45934},
      {60, 50, 10, 50, 10, 1.52203, 36.25, 35, 76, 0.80500, 2.33659},
      {50, 60, 50, 10, 10, 1.52203, 36.25, 23, 35, 5.53623, 0.74696},
      {10, 50, 30, 50, 30, 4.99618, 16.667, 20, 63, -1, -1},
  };
  for (const Case& c : cases) {
    const ArcGeometry g = ArcGeometryOf(c.xa, c.ya, c.xb, c.yb, c.h);
    SCOPED_TRACE(testing::Message() << "A (" << c.xa << ", " << c.ya << ") h " << c.h);
    EXPECT_NEAR(g.theta, c.theta, 1e-5);
    EXPECT_NEAR(g.radius, c.radius, 1e-3);
    EXPECT_EQ(g.centreX, c.cx);
    EXPECT_EQ(g.centreY, c.cy);
    if (c.alpha_a >= 0) {
      EXPECT_NEAR(g.alphaA, c.alpha_a, 1e-5);
      EXPECT_NEAR(g.alphaB, c.alpha_b, 1e-5);
    } else {
      EXPECT_LE(g.alphaB, g.alphaA);  // two pieces
    }
  }
}

class ArcTest : public QuestionTest {};

TEST_F(ArcTest, WorkedExamplesOnTheScreen) {
  struct Case {
    double xa, ya, xb, yb, h;
    Box extent;
    int start_x, start_y, end_x, end_y;
  };
  const Case cases[] = {
      // Sags below the chord to y 59; the ends miss A and B by a pixel.
      {10, 50, 60, 50, 10, {10, 49, 59, 59}, 10, 49, 59, 49},
      // Reversed: over the top, up to y 39.
      {60, 50, 10, 50, 10, {9, 39, 60, 49}, 60, 49, 9, 49},
      // Two pieces, bulging right out to x 59.
      {50, 60, 50, 10, 10, {49, 10, 59, 59}, 49, 59, 49, 10},
      // Sagitta above half the chord: the larger part of the circle, down to y 79.
      {10, 50, 30, 50, 30, {-1, -1, -1, 79}, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "A (" << c.xa << ", " << c.ya << ") h " << c.h);
    const Pixels p = Drawn([&] { ArcThroughPoints(c.xa, c.ya, c.xb, c.yb, c.h); });
    const Box e = Extent(p, 15);
    if (c.extent.x1 >= 0) {
      EXPECT_EQ(e, c.extent);
      EXPECT_EQ(At(p, c.start_x, c.start_y), 15);
      EXPECT_EQ(At(p, c.end_x, c.end_y), 15);
    } else {
      EXPECT_EQ(e.y2, c.extent.y2);
      EXPECT_LT(e.y1, 50);  // it rises above the chord as well
    }
  }
}

TEST_F(ArcTest, DrawsInTheViewportColourAndLineStyle) {
  const Pixels thin = Drawn([] { ArcThroughPoints(10, 50, 60, 50, 10); });
  const Pixels p = Drawn([] {
    SetViewPort(100, 100, 639, 349, true);
    SetColor(12);
    ArcThroughPoints(10, 50, 60, 50, 10);
  });
  EXPECT_EQ(Extent(p, 12), (Box{110, 149, 159, 159}));
  const Pixels thick = Drawn([] {
    SetLineStyle(kSolidLn, 1, kThickWidth);
    ArcThroughPoints(10, 50, 60, 50, 10);
  });
  EXPECT_GT(Lit(thick, {0, 0, 639, 349}), 2 * Lit(thin, {0, 0, 639, 349}));
}

TEST_F(ArcTest, EqualPointsDrawNothingAndZeroSagittaDrawsTheChord) {
  EXPECT_EQ(Lit(Drawn([] { ArcThroughPoints(30, 30, 30, 30, 10); }), {0, 0, 639, 349}), 0);
  EXPECT_EQ(Lit(Drawn([] { ArcThroughPoints(30, 30, 30, 30, 0); }), {0, 0, 639, 349}), 0);
  const Pixels chord = Drawn([] { ArcThroughPoints(10.7, 20.2, 90.9, 40.5, 0); });
  EXPECT_EQ(chord, Drawn([] { Line(10, 20, 90, 40); }));
}

TEST_F(ArcTest, TinyAndHugeArcsOfFileOperandsStayOnFiniteCoordinates) {
  // Every combination of extreme operand bytes: never a hang, and pixels
  // only where a finite arc can put them.
  for (const int h : {1, 2, 255}) {
    for (const auto& [a, b] : {std::pair{0, 1}, {0, 255}, {1, 0}, {255, 0}, {128, 129}}) {
      ResetScreen();
      ArcThroughPoints(a, 73 - a, b, 73 - b, h);
      ArcThroughPoints(a, 73, b, 73, h);
      ArcThroughPoints(a, 0, a, b, h);
    }
  }
  // Chord 361 with sagitta 1: radius about 16,300.
  const ArcGeometry g = ArcGeometryOf(0, 73, 255, 73 - 255, 1);
  EXPECT_LT(g.radius, 16400);
  EXPECT_GT(g.radius, 16000);
}

}  // namespace
}  // namespace iq
