// Pictures stored as characters, as the title and the intro draw them: the
// row width and pixel character of each file, no line structure, the end
// test only where a row begins, a short last row, an empty file and a
// missing one. Every expected pixel is written out per row of the file.
#include "screens/text_bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "program/opening.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

std::string Repeat(int count, char c) { return std::string(static_cast<std::size_t>(count), c); }

// Characters first..last (1-based) of picture row `row` set their pixel.
struct LitRun {
  int row, first, last;
};

struct PictureCase {
  const char* what;
  std::string bytes;
  std::vector<LitRun> lit;
};

// Where each file's characters land and what sets a pixel.
struct PictureGeometry {
  const char* file;
  int width;        // characters per row
  int x0, y0;       // character c of row r lands at (x0 + c, y0 + r)
  int rows_inside;  // rows that fall on the black inside of the screen's frame
};
constexpr PictureGeometry kTitle{"OBR1.OBR", 256, 359, 61, 193};
constexpr PictureGeometry kIntro{"OBR2.OBR", 282, 120, 246, 34};

class TextBitmapTest : public test::MachineTest {
 protected:
  // The title screen up to its key wait after the picture.
  void DrawTitle(const std::string& bytes, int16_t driver) {
    WriteFile(kTitle.file, bytes);
    StartGraphics(driver);
    const test::RunResult run = Run(ShowTitleScreen, 20'000);
    ASSERT_TRUE(run.timed_out) << "the title waits for a key after its picture";
    ASSERT_TRUE(PictureChannel().IsOpen());
    ASSERT_EQ(PictureChannel().Name(), kTitle.file) << "still at the title";
  }

  // The intro screen up to the age entry's wait.
  void DrawIntro(const std::string& bytes, int16_t driver) {
    WriteFile(kIntro.file, bytes);
    StartGraphics(driver);
    const test::RunResult run = Run(ShowIntroScreen, 20'000);
    ASSERT_TRUE(run.timed_out) << "the age entry waits for ENTER";
    ASSERT_EQ(state.ageText, "18.0") << "the age entry runs";
    ASSERT_FALSE(PictureChannel().IsOpen()) << "the picture file is closed again";
  }

  // Every position of the rows inside the frame: `colour` where `lit` says,
  // the black of the frame's inside elsewhere.
  void ExpectPicture(const PictureGeometry& g, const std::vector<LitRun>& lit, int colour) {
    int wrong = 0;
    for (int r = 0; r < g.rows_inside; ++r) {
      for (int c = 1; c <= g.width; ++c) {
        bool on = false;
        for (const LitRun& run : lit) on = on || (run.row == r && c >= run.first && c <= run.last);
        const int expected = on ? colour : 0;
        const int actual = Pixel(g.x0 + c, g.y0 + r);
        if (actual != expected && ++wrong <= 5) {
          ADD_FAILURE() << "row " << r << " character " << c << " at (" << g.x0 + c << ", "
                        << g.y0 + r << "): " << actual << ", expected " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "wrong pixels in all";
  }
};

// Title picture: 256 characters a row, "0" sets a white pixel.
TEST_F(TextBitmapTest, TitlePictureRowsAndTheirEnd) {
  const std::string rows3 =
      Repeat(256, '0') + "\r\n" + Repeat(256, '0') + "\r\n" + Repeat(256, '0') + "\r\n";
  std::vector<LitRun> every_eighth;
  for (int k = 0; k < 32; ++k) every_eighth.push_back({0, 8 * k + 1, 8 * k + 1});
  std::string cycle = "01 x\r\n\xff";
  cycle += '\0';
  std::string mixed;
  for (int k = 0; k < 32; ++k) mixed += cycle;

  const std::vector<PictureCase> cases = {
      {"exactly one row", Repeat(256, '0'), {{0, 1, 256}}},
      {"257 characters: a second row of one pixel", Repeat(257, '0'), {{0, 1, 256}, {1, 1, 1}}},
      {"a short last row reads to its full width",
       Repeat(256, '0') + Repeat(100, '0'),
       {{0, 1, 256}, {1, 1, 100}}},
      {"26 where a row begins ends the picture",
       Repeat(256, '0') + '\x1a' + Repeat(600, '0'),
       {{0, 1, 256}}},
      {"26 inside a row is an ordinary character",
       Repeat(10, '0') + '\x1a' + Repeat(245, '0') + "0\x1a" + Repeat(254, '0'),
       {{0, 1, 10}, {0, 12, 256}, {1, 1, 1}, {1, 3, 256}}},
      {"26 as the last character of a row",
       Repeat(255, '0') + '\x1a' + Repeat(256, '0'),
       {{0, 1, 255}, {1, 1, 256}}},
      {"line breaks are positions: each row shifts two further right",
       rows3,
       {{0, 1, 256}, {1, 3, 256}, {2, 1, 2}, {2, 5, 256}, {3, 1, 4}}},
      {"only the character 0 sets a pixel, also not 1", mixed, every_eighth},
      {"empty file: no picture", "", {}},
      {"26 as the first byte: no picture", std::string("\x1a") + Repeat(256, '0'), {}},
  };
  for (const int16_t driver : {kVga, kEgaMono}) {
    for (const PictureCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (driver == kVga ? ", colour" : ", mono"));
      DrawTitle(c.bytes, driver);
      ExpectPicture(kTitle, c.lit, 15);
    }
  }
}

// Intro picture: 282 characters a row, "1" sets a pixel, yellow in colour.
TEST_F(TextBitmapTest, IntroPictureRowsAndTheirEnd) {
  std::string alternating;
  for (int k = 0; k < 141; ++k) alternating += "10";
  const std::vector<PictureCase> cases = {
      {"283 characters: a second row of one pixel", Repeat(283, '1'), {{0, 1, 282}, {1, 1, 1}}},
      {"only the character 1 sets a pixel, not 0", alternating,
       [] {
         std::vector<LitRun> odd;
         for (int c = 1; c <= 282; c += 2) odd.push_back({0, c, c});
         return odd;
       }()},
      {"26 where a row begins ends the picture",
       Repeat(282, '1') + '\x1a' + Repeat(282, '1'),
       {{0, 1, 282}}},
      {"26 inside a row is an ordinary character",
       Repeat(5, '1') + '\x1a' + Repeat(400, '1'),
       {{0, 1, 5}, {0, 7, 282}, {1, 1, 124}}},
      {"empty file: straight to the age entry", "", {}},
  };
  const struct {
    int16_t driver;
    int colour;
  } kRenditions[] = {{kVga, 14}, {kEga64, 15}, {kEgaMono, 15}};
  for (const auto& rendition : kRenditions) {
    for (const PictureCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", driver " + std::to_string(rendition.driver));
      DrawIntro(c.bytes, rendition.driver);
      ExpectPicture(kIntro, c.lit, rendition.colour);
    }
  }
}

TEST_F(TextBitmapTest, MissingTitlePictureEndsBeforeAnythingIsDrawn) {
  StartGraphics(kVga);
  const std::vector<uint8_t> cleared = Snapshot();
  const test::RunResult run = Run(ShowTitleScreen, 5'000);
  ASSERT_TRUE(run.ended.has_value());
  EXPECT_EQ(run.ended->code, 2);
  EXPECT_EQ(run.ended->message, "Runtime error 002 at open OBR1.OBR.");
  EXPECT_EQ(run.ended->stream, ProgramEnd::Stream::kStderr);
  EXPECT_EQ(Snapshot(), cleared) << "nothing of the title is drawn";
  EXPECT_TRUE(GraphicsActive()) << "the program ends without leaving graphics";
}

TEST_F(TextBitmapTest, MissingIntroPictureEndsAfterTheIntroTexts) {
  StartGraphics(kVga);
  const test::RunResult run = Run(ShowIntroScreen, 5'000);
  ASSERT_TRUE(run.ended.has_value());
  EXPECT_EQ(run.ended->code, 2);
  EXPECT_EQ(run.ended->message, "Runtime error 002 at open OBR2.OBR.");
  EXPECT_EQ(run.ended->stream, ProgramEnd::Stream::kStderr);
  EXPECT_GT(CountColor(50, 50, 520, 213, 15), 1000) << "the fourteen lines are drawn";
  EXPECT_GT(CountColor(53, 228, 300, 235, 12), 0) << "the credit line is drawn";
  EXPECT_TRUE(state.ageText.empty()) << "no age entry";
  EXPECT_TRUE(GraphicsActive());
}

}  // namespace
}  // namespace iq
