// The mouse pointer as the window and web hosts draw it over the picture
// (never into the framebuffer): a left-leaning arrow pointing up, white with
// a black edge, its hot spot at the top-left corner, in picture pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace iq {

inline constexpr int kPointerW_px = 11;
inline constexpr int kPointerH_px = 16;

// 'X' black edge, 'o' white, ' ' transparent; row 0 is the top.
inline constexpr std::array<std::string_view, kPointerH_px> kPointerRows = {
    "X          ",  //
    "XX         ",  //
    "XoX        ",  //
    "XooX       ",  //
    "XoooX      ",  //
    "XooooX     ",  //
    "XoooooX    ",  //
    "XooooooX   ",  //
    "XoooooooX  ",  //
    "XooooooooX ",  //
    "XoooooXXXXX",  //
    "XooXooX    ",  //
    "XoX XooX   ",  //
    "XX   XooX  ",  //
    "X    XooX  ",  //
    "      XX   ",  //
};

constexpr bool PointerRowsHaveWidth() {
  for (const std::string_view row : kPointerRows) {
    if (row.size() != kPointerW_px) return false;
  }
  return true;
}
static_assert(PointerRowsHaveWidth());

enum class PointerPixel { kClear, kEdge, kFill };

constexpr PointerPixel PointerPixelAt(int x, int y) {
  switch (kPointerRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
    case 'X':
      return PointerPixel::kEdge;
    case 'o':
      return PointerPixel::kFill;
    default:
      return PointerPixel::kClear;
  }
}

inline constexpr uint32_t kPointerEdgeArgb = 0xFF000000;
inline constexpr uint32_t kPointerFillArgb = 0xFFFFFFFF;

// Draws the pointer with its hot spot at picture pixel (x, y) into an ARGB
// copy of the picture (width_px x height_px, row-major), clipped at its edges.
inline void OverlayPointer(std::span<uint32_t> argb, int width_px, int height_px, int x, int y) {
  for (int row = 0; row < kPointerH_px; ++row) {
    const int py = y + row;
    if (py < 0 || py >= height_px) continue;
    for (int column = 0; column < kPointerW_px; ++column) {
      const int px = x + column;
      if (px < 0 || px >= width_px) continue;
      const PointerPixel pixel = PointerPixelAt(column, row);
      if (pixel == PointerPixel::kClear) continue;
      argb[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_px) +
           static_cast<std::size_t>(px)] =
          pixel == PointerPixel::kEdge ? kPointerEdgeArgb : kPointerFillArgb;
    }
  }
}

}  // namespace iq
