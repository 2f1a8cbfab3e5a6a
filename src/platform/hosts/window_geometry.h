// Where the picture goes in a window, and back: pure arithmetic shared by the
// window and web hosts. The picture of every mode fills a 4:3 display (a
// 640 x 350 picture shows at 640 x 480: each row stretched 480/350), centred
// in the window with black bars where the window's shape differs.
//
// Coordinate spaces: "window pixels" are the renderer's output pixels (on a
// HiDPI screen more than the window's points); "picture pixels" are those of
// the framebuffer.
#pragma once

namespace iq {

inline constexpr int kDisplayRatioW = 4;
inline constexpr int kDisplayRatioH = 3;
inline constexpr int kBaseWindowW_px = 640;  // the window at scale 1
inline constexpr int kBaseWindowH_px = 480;

// A rectangle in window pixels.
struct DrawRect {
  int x_px = 0;
  int y_px = 0;
  int w_px = 0;
  int h_px = 0;
  bool operator==(const DrawRect&) const = default;
};

struct PixelSize {
  int w_px = 0;
  int h_px = 0;
  bool operator==(const PixelSize&) const = default;
};

// A window pixel mapped onto the picture: clamped to the picture, and whether
// it lay on the picture at all.
struct PicturePoint {
  int x_px = 0;
  int y_px = 0;
  bool inside = false;
  bool operator==(const PicturePoint&) const = default;
};

// The largest 4:3 rectangle inside a window of window_w_px x window_h_px
// (sides rounded to the nearest pixel, never beyond the window), centred.
// Empty when the window or the picture has no area.
DrawRect ComputeDrawRect(int window_w_px, int window_h_px, int picture_w_px, int picture_h_px);

// The inverse of ComputeDrawRect: the picture pixel under a window pixel.
PicturePoint WindowToPicture(const DrawRect& rect, int picture_w_px, int picture_h_px,
                             int window_x_px, int window_y_px);

// The window's first size: the largest whole multiple of the picture's
// height (350: 700, 1050, ...) that fits the desktop's usable area with its
// 4:3 width (933, 1400, ...), and never less than 640 x 480.
PixelSize InitialWindowSize(int desktop_w_px, int desktop_h_px, int picture_h_px);

// A coordinate in window points as window pixels (HiDPI: output pixels per
// point differ from 1).
int PointsToPixels(int points, int window_points, int output_px);

}  // namespace iq
