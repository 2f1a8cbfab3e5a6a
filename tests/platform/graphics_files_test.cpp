// The kernel's data files: parsing, encoding, malformed files and look-up.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/kernel_files.h"

namespace iq {
namespace {

using Op = StrokeCommand::Op;
using Bytes = std::vector<uint8_t>;

StrokedFont SmallFont() {
  StrokedFont font;
  font.first_code = 65;
  font.scale_num = 6;
  font.scale_den = 5;
  font.top = -16;
  font.baseline = 9;
  font.bottom = 16;
  font.glyphs = {
      {12, -6, {{Op::kMove, -3, -12}, {Op::kDraw, 3, 9}, {Op::kDraw, -128, 127}}},
      {8, 0, {}},
      {20, -10, {{Op::kDraw, 1, 1}}},
  };
  return font;
}

TEST(KernelFilesTest, DriverFileRoundTrips) {
  const DriverFile file = test::TestDriver();
  const Bytes bytes = EncodeDriverFile(file);
  ASSERT_EQ(bytes.size(), kDriverFileSize_bytes);
  EXPECT_EQ(bytes[8 + 3 * 3 + 2], 3);  // blue of colour 3
  EXPECT_EQ(bytes[56 + 8 * 'A' + 1], test::TestGlyphRow('A', 1));
  const std::optional<DriverFile> parsed = ParseDriverFile(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->palette, file.palette);
  EXPECT_EQ(parsed->glyphs, file.glyphs);
}

TEST(KernelFilesTest, MalformedDriverFilesAreRejected) {
  const Bytes good = EncodeDriverFile(test::TestDriver());
  std::vector<std::pair<const char*, Bytes>> cases;
  for (size_t i = 0; i < kDriverMagic.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0x40;
    cases.push_back({"magic byte changed", bad});
  }
  Bytes longer = good;
  longer.push_back(0);
  cases.push_back({"one byte too long", longer});
  cases.push_back({"one byte short", Bytes(good.begin(), good.end() - 1)});
  cases.push_back({"empty", {}});
  cases.push_back({"magic only", Bytes(kDriverMagic.begin(), kDriverMagic.end())});
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(ParseDriverFile(bytes)) << what;
}

TEST(KernelFilesTest, StrokedFontRoundTrips) {
  const StrokedFont font = SmallFont();
  const Bytes bytes = EncodeStrokedFont(font);
  // Header, three entries, strokes of 3 + 1 + 0 + 1 + 1 + 1 commands.
  ASSERT_EQ(bytes.size(), 16 + 3 * 4 + 3 * (4 + 1 + 2));
  EXPECT_EQ(bytes[9], 3);
  EXPECT_EQ(bytes[16 + 4 + 0], 12);  // the second glyph's strokes start after the first's
  const std::optional<StrokedFont> parsed = ParseStrokedFont(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, font);
  EXPECT_EQ(parsed->Find(64), nullptr);
  EXPECT_EQ(parsed->Find(65)->advance, 12);
  EXPECT_EQ(parsed->Find(67)->left, -10);
  EXPECT_EQ(parsed->Find(68), nullptr);
}

TEST(KernelFilesTest, MalformedStrokedFontsAreRejected) {
  const Bytes good = EncodeStrokedFont(SmallFont());
  const size_t area = 16 + 3 * 4;
  const auto edit = [&](const std::function<void(Bytes&)>& change) {
    Bytes bytes = good;
    change(bytes);
    return bytes;
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"header cut", Bytes(good.begin(), good.begin() + 15)},
      {"wrong magic", edit([](Bytes& b) { b[4] = 'X'; })},
      {"scale denominator 0", edit([](Bytes& b) { b[11] = 0; })},
      {"codes beyond 255", edit([](Bytes& b) { b[8] = 254; })},
      {"entries cut", Bytes(good.begin(), good.begin() + area - 1)},
      {"offset beyond the strokes", edit([&](Bytes& b) { b[16 + 4] = 200; })},
      {"unknown op", edit([&](Bytes& b) { b[area + 3] = 3; })},
      {"last glyph unterminated", Bytes(good.begin(), good.end() - 3)},
      {"last command cut", Bytes(good.begin(), good.end() - 1)},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(ParseStrokedFont(bytes)) << what;
  EXPECT_TRUE(ParseStrokedFont(edit([](Bytes& b) { b[15] = 9; }))) << "reserved byte";
}

TEST(KernelFilesTest, FilesAreLookedUpInTheGivenDirectory) {
  EXPECT_EQ(KernelFilePath("", "TRIP.CHR"), "TRIP.CHR");
  EXPECT_EQ(KernelFilePath("bgi", "TRIP.CHR"), "bgi/TRIP.CHR");
  EXPECT_EQ(KernelFilePath("bgi/", "TRIP.CHR"), "bgi/TRIP.CHR");
  EXPECT_EQ(KernelFilePath("C:\\BGI\\", "TRIP.CHR"), "C:\\BGI\\TRIP.CHR");
  EXPECT_FALSE(ReadKernelFile("/nonexistent-dir/IQVGA.DRV"));
}

TEST(KernelFilesTest, ShippedDataFilesParse) {
  const std::filesystem::path data = test::SourceDir() / "data";
  if (!std::filesystem::exists(data / kDriverFileName)) GTEST_SKIP() << "no data files";
  const std::optional<Bytes> driver = ReadKernelFile((data / kDriverFileName).string());
  ASSERT_TRUE(driver);
  const std::optional<DriverFile> parsed = ParseDriverFile(*driver);
  ASSERT_TRUE(parsed);
  EXPECT_NE(parsed->glyphs['A'], Glyph8x8{});
  const std::optional<Bytes> triplex = ReadKernelFile((data / kTriplexFileName).string());
  ASSERT_TRUE(triplex);
  const std::optional<StrokedFont> font = ParseStrokedFont(*triplex);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->first_code, 32);
  EXPECT_EQ(font->glyphs.size(), 95u);
  EXPECT_EQ(EncodeStrokedFont(*font).size(), triplex->size());
}

}  // namespace
}  // namespace iq
