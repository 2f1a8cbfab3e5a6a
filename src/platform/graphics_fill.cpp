// Filled areas: bars, 3-D bars, clearing the viewport and flood fill.
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/costs.h"
#include "platform/fill_patterns.h"
#include "platform/graphics.h"
#include "platform/graphics_kernel.h"

namespace iq {
namespace kernel {
namespace {

// The colours the fill style gives row y, by x & 7 (what FillColorAt gives
// each pixel), looked up once a row instead of once a pixel.
struct PatternRow {
  std::array<uint8_t, 8> colors{};
  bool uniform = true;  // one colour: the row is a plain memset
};

PatternRow PatternRowAt(int64_t y) {
  const State& k = Kernel();
  PatternRow row;
  for (int64_t i = 0; i < 8; ++i) {
    row.colors[static_cast<size_t>(i)] =
        FillBitAt(k.fill.pattern, i, y) ? k.fill.color : k.bk_color;
  }
  row.uniform = std::all_of(row.colors.begin(), row.colors.end(),
                            [&](uint8_t c) { return c == row.colors[0]; });
  return row;
}

// Paints x1..x2 of `pixels` (a screen row) in the style of `row`.
void PaintRun(uint8_t* pixels, int64_t x1, int64_t x2, const PatternRow& row) {
  if (x2 < x1) return;
  if (row.uniform) {
    std::fill(pixels + x1, pixels + x2 + 1, row.colors[0]);
    return;
  }
  for (int64_t x = x1; x <= x2; ++x) pixels[x] = row.colors[static_cast<size_t>(x & 7)];
}

}  // namespace

int64_t FillRect(const Rect& clip, const Rect& area) {
  const Rect r = clip.Intersect(area);
  Framebuffer& fb = Kernel().screen;
  for (int64_t y = r.y1; y <= r.y2; ++y) {
    PaintRun(fb.pixels.data() + y * fb.width_px, r.x1, r.x2, PatternRowAt(y));
  }
  const Rect counted = ScreenRect().Intersect(area);
  return counted.Empty() ? 0 : (counted.x2 - counted.x1 + 1) * (counted.y2 - counted.y1 + 1);
}

namespace {

// The bar between two corners given in either order, in absolute pixels.
Rect BarArea(int x1, int y1, int x2, int y2) {
  const Point a = ToScreen(std::min(x1, x2), std::min(y1, y2));
  const Point b = ToScreen(std::max(x1, x2), std::max(y1, y2));
  return {a.x, a.y, b.x, b.y};
}

int64_t FloorDiv(int64_t num, int64_t den) {
  const int64_t q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

// The marks and the rows that hold any.
struct FloodMarks {
  std::vector<uint8_t> marks;
  int64_t first_y = 0;
  int64_t last_y = -1;
};

// Marks the pixels of `clip` that are 4-connected to `seed` without crossing
// a pixel of `border`, looking only at the screen as it was before the fill
// (a patterned fill may paint the border colour itself). One byte per pixel
// of the clip rectangle; runs of a row are marked at once, and the rows
// above and below each run are queued on an explicit stack, not recursed.
FloodMarks FloodRegion(const Rect& clip, Point seed, uint8_t border) {
  const Framebuffer& fb = Kernel().screen;
  const int64_t w = clip.x2 - clip.x1 + 1;
  const int64_t h = clip.y2 - clip.y1 + 1;
  std::vector<uint8_t> in_region(static_cast<size_t>(w * h), 0);
  // Row y of the marks and of the screen, both indexed by x - clip.x1.
  const auto marks_of = [&](int64_t y) { return in_region.data() + (y - clip.y1) * w; };
  const auto pixels_of = [&](int64_t y) { return fb.pixels.data() + y * fb.width_px + clip.x1; };
  int64_t first_y = clip.y2 + 1, last_y = clip.y1 - 1;
  std::vector<Point> stack = {seed};
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    uint8_t* marks = marks_of(p.y);
    const uint8_t* pixels = pixels_of(p.y);
    const auto open = [&](int64_t i) { return marks[i] == 0 && pixels[i] != border; };
    int64_t left = p.x - clip.x1, right = left;
    if (!open(left)) continue;
    while (left > 0 && open(left - 1)) --left;
    while (right < w - 1 && open(right + 1)) ++right;
    std::fill(marks + left, marks + right + 1, 1);
    first_y = std::min(first_y, p.y);
    last_y = std::max(last_y, p.y);
    for (const int64_t y : {p.y - 1, p.y + 1}) {
      if (y < clip.y1 || y > clip.y2) continue;
      const uint8_t* next_marks = marks_of(y);
      const uint8_t* next_pixels = pixels_of(y);
      // One seed per run of open pixels next to this run.
      bool previous_open = false;
      for (int64_t i = left; i <= right; ++i) {
        const bool is_open = next_marks[i] == 0 && next_pixels[i] != border;
        if (is_open && !previous_open) stack.push_back({clip.x1 + i, y});
        previous_open = is_open;
      }
    }
  }
  return {std::move(in_region), first_y, last_y};
}

}  // namespace
}  // namespace kernel

using namespace kernel;

void Bar(int x1, int y1, int x2, int y2) {
  RequireActive();
  ChargeWork(FillRect(ClipRect(), BarArea(x1, y1, x2, y2)), cost::kFillPixel_us);
}

void ClearViewPort() {
  RequireActive();
  State& k = Kernel();
  const Rect r = ViewportRect();
  if (r.Empty()) return;
  for (int64_t y = r.y1; y <= r.y2; ++y) {
    uint8_t* row = k.screen.pixels.data() + y * k.screen.width_px;
    std::fill(row + r.x1, row + r.x2 + 1, k.bk_color);
  }
  ChargeWork((r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1), cost::kFillPixel_us);
}

// Front face filled, then outlined in the line style: the front rectangle,
// the top face (when `top`) and the right face, whose back edges are shifted
// `depth` right and floor(depth * 3 / 4) up. The side faces stay unfilled.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  RequireActive();
  const State& k = Kernel();
  const Rect clip = ClipRect();
  const Rect front = BarArea(x1, y1, x2, y2);
  const int64_t fill_pixels = FillRect(clip, front);
  const int64_t dx = depth;
  const int64_t dy = FloorDiv(int64_t{depth} * 3, 4);
  const Point tl{front.x1, front.y1}, tr{front.x2, front.y1};
  const Point br{front.x2, front.y2}, bl{front.x1, front.y2};
  const Point back_tl{tl.x + dx, tl.y - dy}, back_tr{tr.x + dx, tr.y - dy};
  const Point back_br{br.x + dx, br.y - dy};
  std::vector<std::pair<Point, Point>> edges = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
  if (top) {
    edges.insert(edges.end(), {{tl, back_tl}, {back_tl, back_tr}});
  }
  edges.insert(edges.end(), {{tr, back_tr}, {back_tr, back_br}, {back_br, br}});
  int64_t stroke_pixels = 0;
  for (const auto& [a, b] : edges) {
    stroke_pixels += StrokeLine(clip, a, b, k.line.pattern, k.line.thickness, k.color);
  }
  ChargeWork(fill_pixels, cost::kFillPixel_us);
  ChargeWork(stroke_pixels, cost::kStrokePixel_us);
}

// Border 255 acts as 15 like every colour above 15: only the low four bits count.
void FloodFill(int x, int y, int border) {
  RequireActive();
  const Rect clip = ClipRect();
  const Point seed = ToScreen(x, y);
  const uint8_t border_color = ColorIndex(border);
  if (!clip.Contains(seed.x, seed.y)) return;
  const FloodMarks region = FloodRegion(clip, seed, border_color);
  Framebuffer& fb = Kernel().screen;
  int64_t filled = 0;
  const int64_t w = clip.x2 - clip.x1 + 1;
  // Row by row, run by run of marked pixels.
  for (int64_t row_y = region.first_y; row_y <= region.last_y; ++row_y) {
    const uint8_t* marks = region.marks.data() + (row_y - clip.y1) * w;
    uint8_t* row = fb.pixels.data() + row_y * fb.width_px;
    const PatternRow pattern = PatternRowAt(row_y);
    for (int64_t i = 0; i < w;) {
      if (marks[i] == 0) {
        ++i;
        continue;
      }
      int64_t end = i;
      while (end + 1 < w && marks[end + 1] != 0) ++end;
      PaintRun(row, clip.x1 + i, clip.x1 + end, pattern);
      filled += end - i + 1;
      i = end + 1;
    }
  }
  ChargeWork(filled, cost::kFillPixel_us);
}

}  // namespace iq
