// The kernel's fast raster paths against plain per-pixel versions of the
// same rules, on many random scenes: flood fill, lines and 8 x 8 text must
// give the same framebuffer and charge the same virtual time.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/costs.h"
#include "platform/fill_patterns.h"
#include "platform/graphics.h"

namespace iq {
namespace {

using test::GraphicsTest;

constexpr int kW = 640, kH = 350;
constexpr int kScenes = 60;

struct Clip {
  int x1 = 0, y1 = 0, x2 = kW - 1, y2 = kH - 1;
  bool Contains(int64_t x, int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class ReferenceTest : public GraphicsTest {
 protected:
  int Random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A viewport that clips, or the whole screen; returns its screen rectangle.
  Clip RandomViewport() {
    if (Random(0, 2) == 0) {
      SetViewPort(0, 0, kW - 1, kH - 1, true);
      return {};
    }
    Clip c{Random(0, kW - 1), Random(0, kH - 1), 0, 0};
    c.x2 = Random(c.x1, kW - 1);
    c.y2 = Random(c.y1, kH - 1);
    SetViewPort(c.x1, c.y1, c.x2, c.y2, true);
    return c;
  }

  // Outlines in `color` over noise in other colours, drawn on the whole screen.
  void RandomScene(int color) {
    SetViewPort(0, 0, kW - 1, kH - 1, true);
    for (int i = 0, n = Random(0, 40); i < n; ++i) {
      SetFillStyle(Random(0, 11), Random(0, 15));
      Bar(Random(0, kW), Random(0, kH), Random(0, kW), Random(0, kH));
    }
    SetLineStyle(0, 0, 1);
    SetColor(color);
    for (int i = 0, n = Random(0, 60); i < n; ++i) {
      Line(Random(-50, kW + 50), Random(-50, kH + 50), Random(-50, kW + 50), Random(-50, kH + 50));
    }
    for (int i = 0, n = Random(0, 4); i < n; ++i) {
      Circle(Random(0, kW), Random(0, kH), Random(1, 200));
    }
  }

  std::mt19937 rng_{20261222};
};

// Pixels that differ between two framebuffers.
int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int count = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
  return count + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

// 4-connected region of the screen as it was, then painted in the style.
std::vector<uint8_t> ReferenceFlood(std::vector<uint8_t> px, const Clip& clip, int sx, int sy,
                                    uint8_t border, int pattern, uint8_t color, uint8_t bk,
                                    int64_t& filled) {
  std::vector<bool> seen(px.size(), false);
  std::deque<std::pair<int, int>> queue;
  std::vector<std::pair<int, int>> region;
  filled = 0;
  if (!clip.Contains(sx, sy)) return px;
  queue.push_back({sx, sy});
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const size_t i = static_cast<size_t>(y) * kW + x;
    if (!clip.Contains(x, y) || seen[i] || px[i] == border) continue;
    seen[i] = true;
    region.push_back({x, y});
    queue.insert(queue.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
  }
  for (const auto& [x, y] : region) {
    px[static_cast<size_t>(y) * kW + x] = FillBitAt(pattern, x, y) ? color : bk;
  }
  filled = static_cast<int64_t>(region.size());
  return px;
}

TEST_F(ReferenceTest, FloodFillMatchesAPixelByPixelFill) {
  for (int scene = 0; scene < kScenes; ++scene) {
    const uint8_t border = static_cast<uint8_t>(Random(0, 15));
    RandomScene(border);
    const Clip clip = RandomViewport();
    const int pattern = Random(0, 11);
    const uint8_t color = static_cast<uint8_t>(Random(0, 15));
    const uint8_t bk = static_cast<uint8_t>(Random(0, 15));
    SetFillStyle(pattern, color);
    SetBkColor(bk);
    const int sx = Random(-5, kW + 5), sy = Random(-5, kH + 5);
    int64_t filled = 0;
    const std::vector<uint8_t> expected =
        ReferenceFlood(Snapshot(), clip, sx, sy, border, pattern, color, bk, filled);
    const int64_t cost = Cost([&] { FloodFill(sx - clip.x1, sy - clip.y1, border); });
    ASSERT_EQ(Differences(Snapshot(), expected), 0) << "scene " << scene << ", pattern " << pattern;
    EXPECT_EQ(cost, filled * cost::kFillPixel_us) << "scene " << scene;
  }
}

// The closed-form line: steps from the end with the smaller major
// coordinate, minor rounded half up, pattern MSB at the first end given.
int64_t ReferenceLine(std::vector<uint8_t>& px, const Clip& clip, int64_t ax, int64_t ay,
                      int64_t bx, int64_t by, uint16_t pattern, bool thick, uint8_t color) {
  const bool x_major = std::abs(bx - ax) >= std::abs(by - ay);
  int64_t a_major = x_major ? ax : ay, a_minor = x_major ? ay : ax;
  int64_t b_major = x_major ? bx : by, b_minor = x_major ? by : bx;
  const bool reversed = a_major > b_major;
  if (reversed) std::swap(a_major, b_major), std::swap(a_minor, b_minor);
  const int64_t steps = b_major - a_major, rise = b_minor - a_minor;
  int64_t on_screen = 0;
  for (int64_t i = 0; i <= steps; ++i) {
    const int64_t bit = reversed ? steps - i : i;
    if (((pattern >> (15 - (bit & 15))) & 1) == 0) continue;
    int64_t m = a_minor;
    if (steps != 0) {
      const int64_t num = 2 * i * rise + steps, den = 2 * steps;
      m += num >= 0 ? num / den : -((-num + den - 1) / den);
    }
    for (int64_t d = thick ? -1 : 0; d <= (thick ? 1 : 0); ++d) {
      const int64_t x = x_major ? a_major + i : m + d;
      const int64_t y = x_major ? m + d : a_major + i;
      if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
      ++on_screen;
      if (clip.Contains(x, y)) px[static_cast<size_t>(y) * kW + x] = color;
    }
  }
  return on_screen;
}

TEST_F(ReferenceTest, LinesMatchTheClosedFormPixelByPixel) {
  for (int scene = 0; scene < kScenes; ++scene) {
    const Clip clip = RandomViewport();
    const bool thick = Random(0, 1) == 1;
    const uint16_t pattern = static_cast<uint16_t>(Random(0, 3) == 0 ? 0xFFFF : Random(0, 0xFFFF));
    SetLineStyle(4, pattern, thick ? 3 : 1);
    for (int i = 0; i < 20; ++i) {
      const uint8_t color = static_cast<uint8_t>(Random(0, 15));
      SetColor(color);
      // Mostly near the screen, some far outside it on either axis.
      const int reach = Random(0, 3) == 0 ? 3000 : 60;
      const int ax = Random(-reach, kW + reach), ay = Random(-reach, kH + reach);
      int bx = Random(-reach, kW + reach), by = Random(-reach, kH + reach);
      // A third of them along an axis.
      const int axis = Random(0, 5);
      if (axis == 0) bx = ax;
      if (axis == 1) by = ay;
      std::vector<uint8_t> expected = Snapshot();
      const int64_t pixels = ReferenceLine(expected, clip, ax, ay, bx, by, pattern, thick, color);
      const int64_t cost =
          Cost([&] { Line(ax - clip.x1, ay - clip.y1, bx - clip.x1, by - clip.y1); });
      ASSERT_EQ(Differences(Snapshot(), expected), 0)
          << "scene " << scene << " line (" << ax << "," << ay << ")-(" << bx << "," << by << ")";
      EXPECT_EQ(cost, pixels * cost::kStrokePixel_us) << "scene " << scene;
    }
  }
}

TEST_F(ReferenceTest, BitmapTextMatchesGlyphBitsPixelByPixel) {
  for (int scene = 0; scene < kScenes; ++scene) {
    const Clip clip = RandomViewport();
    const int size = Random(0, 3) == 0 ? Random(2, 4) : 1;
    SetTextStyle(0, 0, size);
    const uint8_t color = static_cast<uint8_t>(Random(0, 15));
    SetColor(color);
    std::string text;
    for (int i = 0, n = Random(0, 12); i < n; ++i) text += static_cast<char>(Random(0, 255));
    const int x = Random(-40, kW + 8), y = Random(-40, kH + 8);
    std::vector<uint8_t> expected = Snapshot();
    for (size_t c = 0; c < text.size(); ++c) {
      const int code = static_cast<uint8_t>(text[c]);
      for (int py = 0; py < 8 * size; ++py) {
        for (int px = 0; px < 8 * size; ++px) {
          const int sx = x + static_cast<int>(c) * 8 * size + px, sy = y + py;
          const bool set = ((test::TestGlyphRow(code, py / size) >> (7 - px / size)) & 1) != 0;
          if (set && clip.Contains(sx, sy)) expected[static_cast<size_t>(sy) * kW + sx] = color;
        }
      }
    }
    const int64_t cost = Cost([&] { OutTextXY(x - clip.x1, y - clip.y1, text); });
    ASSERT_EQ(Differences(Snapshot(), expected), 0) << "scene " << scene << " at " << x << "," << y;
    EXPECT_EQ(cost, static_cast<int64_t>(text.size()) * size * size * cost::kGlyph8x8_us);
  }
}

}  // namespace
}  // namespace iq
