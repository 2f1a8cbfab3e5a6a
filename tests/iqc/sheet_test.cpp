// iqc sheet: question screens at half size, six a row, each under a label
// with its number, the right answer framed in red.
#include <gtest/gtest.h>

#include <optional>

#include "common/png_io.h"
#include "content/content_support.h"
#include "iqc/contact_sheet.h"
#include "iqc/fixtures.h"
#include "platform/graphics.h"
#include "support/harness.h"

namespace iq::iqc_test {
namespace {

using sheet::kAnswerMark;
using sheet::Picture;
using sheet::SheetEntry;

// Three entries: answers 2 and 5, and a first byte 227 (read as 27: no
// answer cell, so no mark).
std::vector<SheetEntry> Entries() {
  std::vector<uint8_t> unmarked = Assembled(FixtureSource(1));
  unmarked[0] = 227;
  return {
      {"3", Assembled(FixtureSource(2))}, {"17", Assembled(FixtureSource(5))}, {"40", unmarked}};
}

Picture MakeSheet(const std::vector<SheetEntry>& entries) {
  mkq::RenderSession session(test::SourceDir() / "data");
  return sheet::MakeSheet(session.host(), entries);
}

bool IsMark(const Picture& p, int x, int y) { return p.At(x, y) == kAnswerMark; }

int MarkPixels(const Picture& p, sheet::Point thumb) {
  int n = 0;
  for (int y = 0; y < sheet::kThumbHeight_px; ++y) {
    for (int x = 0; x < sheet::kThumbWidth_px; ++x) n += IsMark(p, thumb.x + x, thumb.y + y);
  }
  return n;
}

class SheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sheet_ = new Picture(MakeSheet(Entries())); }
  static void TearDownTestSuite() { delete sheet_; }
  static Picture* sheet_;
};

Picture* SheetTest::sheet_ = nullptr;

TEST_F(SheetTest, HasOneTilePerFileInARow) {
  EXPECT_EQ(sheet_->width_px, sheet::kGap_px + 3 * sheet::kTileWidth_px);
  EXPECT_EQ(sheet_->height_px, sheet::kGap_px + sheet::kTileHeight_px);
  EXPECT_EQ(sheet::ThumbnailCorner(1).x - sheet::ThumbnailCorner(0).x, sheet::kTileWidth_px);
  // The seventh tile starts the second row.
  EXPECT_EQ(sheet::ThumbnailCorner(6).x, sheet::ThumbnailCorner(0).x);
  EXPECT_EQ(sheet::ThumbnailCorner(6).y - sheet::ThumbnailCorner(0).y, sheet::kTileHeight_px);
}

// Each label strip shows exactly the lit pixels of its number in the
// kernel's font, white on the sheet's background.
TEST_F(SheetTest, LabelsShowTheNumbers) {
  const std::vector<SheetEntry> entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const sheet::Point thumb = sheet::ThumbnailCorner(static_cast<int>(i));
    const mkq::ScreenImage text = [&] {
      mkq::RenderSession session(test::SourceDir() / "data");
      return mkq::DrawText(session.host(), entries[i].number_text, 2);
    }();
    int lit = 0, wrong = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < sheet::kThumbWidth_px; ++x) {
        const auto want = text.indices.At(x, y) != 0 ? std::array<uint8_t, 3>{255, 255, 255}
                                                     : sheet::kSheetBackground;
        const auto got = sheet_->At(thumb.x + x, thumb.y - sheet::kLabelHeight_px + y);
        lit += got == std::array<uint8_t, 3>{255, 255, 255};
        wrong += got != want;
      }
    }
    EXPECT_GT(lit, 20) << entries[i].number_text;
    EXPECT_EQ(wrong, 0) << entries[i].number_text;
  }
}

TEST_F(SheetTest, MarksTheRightAnswerOnly) {
  struct Case {
    int tile;
    int marked;  // 0: none
  };
  for (const Case c : {Case{0, 2}, Case{1, 5}, Case{2, 0}}) {
    const sheet::Point thumb = sheet::ThumbnailCorner(c.tile);
    for (int answer = 1; answer <= 6; ++answer) {
      const sheet::Box box = sheet::AnswerMarkBox(answer);
      // The left edge and the top edge of the box, at half size.
      const bool left = IsMark(*sheet_, thumb.x + box.x1 / 2, thumb.y + (box.y1 + box.y2) / 4);
      const bool top = IsMark(*sheet_, thumb.x + (box.x1 + box.x2) / 4, thumb.y + box.y1 / 2);
      EXPECT_EQ(left, answer == c.marked) << "tile " << c.tile << ", answer " << answer;
      EXPECT_EQ(top, answer == c.marked) << "tile " << c.tile << ", answer " << answer;
    }
    if (c.marked == 0) {
      EXPECT_EQ(MarkPixels(*sheet_, thumb), 0);
    }
  }
}

// Away from the mark a thumbnail is the screen halved: each pixel the mean
// of its 2 x 2 block.
TEST_F(SheetTest, ThumbnailIsTheScreenAtHalfSize) {
  const mkq::ScreenImage screen = [] {
    mkq::RenderSession session(test::SourceDir() / "data");
    return mkq::DrawQuestionScreen(session.host(), Entries()[2].bytes, "40",
                                   mkq::Rendition::kColor);
  }();
  const sheet::Point thumb = sheet::ThumbnailCorner(2);
  int differing = 0;
  for (int y = 0; y < sheet::kThumbHeight_px; ++y) {
    for (int x = 0; x < sheet::kThumbWidth_px; ++x) {
      for (size_t k = 0; k < 3; ++k) {
        int sum = 0;
        for (const int dy : {0, 1}) {
          for (const int dx : {0, 1}) {
            sum += screen.rgb[static_cast<size_t>(((2 * y + dy) * 640 + 2 * x + dx) * 3) + k];
          }
        }
        differing += sheet_->At(thumb.x + x, thumb.y + y)[k] != sum / 4;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(SheetToolTest, WritesTheSheetOfTheNamedFiles) {
  if (content_test::ToolPath("iqc").empty()) GTEST_SKIP() << "iqc not built";
  content_test::TempDir dir;
  std::filesystem::copy_file(test::SourceDir() / "data" / kDriverFileName, dir / kDriverFileName);
  std::vector<std::string> command{content_test::ToolPath("iqc"), "sheet", "-o",
                                   (dir / "sheet.png").string()};
  for (const SheetEntry& entry : Entries()) {
    dir.Write(entry.number_text + ".iqc", std::string(entry.bytes.begin(), entry.bytes.end()));
    command.push_back((dir / (entry.number_text + ".iqc")).string());
  }
  ASSERT_EQ(content_test::RunCommand(command, dir).exit_code, 0);
  const std::optional<Image> png = ReadPng(dir / "sheet.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width_px, sheet::kGap_px + 3 * sheet::kTileWidth_px);
  EXPECT_EQ(png->height_px, sheet::kGap_px + sheet::kTileHeight_px);
  // Without -o, or with a file that is not there, nothing is written.
  EXPECT_EQ(
      content_test::RunCommand({content_test::ToolPath("iqc"), "sheet", command[3]}, dir).exit_code,
      2);
  EXPECT_EQ(content_test::RunCommand({content_test::ToolPath("iqc"), "sheet", "-o",
                                      (dir / "x.png").string(), (dir / "none.iqc").string()},
                                     dir)
                .exit_code,
            2);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
}  // namespace iq::iqc_test
