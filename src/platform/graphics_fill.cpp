// Filled areas: bars, 3-D bars, clearing the viewport and flood fill.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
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
// each pixel), looked up once a row instead of once a pixel and repeated
// four times, so that 32 pixels from any multiple of 8 on are one copy.
struct PatternRow {
  std::array<uint8_t, 32> colors{};
  bool uniform = true;  // one colour: the row is a plain memset
};

// The rows of the fill style by y & 7: the tile is aligned to the screen.
std::array<PatternRow, 8> MakePatternRows(int pattern, uint8_t color, uint8_t bk_color) {
  const FillTile& tile = kFillPatterns[static_cast<size_t>(pattern)];
  std::array<PatternRow, 8> rows;
  for (size_t y = 0; y < rows.size(); ++y) {
    PatternRow& row = rows[y];
    for (size_t x = 0; x < row.colors.size(); ++x) {
      row.colors[x] = ((tile[y] >> (7 - (x & 7))) & 1) != 0 ? color : bk_color;
    }
    row.uniform = tile[y] == 0x00 || tile[y] == 0xFF || color == bk_color;
  }
  return rows;
}

// The current fill style's rows. The last two styles are kept, so drawing
// that alternates two styles (the curtain wipe's stripes and clearing bars)
// makes no rows again. A cache by the settings it was made from, not part of
// the machine: a reset leaves nothing in it that could be wrong.
const std::array<PatternRow, 8>& PatternRows() {
  struct Entry {
    int pattern = -1;
    uint8_t color = 0, bk_color = 0;
    std::array<PatternRow, 8> rows;
  };
  static std::array<Entry, 2> cache;  // most recently used first
  const State& k = Kernel();
  const auto is_current = [&](const Entry& e) {
    return e.pattern == k.fill.pattern && e.color == k.fill.color && e.bk_color == k.bk_color;
  };
  if (!is_current(cache[0])) {
    std::swap(cache[0], cache[1]);
    if (!is_current(cache[0])) {
      cache[0] = {k.fill.pattern, k.fill.color, k.bk_color,
                  MakePatternRows(k.fill.pattern, k.fill.color, k.bk_color)};
    }
  }
  return cache[0].rows;
}

// Paints x1..x2 of `pixels` (a screen row) in the style of `row`: a memset
// when the row has one colour, else from the first multiple of 8 on 32 and
// then 8 pixels at a time.
void PaintRun(uint8_t* pixels, int64_t x1, int64_t x2, const PatternRow& row) {
  if (x2 < x1) return;
  if (row.uniform) {
    std::memset(pixels + x1, row.colors[0], static_cast<size_t>(x2 - x1 + 1));
    return;
  }
  const uint8_t* colors = row.colors.data();
  int64_t x = x1;
  for (; x <= x2 && (x & 7) != 0; ++x) pixels[x] = colors[x & 7];
  for (; x + 31 <= x2; x += 32) std::memcpy(pixels + x, colors, 32);
  for (; x + 7 <= x2; x += 8) std::memcpy(pixels + x, colors, 8);
  for (; x <= x2; ++x) pixels[x] = colors[x & 7];
}

}  // namespace

int64_t FillRect(const Rect& clip, const Rect& area) {
  const Rect r = clip.Intersect(area);
  MarkDrawn(r);
  Framebuffer& fb = Kernel().screen;
  const std::array<PatternRow, 8>& pattern = PatternRows();
  for (int64_t y = r.y1; y <= r.y2; ++y) {
    PaintRun(fb.pixels.data() + y * fb.width_px, r.x1, r.x2, pattern[static_cast<size_t>(y & 7)]);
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

// A run of pixels x1..x2 of row y, absolute.
struct Run {
  int64_t y = 0, x1 = 0, x2 = 0;
};

// Which pixels the current fill has reached, one byte per screen pixel. A
// pixel is marked when its byte equals `generation`, so a new fill only
// counts up instead of clearing the screen's worth of marks.
class FloodMarks {
 public:
  void Begin(size_t pixels) {
    if (marks_.size() != pixels || generation_ == UINT8_MAX) {
      marks_.assign(pixels, 0);
      generation_ = 0;
    }
    ++generation_;
  }
  bool Marked(size_t i) const { return marks_[i] == generation_; }
  void Mark(size_t from, size_t count) { std::memset(marks_.data() + from, generation_, count); }

 private:
  std::vector<uint8_t> marks_;
  uint8_t generation_ = 0;
};

// Scratch memory rather than machine state: every fill begins a new
// generation of marks, so a reset needs nothing from it.
FloodMarks& Marks() {
  static FloodMarks marks;
  return marks;
}

// The first i in [from, to) with row[i] == value, else `to`.
int64_t FindByte(const uint8_t* row, int64_t from, int64_t to, uint8_t value) {
  if (from >= to) return to;
  const void* hit = std::memchr(row + from, value, static_cast<size_t>(to - from));
  return hit ? static_cast<const uint8_t*>(hit) - row : to;
}

// The first i in [from, to) with row[i] != value, else `to`.
int64_t SkipByte(const uint8_t* row, int64_t from, int64_t to, uint8_t value) {
  while (from < to && row[from] == value) ++from;
  return from;
}

// Region finding on the screen as it was before the fill: the runs of the
// pixels of the clip rectangle 4-connected to a seed without crossing a
// pixel of the border colour (a patterned fill may paint the border colour
// itself, so nothing is painted until the region is known).
class FloodRegion {
 public:
  FloodRegion(const Rect& clip, uint8_t border) : clip_(clip), border_(border) {
    const Framebuffer& fb = Kernel().screen;
    width_ = fb.width_px;
    pixels_ = fb.pixels.data();
    Marks().Begin(fb.pixels.size());
  }

  // Every run is maximal: it ends at a border pixel or the clip's edge. So a
  // run is marked whole or not at all, and one pixel tells which.
  std::vector<Run> From(Point seed) {
    std::vector<Run> runs;
    std::vector<Point> stack = {seed};
    while (!stack.empty()) {
      const Point p = stack.back();
      stack.pop_back();
      const uint8_t* row = Row(p.y);
      if (row[p.x] == border_ || Marks().Marked(Index(p.y, p.x))) continue;
      int64_t left = p.x;
      while (left > clip_.x1 && row[left - 1] != border_) --left;
      const int64_t right = FindByte(row, p.x, clip_.x2 + 1, border_) - 1;
      Marks().Mark(Index(p.y, left), static_cast<size_t>(right - left + 1));
      runs.push_back({p.y, left, right});
      if (p.y > clip_.y1) QueueNeighbours(p.y - 1, left, right, stack);
      if (p.y < clip_.y2) QueueNeighbours(p.y + 1, left, right, stack);
    }
    return runs;
  }

 private:
  const uint8_t* Row(int64_t y) const { return pixels_ + y * width_; }
  size_t Index(int64_t y, int64_t x) const { return static_cast<size_t>(y * width_ + x); }

  // One seed for each unmarked run of row y that touches x1..x2.
  void QueueNeighbours(int64_t y, int64_t x1, int64_t x2, std::vector<Point>& stack) const {
    const uint8_t* row = Row(y);
    for (int64_t x = SkipByte(row, x1, x2 + 1, border_); x <= x2;
         x = SkipByte(row, FindByte(row, x, x2 + 1, border_), x2 + 1, border_)) {
      if (!Marks().Marked(Index(y, x))) stack.push_back({x, y});
    }
  }

  Rect clip_;
  uint8_t border_;
  int64_t width_ = 0;
  const uint8_t* pixels_ = nullptr;
};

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
  MarkDrawn(r);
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
  const std::vector<Run> runs = FloodRegion(clip, border_color).From(seed);
  Framebuffer& fb = Kernel().screen;
  const std::array<PatternRow, 8>& pattern = PatternRows();
  int64_t filled = 0;
  for (const Run& run : runs) {
    MarkDrawn({run.x1, run.y, run.x2, run.y});
    PaintRun(fb.pixels.data() + run.y * fb.width_px, run.x1, run.x2,
             pattern[static_cast<size_t>(run.y & 7)]);
    filled += run.x2 - run.x1 + 1;
  }
  ChargeWork(filled, cost::kFillPixel_us);
}

}  // namespace iq
