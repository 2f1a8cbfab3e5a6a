// Inside the graphics kernel: access to its state (kernel_state.h) and the
// raster helpers that the operation files (graphics_*.cpp) share. Not for
// the program.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/kernel_state.h"
#include "platform/machine.h"
#include "platform/machine_state.h"

namespace iq::kernel {

// Exact arithmetic for rasterising with coordinates anywhere in the int range.
__extension__ typedef __int128 Int128;

// A rectangle of absolute screen pixels, corners included; empty when
// x1 > x2 or y1 > y2.
struct Rect {
  int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;

  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(int64_t x, int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  Rect Intersect(const Rect& o) const {
    return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  }
};

struct Point {
  int64_t x = 0, y = 0;
};

// The kernel's part of the machine.
inline State& Kernel() { return TheMachine().graphics; }

// Ends the program with the kernel's message unless graphics is active.
void RequireActive();

// Colours are stored as indices 0..15 in every mode.
constexpr uint8_t ColorIndex(int64_t color) { return static_cast<uint8_t>(color & 0x0F); }

Rect ScreenRect();
// Where drawing may go: the viewport (clamped to the screen) when clipping is
// on, else the whole screen.
Rect ClipRect();
// The viewport itself, clamped to the screen, whatever the clipping.
Rect ViewportRect();
// Viewport coordinates to absolute screen coordinates.
Point ToScreen(int64_t x, int64_t y);

// Records that the pixels of `r` (absolute, inside the screen or empty) were
// written: every operation that writes pixels calls it for what it writes.
void MarkDrawn(const Rect& r);

// Writes one pixel; the caller marks it drawn.
inline void Plot(const Rect& clip, int64_t x, int64_t y, uint8_t color) {
  if (!clip.Contains(x, y)) return;
  Framebuffer& fb = Kernel().screen;
  fb.pixels[static_cast<size_t>(y * fb.width_px + x)] = color;
}

// The fill style's colour at absolute (x, y): the fill colour where the tile
// bit is set, the background colour elsewhere.
uint8_t FillColorAt(int64_t x, int64_t y);

// Draws the line from a to b (absolute, end points included) with `pattern`
// (MSB at a) and thickness 1 or 3, clipped to `clip`.
//
// Work is charged for the pixels that land on the screen, whether or not the
// viewport clips them: drawing into a small viewport takes as long as drawing
// unclipped, and no argument, however large, can charge more than the screen
// holds. The returned counts of StrokeLine and FillRect follow that rule.
int64_t StrokeLine(const Rect& clip, Point a, Point b, uint16_t pattern, int thickness,
                   uint8_t color);

// Fills `area` (absolute) with the fill style, clipped to `clip`; returns the
// pixels of `area` on the screen.
int64_t FillRect(const Rect& clip, const Rect& area);

// Charges `units` of work at `cost_us` each.
void ChargeWork(int64_t units, int64_t cost_us);
// Charges one settings call.
void ChargeCall();

}  // namespace iq::kernel
