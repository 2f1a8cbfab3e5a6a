// The part of a frame that changed since the last one shown, so that the
// page redraws only that much of its canvas.
#pragma once

#include <cstdint>
#include <vector>

namespace iq {

// A rectangle of picture pixels; empty when w_px or h_px is 0.
struct DamageRect {
  int x_px = 0;
  int y_px = 0;
  int w_px = 0;
  int h_px = 0;
  bool Empty() const { return w_px <= 0 || h_px <= 0; }
  bool operator==(const DamageRect&) const = default;
};

// The smallest rectangle holding every pixel where `now` and `before`, both
// width_px x height_px pixels row by row, differ. Frames of different sizes
// differ everywhere.
DamageRect ChangedRect(const std::vector<uint32_t>& now, const std::vector<uint32_t>& before,
                       int width_px, int height_px);

}  // namespace iq
