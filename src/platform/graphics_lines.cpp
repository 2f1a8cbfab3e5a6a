// Lines, rectangles and single pixels.
//
// A line's pixels come from Bresenham's rule in closed form: stepping along
// the major axis, the minor coordinate at step i is the exact value rounded
// half up. The steps always run from the end with the smaller major
// coordinate, so a line and its reverse cover the same pixels (erasing by
// redrawing works); the style pattern still starts with its MSB at the first
// end point given. Only the steps inside the screen are visited, so work is
// bounded by the screen size whatever the coordinates.
#include <utility>

#include "platform/costs.h"
#include "platform/graphics.h"
#include "platform/graphics_kernel.h"

namespace iq {
namespace kernel {
namespace {

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

// floor(num / den) for den > 0.
int64_t FloorDiv(Int128 num, Int128 den) {
  Int128 q = num / den;
  if (num % den != 0 && num < 0) --q;
  return static_cast<int64_t>(q);
}

bool PatternBit(uint16_t pattern, int64_t step) {
  return ((pattern >> (15 - (step & 15))) & 1) != 0;
}

}  // namespace

int64_t StrokeLine(const Rect& clip, Point a, Point b, uint16_t pattern, int thickness,
                   uint8_t color) {
  const bool x_major = Abs(b.x - a.x) >= Abs(b.y - a.y);
  const auto major = [x_major](Point p) { return x_major ? p.x : p.y; };
  const auto minor = [x_major](Point p) { return x_major ? p.y : p.x; };
  const bool reversed = major(a) > major(b);
  const Point from = reversed ? b : a;
  const Point to = reversed ? a : b;
  const int64_t steps = major(to) - major(from);  // the line has steps + 1 pixels
  const int64_t rise = minor(to) - minor(from);
  // Steps outside the screen along the major axis can neither draw nor count.
  const Rect screen = ScreenRect();
  const int64_t lo = x_major ? screen.x1 : screen.y1;
  const int64_t hi = x_major ? screen.x2 : screen.y2;
  const int64_t first = std::max<int64_t>(0, lo - major(from));
  const int64_t last = std::min<int64_t>(steps, hi - major(from));
  if (first > last) return 0;
  const int64_t half_width = thickness == kThickWidth ? 1 : 0;
  // The minor coordinate at step i is minor(from) + floor(num / den) with
  // num = 2 i rise + steps and den = 2 steps: kept as quotient and remainder,
  // which change by at most one den per step since |rise| <= steps (rise is
  // 0 when steps is).
  const int64_t den = steps == 0 ? 1 : 2 * steps;
  const int64_t num_step = 2 * rise;
  const Int128 num = Int128{2} * first * rise + steps;
  int64_t quotient = FloorDiv(num, den);
  int64_t remainder = static_cast<int64_t>(num - Int128{quotient} * den);
  Framebuffer& fb = Kernel().screen;
  uint8_t* const pixels = fb.pixels.data();
  const int64_t width = fb.width_px;
  int64_t on_screen = 0;
  for (int64_t i = first; i <= last; ++i) {
    if (PatternBit(pattern, reversed ? steps - i : i)) {
      const int64_t m = minor(from) + quotient;
      const int64_t n = major(from) + i;
      for (int64_t d = -half_width; d <= half_width; ++d) {
        const int64_t x = x_major ? n : m + d;
        const int64_t y = x_major ? m + d : n;
        on_screen += screen.Contains(x, y);
        if (clip.Contains(x, y)) pixels[y * width + x] = color;
      }
    }
    remainder += num_step;
    if (remainder >= den) {
      remainder -= den;
      ++quotient;
    } else if (remainder < 0) {
      remainder += den;
      --quotient;
    }
  }
  return on_screen;
}

}  // namespace kernel

using namespace kernel;

void Line(int x1, int y1, int x2, int y2) {
  RequireActive();
  const State& k = Kernel();
  const int64_t pixels = StrokeLine(ClipRect(), ToScreen(x1, y1), ToScreen(x2, y2), k.line.pattern,
                                    k.line.thickness, k.color);
  ChargeWork(pixels, cost::kStrokePixel_us);
}

// Four sides clockwise from the top-left corner; each side restarts the pattern.
void Rectangle(int x1, int y1, int x2, int y2) {
  RequireActive();
  const State& k = Kernel();
  const Rect clip = ClipRect();
  const Point corners[] = {ToScreen(x1, y1), ToScreen(x2, y1), ToScreen(x2, y2), ToScreen(x1, y2)};
  int64_t pixels = 0;
  for (size_t i = 0; i < 4; ++i) {
    pixels += StrokeLine(clip, corners[i], corners[(i + 1) % 4], k.line.pattern, k.line.thickness,
                         k.color);
  }
  ChargeWork(pixels, cost::kStrokePixel_us);
}

void PutPixel(int x, int y, int color) {
  RequireActive();
  const Point p = ToScreen(x, y);
  Plot(ClipRect(), p.x, p.y, ColorIndex(color));
  ChargeWork(1, cost::kPutPixel_us);
}

}  // namespace iq
