// PNG files: what is written reads back unchanged, bad input is refused, and
// the screenshot shows the screen in its palette at the mode's size.
#include "common/png_io.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;

class PngTest : public MachineTest {};

uint32_t Rgba(Rgb c) {
  return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
         static_cast<uint32_t>(c.b) << 8 | 0xFF;
}

TEST_F(PngTest, RgbRoundTripsThroughAFile) {
  constexpr int kW = 7, kH = 5;  // odd sizes: no row padding hides an error
  std::vector<uint8_t> rgb(kW * kH * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 + 11);
  ASSERT_TRUE(WritePng("round.png", kW, kH, rgb));
  const std::optional<Image> image = ReadPng("round.png");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width_px, kW);
  ASSERT_EQ(image->height_px, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * kW + x) * 3;
      EXPECT_EQ(image->At(x, y), Rgba(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]})) << x << "," << y;
    }
  }
}

TEST_F(PngTest, RefusesWrongSizesAndUnwritablePaths) {
  const std::vector<uint8_t> rgb(4 * 3 * 3, 0);
  EXPECT_FALSE(WritePng("short.png", 4, 4, rgb));  // one row missing
  EXPECT_FALSE(WritePng("zero.png", 0, 3, {}));
  EXPECT_FALSE(WritePng("no-such-dir/x.png", 4, 3, rgb));
  EXPECT_FALSE(std::filesystem::exists("short.png"));
  EXPECT_TRUE(WritePng("ok.png", 4, 3, rgb));
}

TEST_F(PngTest, ReadingAMissingOrBrokenFileGivesNothing) {
  EXPECT_FALSE(ReadPng("missing.png"));
  WriteFile("text.png", std::string("not a picture at all"));
  EXPECT_FALSE(ReadPng("text.png"));
  // A valid file cut short after its header.
  const std::vector<uint8_t> rgb(64 * 64 * 3, 200);
  ASSERT_TRUE(WritePng("whole.png", 64, 64, rgb));
  std::ifstream in("whole.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WriteFile("cut.png", bytes.substr(0, 60));
  EXPECT_FALSE(ReadPng("cut.png"));
}

TEST_F(PngTest, ScreenshotShowsThePaletteWithoutThePointer) {
  StartGraphics(9);
  for (int color = 0; color < 16; ++color) PutPixel(100 + color, 50, color);
  PutPixel(320, 175, 14);  // under the pointer's hot spot
  MouseShow();
  ASSERT_TRUE(Pointer().Visible());
  ASSERT_TRUE(WriteScreenPng("screen.png"));
  const std::optional<Image> image = ReadPng("screen.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width_px, 640);
  EXPECT_EQ(image->height_px, 350);
  for (int color = 0; color < 16; ++color) {
    EXPECT_EQ(image->At(100 + color, 50), Rgba(DisplayColor(static_cast<uint8_t>(color))))
        << "colour " << color;
  }
  EXPECT_EQ(image->At(320, 175), Rgba(DisplayColor(14)));
  EXPECT_EQ(image->At(321, 176), Rgba(DisplayColor(0)));  // where the arrow's white would be
}

TEST_F(PngTest, ScreenshotHasTheModesSize) {
  StartGraphics(7);  // Hercules: 720 x 348, two colours
  PutPixel(719, 347, 9);
  ASSERT_TRUE(WriteScreenPng("hercules.png"));
  const std::optional<Image> image = ReadPng("hercules.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width_px, 720);
  EXPECT_EQ(image->height_px, 348);
  EXPECT_EQ(image->At(719, 347), 0xFFFFFFFFu);  // every colour but 0 shows white
}

}  // namespace
}  // namespace iq
