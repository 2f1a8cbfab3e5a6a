// What the question screens should show, worked out from their layout rules
// rather than read off a drawing: the dotted outline's pixels, the colours of
// each rendition, glyph shapes taken from the kernel's font, and checks that
// compare whole regions with such a model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "question_fixture.h"
#include "state/program_state.h"

namespace iq::test {

using Point = std::pair<int, int>;  // (x, y) on the screen
using PointSet = std::set<Point>;

// The question background that the wipe leaves, the clock and cursor colour,
// and the caption colour of a rendition.
inline int Background(bool color) { return color ? 1 : 0; }
inline int ClockColour(bool color) { return color ? 10 : 15; }
inline int CaptionColour(bool color) { return color ? 14 : 15; }

// The dotted line style's 16-bit pattern, its first bit at a line's start.
inline constexpr uint16_t kDottedPattern = 0x3333;

inline bool DottedBit(int step) { return ((kDottedPattern >> (15 - step % 16)) & 1) != 0; }

// The pixels of a dotted Rectangle: four sides drawn clockwise from the
// top-left corner, each starting the pattern afresh.
inline PointSet DottedRectangle(int x1, int y1, int x2, int y2) {
  PointSet lit;
  for (int i = 0; i <= x2 - x1; ++i) {
    if (DottedBit(i)) lit.insert({x1 + i, y1});  // top, left to right
    if (DottedBit(i)) lit.insert({x2 - i, y2});  // bottom, right to left
  }
  for (int i = 0; i <= y2 - y1; ++i) {
    if (DottedBit(i)) lit.insert({x2, y1 + i});  // right, downwards
    if (DottedBit(i)) lit.insert({x1, y2 - i});  // left, upwards
  }
  return lit;
}

// The pixels of a solid Rectangle's outline.
inline PointSet SolidRectangle(int x1, int y1, int x2, int y2) {
  PointSet lit;
  for (int x = x1; x <= x2; ++x) lit.insert({x, y1}), lit.insert({x, y2});
  for (int y = y1; y <= y2; ++y) lit.insert({x1, y}), lit.insert({x2, y});
  return lit;
}

inline PointSet Shifted(const PointSet& set, int dx, int dy) {
  PointSet out;
  for (const auto& [x, y] : set) out.insert({x + dx, y + dy});
  return out;
}

inline void Add(PointSet& to, const PointSet& more) { to.insert(more.begin(), more.end()); }

// The lit pixels of `text` in the 8 x 8 font at `size`, as the kernel draws
// it at (0, 0) on an empty screen (the glyph shapes are the kernel's).
inline PointSet GlyphPixels(const std::string& text, int size) {
  SetViewPort(0, 0, 639, 349, true);
  SetFillStyle(1, 0);
  Bar(0, 0, 639, 60);
  SetTextStyle(kDefaultFont, 0, size);
  SetColor(15);
  OutTextXY(0, 0, text);
  PointSet lit;
  for (int y = 0; y <= 60; ++y)
    for (int x = 0; x < 640; ++x)
      if (GetPixel(x, y) != 0) lit.insert({x, y});
  Bar(0, 0, 639, 60);
  SetTextStyle(kDefaultFont, 0, 1);
  return lit;
}

// Expects every pixel of the screen box to have the colour `want(x, y)`
// (a negative value skips the pixel); reports the first few mismatches.
inline void ExpectColours(const Box& box, const std::function<int(int, int)>& want,
                          const std::string& what) {
  int wrong = 0;
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      const int colour = want(x, y);
      const int got = GetPixel(x, y);
      if (colour < 0 || got == colour) continue;
      if (++wrong <= 5)
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << got << ", expected "
                      << colour;
    }
  }
  EXPECT_EQ(wrong, 0) << what << ": wrong pixels in " << box;
}

// Expects `on` where `lit(x, y)` holds and `off` elsewhere in the box.
inline void ExpectRegion(const Box& box, const std::function<bool(int, int)>& lit, int on, int off,
                         const std::string& what) {
  ExpectColours(
      box, [&](int x, int y) { return lit(x, y) ? on : off; }, what);
}

inline void ExpectRegion(const Box& box, const PointSet& lit, int on, int off,
                         const std::string& what) {
  ExpectRegion(
      box,
      [&](int x, int y) {
        return lit.count({x, y}) > 0;
      },
      on, off, what);
}

inline bool Inside(const Box& b, int x, int y) {
  return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

// A probe: the colour expected at one screen pixel.
struct Probe {
  int x, y;
  int colour;
};

inline void ExpectProbes(const std::vector<Probe>& probes, const std::string& what) {
  for (const Probe& p : probes) {
    EXPECT_EQ(GetPixel(p.x, p.y), p.colour) << what << " at (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace iq::test
