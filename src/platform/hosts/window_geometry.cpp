#include "platform/hosts/window_geometry.h"

#include <algorithm>
#include <cstdint>

namespace iq {
namespace {

// Floor division, also for negative numerators (points left of the picture).
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// value * numerator / denominator, rounded to the nearest whole number.
int RoundDiv(int value, int numerator, int denominator) {
  return static_cast<int>((int64_t{value} * numerator * 2 + denominator) / (2 * denominator));
}

}  // namespace

// Rounded to the nearest pixel and never beyond the window, so that a window
// made for a whole multiple (933 x 700) is filled by it.
DrawRect ComputeDrawRect(int window_w_px, int window_h_px, int picture_w_px, int picture_h_px) {
  if (window_w_px <= 0 || window_h_px <= 0 || picture_w_px <= 0 || picture_h_px <= 0) return {};
  DrawRect rect;
  const bool wider_than_display =
      int64_t{window_w_px} * kDisplayRatioH >= int64_t{window_h_px} * kDisplayRatioW;
  if (wider_than_display) {
    rect.h_px = window_h_px;
    rect.w_px = std::min(window_w_px, RoundDiv(window_h_px, kDisplayRatioW, kDisplayRatioH));
  } else {
    rect.w_px = window_w_px;
    rect.h_px = std::min(window_h_px, RoundDiv(window_w_px, kDisplayRatioH, kDisplayRatioW));
  }
  rect.w_px = std::max(rect.w_px, 1);
  rect.h_px = std::max(rect.h_px, 1);
  rect.x_px = (window_w_px - rect.w_px) / 2;
  rect.y_px = (window_h_px - rect.h_px) / 2;
  return rect;
}

PicturePoint WindowToPicture(const DrawRect& rect, int picture_w_px, int picture_h_px,
                             int window_x_px, int window_y_px) {
  if (rect.w_px <= 0 || rect.h_px <= 0 || picture_w_px <= 0 || picture_h_px <= 0) return {};
  const int64_t dx = window_x_px - rect.x_px;
  const int64_t dy = window_y_px - rect.y_px;
  PicturePoint point;
  point.inside = dx >= 0 && dx < rect.w_px && dy >= 0 && dy < rect.h_px;
  point.x_px = static_cast<int>(
      std::clamp<int64_t>(FloorDiv(dx * picture_w_px, rect.w_px), 0, picture_w_px - 1));
  point.y_px = static_cast<int>(
      std::clamp<int64_t>(FloorDiv(dy * picture_h_px, rect.h_px), 0, picture_h_px - 1));
  return point;
}

PixelSize InitialWindowSize(int desktop_w_px, int desktop_h_px, int picture_h_px) {
  if (picture_h_px <= 0) return {kBaseWindowW_px, kBaseWindowH_px};
  PixelSize best{kBaseWindowW_px, kBaseWindowH_px};
  for (int scale = 1;; ++scale) {
    const int h_px = picture_h_px * scale;
    const int w_px = static_cast<int>(int64_t{h_px} * kDisplayRatioW / kDisplayRatioH);
    if (h_px > desktop_h_px || w_px > desktop_w_px) break;
    if (h_px >= kBaseWindowH_px) best = {w_px, h_px};
  }
  return best;
}

int PointsToPixels(int points, int window_points, int output_px) {
  if (window_points <= 0) return points;
  return static_cast<int>(FloorDiv(int64_t{points} * output_px, window_points));
}

}  // namespace iq
