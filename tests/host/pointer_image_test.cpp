// The pointer bitmap and its overlay on a copy of the picture.
#include "platform/hosts/pointer_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace iq {
namespace {

TEST(PointerImage, ArrowWithItsHotSpotAtTheTopLeft) {
  EXPECT_EQ(PointerPixelAt(0, 0), PointerPixel::kEdge);
  // The top row holds only the tip; the left edge runs down the whole arrow.
  for (int x = 1; x < kPointerW_px; ++x) EXPECT_EQ(PointerPixelAt(x, 0), PointerPixel::kClear);
  for (int y = 0; y < kPointerH_px - 1; ++y) {
    EXPECT_NE(PointerPixelAt(0, y), PointerPixel::kClear) << "row " << y;
  }
}

// White with a black edge: no white pixel touches the transparent area or
// the bitmap's border, so the arrow shows on white as well as on black.
TEST(PointerImage, EveryWhitePixelIsEnclosedByTheEdge) {
  int white = 0;
  for (int y = 0; y < kPointerH_px; ++y) {
    for (int x = 0; x < kPointerW_px; ++x) {
      if (PointerPixelAt(x, y) != PointerPixel::kFill) continue;
      ++white;
      ASSERT_TRUE(x > 0 && y > 0 && x < kPointerW_px - 1 && y < kPointerH_px - 1) << x << "," << y;
      EXPECT_NE(PointerPixelAt(x - 1, y), PointerPixel::kClear) << x << "," << y;
      EXPECT_NE(PointerPixelAt(x + 1, y), PointerPixel::kClear) << x << "," << y;
      EXPECT_NE(PointerPixelAt(x, y - 1), PointerPixel::kClear) << x << "," << y;
      EXPECT_NE(PointerPixelAt(x, y + 1), PointerPixel::kClear) << x << "," << y;
    }
  }
  EXPECT_GT(white, 40);
}

// Drawn at (x, y) the pointer covers exactly its bitmap shifted there,
// clipped at every side of the picture without wrapping into other rows.
TEST(OverlayPointer, DrawsTheBitmapAtTheHotSpotClipped) {
  constexpr int kW = 20, kH = 24;
  constexpr uint32_t kBackground = 0xFF123456;
  const int positions[][2] = {{0, 0}, {3, 5}, {15, 10}, {-5, -7}, {19, 23}, {-11, 0}, {0, 24}};
  for (const auto& at : positions) {
    std::vector<uint32_t> argb(kW * kH, kBackground);
    OverlayPointer(argb, kW, kH, at[0], at[1]);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int bx = x - at[0], by = y - at[1];
        const bool on_bitmap = bx >= 0 && bx < kPointerW_px && by >= 0 && by < kPointerH_px;
        const PointerPixel pixel = on_bitmap ? PointerPixelAt(bx, by) : PointerPixel::kClear;
        const uint32_t expected = pixel == PointerPixel::kEdge   ? kPointerEdgeArgb
                                  : pixel == PointerPixel::kFill ? kPointerFillArgb
                                                                 : kBackground;
        ASSERT_EQ(argb[static_cast<std::size_t>(y * kW + x)], expected)
            << "pointer at " << at[0] << "," << at[1] << ", pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace iq
