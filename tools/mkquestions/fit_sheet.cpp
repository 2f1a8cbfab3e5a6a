#include "fit_sheet.h"

#include <algorithm>
#include <array>

#include "piece.h"

namespace iq::mkq {
namespace {

constexpr int kScale = 2;
constexpr int kGap_px = 6;        // between panels, in picture pixels
constexpr int kSurround_px = 16;  // picture shown around the hole

using Colour = std::array<uint8_t, 3>;
constexpr Colour kDark{0, 0, 0};
constexpr Colour kLit{255, 255, 255};
constexpr Colour kPieceOnly{255, 64, 64};
constexpr Colour kPictureOnly{64, 224, 224};
constexpr Colour kHoleEdge{80, 120, 255};
constexpr Colour kWindowEdge{64, 224, 64};
constexpr Colour kPaper{48, 48, 48};

class Canvas {
 public:
  Canvas(int width, int height) : image_{width * kScale, height * kScale, {}} {
    image_.rgb.resize(static_cast<size_t>(image_.width_px * image_.height_px) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) Set(x, y, kPaper);
    }
  }

  void Set(int x, int y, const Colour& c) {
    for (int dy = 0; dy < kScale; ++dy) {
      for (int dx = 0; dx < kScale; ++dx) {
        const int px = x * kScale + dx, py = y * kScale + dy;
        if (px < 0 || py < 0 || px >= image_.width_px || py >= image_.height_px) continue;
        std::copy(
            c.begin(), c.end(),
            image_.rgb.begin() + static_cast<std::ptrdiff_t>((py * image_.width_px + px) * 3));
      }
    }
  }

  // The outline of the rectangle x0..x1, y0..y1.
  void Frame(int x0, int y0, int x1, int y1, const Colour& c) {
    for (int x = x0; x <= x1; ++x) Set(x, y0, c), Set(x, y1, c);
    for (int y = y0; y <= y1; ++y) Set(x0, y, c), Set(x1, y, c);
  }

  RgbImage Take() { return std::move(image_); }

 private:
  RgbImage image_;
};

}  // namespace

RgbImage FitSheet(HeadlessHost& host, const PatternItem& item, const PatternCheck& check) {
  const Framebuffer background = DrawBackgroundOnly(host, item.background);
  const LitMap picture(background.width_px, background.height_px, background.pixels);
  const HoleArea hole = HoleOf(item.background);
  const int top_w = hole.width_px + 2 * kSurround_px, top_h = hole.height_px + 2 * kSurround_px;
  const int row_w = 3 * kCellWidth + 4 * kGap_px;
  const int rows = static_cast<int>(check.candidates.size());
  Canvas canvas(std::max(top_w + 2 * kGap_px, row_w),
                top_h + 2 * kGap_px + rows * (kCellHeight + kGap_px));
  const int ox = hole.x0 - kSurround_px - kGap_px, oy = hole.y0 - kSurround_px - kGap_px;
  for (int y = 0; y < top_h; ++y) {
    for (int x = 0; x < top_w; ++x) {
      const bool lit = picture.Lit(ox + kGap_px + x, oy + kGap_px + y);
      canvas.Set(kGap_px + x, kGap_px + y, lit ? kLit : kDark);
    }
  }
  canvas.Frame(hole.x0 - 1 - ox, hole.y0 - 1 - oy, hole.x0 + hole.width_px - ox,
               hole.y0 + hole.height_px - oy, kHoleEdge);
  const Window window = PieceWindow(item.background, item.window);
  canvas.Frame(window.x0 - ox, window.y0 - oy, window.X1() - ox, window.Y1() - oy, kWindowEdge);
  for (int r = 0; r < rows; ++r) {
    const LitMap piece(kCellWidth, kCellHeight, check.candidates[static_cast<size_t>(r)]);
    const Placement& fit = check.fits[static_cast<size_t>(r)];
    const int top = top_h + 2 * kGap_px + r * (kCellHeight + kGap_px);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const bool a = piece.Lit(x, y);
        const bool b = picture.Lit(hole.x0 + fit.x0 + x, hole.y0 + fit.y0 + y);
        canvas.Set(kGap_px + x, top + y, a ? kLit : kDark);
        canvas.Set(2 * kGap_px + kCellWidth + x, top + y, b ? kLit : kDark);
        const Colour& both = a && b ? kLit : a ? kPieceOnly : b ? kPictureOnly : kDark;
        canvas.Set(3 * kGap_px + 2 * kCellWidth + x, top + y, both);
      }
    }
  }
  return canvas.Take();
}

}  // namespace iq::mkq
