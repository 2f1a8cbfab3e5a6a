// ImageSize, GetImage and PutImage: the period byte count, exact restoring,
// rectangles off the screen and the combining modes.
#include <algorithm>
#include <climits>
#include <vector>

#include "graphics_fixture.h"
#include "platform/costs.h"
#include "platform/graphics.h"

namespace iq {
namespace {

using test::GraphicsTest;

class ImageTest : public GraphicsTest {
 protected:
  // Paints every pixel with a colour that depends on its position.
  static void PaintNoise() {
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x * 7 + y * 13 + x * y) % 16);
    }
  }

  // A buffer of ImageSize bytes with guard bytes behind it.
  static std::vector<uint8_t> BufferFor(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> buffer(ImageSize(x1, y1, x2, y2) + kGuard_bytes, kGuardByte);
    return buffer;
  }

  static bool GuardIntact(const std::vector<uint8_t>& buffer) {
    for (size_t i = buffer.size() - kGuard_bytes; i < buffer.size(); ++i) {
      if (buffer[i] != kGuardByte) return false;
    }
    return true;
  }

  static constexpr size_t kGuard_bytes = 64;
  static constexpr uint8_t kGuardByte = 0xA7;
};

TEST_F(ImageTest, ImageSizeIsThePeriodCount) {
  struct Case {
    int x1, y1, x2, y2;
    uint16_t size;
  };
  constexpr Case kCases[] = {
      {220, 160, 420, 200, 6 + 4 * 26 * 41},  // the quit dialog's rectangle: 4270
      {0, 0, 0, 0, 10},
      {0, 0, 7, 0, 10},
      {0, 0, 8, 0, 14},
      {5, 5, 5, 9, 26},
      {0, 0, 639, 349, 0xFFFF},  // 112006 does not fit
      {0, 0, 639, 101, 6 + 4 * 80 * 102},
      {0, 0, 639, 203, 6 + 4 * 80 * 204},  // 65286: the largest that fits
      {0, 0, 639, 204, 0xFFFF},            // 65606
      {10, 0, 9, 0, 0xFFFF},               // inverted
      {0, 10, 0, 9, 0xFFFF},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFFFF},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size)
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(ImageTest, SavedRectangleIsRestoredPixelForPixel) {
  struct Case {
    int x1, y1, x2, y2;
  };
  constexpr Case kCases[] = {
      {220, 160, 420, 200},  // the quit dialog
      {0, 0, 0, 0},         {3, 4, 10, 4}, {630, 340, 639, 349}, {0, 0, 639, 101},
  };
  PaintNoise();
  const std::vector<uint8_t> original = Snapshot();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    std::vector<uint8_t> buffer = BufferFor(c.x1, c.y1, c.x2, c.y2);
    GetImage(c.x1, c.y1, c.x2, c.y2, buffer.data());
    EXPECT_TRUE(GuardIntact(buffer)) << "GetImage wrote beyond ImageSize";
    SetFillStyle(1, 4);
    Bar(c.x1 - 2, c.y1 - 2, c.x2 + 2, c.y2 + 2);
    const int64_t cost_us = Cost([&] { PutImage(c.x1, c.y1, buffer.data(), 0); });
    EXPECT_EQ(cost_us, int64_t{c.x2 - c.x1 + 1} * (c.y2 - c.y1 + 1) * cost::kImagePixel_us);
    for (int y = c.y1; y <= c.y2; ++y) {
      for (int x = c.x1; x <= c.x2; ++x) {
        ASSERT_EQ(GetPixel(x, y), original[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
      }
    }
    EXPECT_EQ(GetPixel(c.x1 - 1, c.y1 - 1), c.x1 > 0 && c.y1 > 0 ? 4 : -1);
    PaintNoise();
  }
}

TEST_F(ImageTest, RectanglePartlyOffTheScreenRestoresItsVisiblePart) {
  PaintNoise();
  const std::vector<uint8_t> original = Snapshot();
  std::vector<uint8_t> buffer = BufferFor(600, 330, 660, 370);
  GetImage(600, 330, 660, 370, buffer.data());
  EXPECT_TRUE(GuardIntact(buffer));
  SetFillStyle(1, 0);
  Bar(0, 0, 639, 349);
  PutImage(600, 330, buffer.data(), 0);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool saved = x >= 600 && y >= 330;
      ASSERT_EQ(GetPixel(x, y), saved ? original[static_cast<size_t>(y * 640 + x)] : 0)
          << x << "," << y;
    }
  }
}

TEST_F(ImageTest, ImagesAreViewportRelativeAndClipped) {
  PaintNoise();
  const std::vector<uint8_t> original = Snapshot();
  SetViewPort(100, 100, 199, 199, true);
  std::vector<uint8_t> buffer = BufferFor(0, 0, 9, 9);
  GetImage(0, 0, 9, 9, buffer.data());  // screen (100, 100)-(109, 109)
  SetViewPort(0, 0, 639, 349, true);
  SetFillStyle(1, 0);
  Bar(0, 0, 639, 349);
  SetViewPort(300, 200, 304, 204, true);
  PutImage(0, 0, buffer.data(), 0);
  for (int y = 195; y < 215; ++y) {
    for (int x = 295; x < 315; ++x) {
      const bool inside = x <= 304 && y <= 204 && x >= 300 && y >= 200;
      const int want = inside ? original[static_cast<size_t>((y - 100) * 640 + (x - 200))] : 0;
      ASSERT_EQ(GetPixel(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(ImageTest, CombiningModesWorkOnTheColourIndices) {
  struct Case {
    int mode;
    int result;  // of image 0b1010 over screen 0b0110
  };
  constexpr Case kCases[] = {{0, 0xA}, {1, 0xC}, {2, 0xE}, {3, 0x2}, {4, 0x5}, {5, 0x6}, {-1, 0x6}};
  for (const Case& c : kCases) {
    Start();
    SetFillStyle(1, 0xA);
    Bar(0, 0, 3, 3);
    std::vector<uint8_t> buffer = BufferFor(0, 0, 3, 3);
    GetImage(0, 0, 3, 3, buffer.data());
    SetFillStyle(1, 0x6);
    Bar(0, 0, 3, 3);
    PutImage(0, 0, buffer.data(), c.mode);
    EXPECT_EQ(CountColor(0, 0, 3, 3, c.result), 16) << "mode " << c.mode;
  }
}

TEST_F(ImageTest, UnsavableRectanglesWriteNothing) {
  std::vector<uint8_t> buffer(256, kGuardByte);
  GetImage(10, 0, 9, 0, buffer.data());
  GetImage(0, 0, 639, 349, buffer.data());
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kGuardByte), 256);
  GetImage(0, 0, 3, 3, nullptr);
  PutImage(0, 0, nullptr, 0);
  std::vector<uint8_t> zero_header(64, 0);  // width and height 0
  PutImage(0, 0, zero_header.data(), 0);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 0), 640 * 350);
}

}  // namespace
}  // namespace iq
