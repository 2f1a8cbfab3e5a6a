// The fixed parts of both question screens: the wipe's background, the
// screen frame, the picture area, the dotted answer cells, the clock label
// and the question-number heading with its hand-placed accent marks, the
// matrix screen's dotted frame of the empty position, and the drawing state
// each screen leaves. Every expected pixel follows from the screens' layout
// rules; only the glyph shapes come from the kernel's font.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/draw_cells.h"
#include "platform/graphics.h"
#include "question/layouts.h"
#include "question/read_code.h"
#include "question_fixture.h"
#include "screen_model.h"

namespace iq {
namespace {

using test::Box;
using test::Inside;
using test::PointSet;

enum class Layout { kHole = 1, kMatrix = 2 };

struct Rendition {
  Layout layout;
  bool color;
};

constexpr int kMarker = 12;  // what the screen holds before the layout draws
constexpr int kNextByte = 99;

const Rendition kRenditions[] = {
    {Layout::kHole, true},
    {Layout::kHole, false},
    {Layout::kMatrix, true},
    {Layout::kMatrix, false},
};

std::string Name(const Rendition& r) {
  return std::string(r.layout == Layout::kHole ? "hole" : "matrix") +
         (r.color ? " colour" : " mono");
}

// The outline of answer cell (column, row) by the grid's rule.
Box AnswerCell(int column, int row) {
  const int x1 = column == 1 ? 392 : 515;
  const int y1 = 7 + 83 * (row - 1);
  return {x1, y1, x1 + 117, y1 + 75};
}

constexpr Box kPictureArea{8, 8, 385, 259};
// Everything the caption draws lies in here, and nothing else does.
constexpr Box kCaptionBox{12, 262, 380, 345};

// A layout byte that selects no background and no marked frame.
constexpr uint8_t kNothing = 0;

class LayoutTest : public test::QuestionTest {
 protected:
  // Starts the rendition, fills the screen with the marker colour and draws
  // the layout with `byte` as the byte it reads.
  void DrawLayout(const Rendition& r, uint8_t byte, int16_t answer_count = 6,
                  const std::string& number = "7") {
    StartGraphics(r.color ? kVga : kEgaMono);
    ASSERT_EQ(state.colorDisplay, r.color ? 1 : 0);
    SetFillStyle(1, kMarker);
    Bar(0, 0, 639, 349);
    SetFillStyle(1, 15);
    state.answerCount = answer_count;
    state.questionNumberText = number;
    OpenOnChannel({byte, kNextByte});
    if (r.layout == Layout::kHole) {
      HolePicture();
    } else {
      MatrixPicture();
    }
    EXPECT_EQ(state.lastCode, byte == 227 ? 27 : byte);
    ReadCode();
    EXPECT_EQ(state.lastCode, kNextByte) << "the layout reads exactly one byte";
  }

  // The expected colour of every pixel outside the caption box on a screen
  // with no background, no hole and no marked frame.
  static int FixedPixel(int x, int y, int rows, bool color) {
    if (y >= 348) return kMarker;
    const bool on_frame = ((y == 1 || y == 347) && x >= 1) || ((x == 1 || x == 639) && y >= 1);
    if (on_frame) return 15;
    if (Inside(kPictureArea, x, y)) {
      const bool edge = x == 8 || x == 385 || y == 8 || y == 259;
      return edge ? 15 : 0;
    }
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= 2; ++column) {
        const Box c = AnswerCell(column, row);
        if (Inside(c, x, y)) return CellOutlines().count({x, y}) ? 15 : 0;
      }
    }
    return test::Background(color);
  }

  // The dotted outlines of all eight answer cells.
  static const PointSet& CellOutlines() {
    static const PointSet outlines = [] {
      PointSet lit;
      for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 2; ++column) {
          const Box c = AnswerCell(column, row);
          test::Add(lit, test::DottedRectangle(c.x1, c.y1, c.x2, c.y2));
        }
      }
      return lit;
    }();
    return outlines;
  }
};

TEST_F(LayoutTest, FrameAreaAndAnswerCellsOfBothScreensInBothRenditions) {
  struct Case {
    int16_t answerCount;
    int rows;
  };
  for (const Rendition& r : kRenditions) {
    for (const Case c : {Case{6, 3}, Case{8, 4}, Case{7, 3}, Case{0, 3}}) {
      SCOPED_TRACE(Name(r) + ", answerCount " + std::to_string(c.answerCount));
      DrawLayout(r, kNothing, c.answerCount);
      test::ExpectColours(
          {0, 0, 639, 349},
          [&](int x, int y) {
            return Inside(kCaptionBox, x, y) ? -1 : FixedPixel(x, y, c.rows, r.color);
          },
          "fixed parts");
    }
  }
}

// The caption, built from the letters' glyphs: the clock label with its
// accent strokes, the heading's accent marks and the heading in size 2.
class CaptionTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    dot_ = test::GlyphPixels(".", 1);
    vee_ = test::GlyphPixels("v", 1);
  }

  // The clock label "Orientační počítačový čas:" at (20, 330): its base
  // letters, an acute over each í and ý, a caron over each č, each at
  // c = 20 + 8 i for the letter's position i (from 1).
  static PointSet ClockLabel() {
    PointSet lit = test::Shifted(test::GlyphPixels("Orientacni pocitacovy cas:", 1), 20, 330);
    const int y = 330;
    for (const int i : {10, 15, 21}) {  // í, í, ý
      const int c = 20 + 8 * i;
      test::Add(lit, {{c - 4, y}, {c - 5, y}, {c - 5, y + 1}, {c - 6, y + 1}});
    }
    for (const int i : {8, 14, 18, 23}) {  // the four č
      const int c = 20 + 8 * i;
      test::Add(lit,
                {{c - 7, y}, {c - 6, y}, {c - 5, y}, {c - 4, y}, {c - 6, y + 1}, {c - 5, y + 1}});
    }
    return lit;
  }

  struct Mark {
    bool vee;
    int x, y;
  };
  static constexpr std::array<Mark, 10> kMarks = {{
      {true, 24, 272},
      {true, 25, 272},
      {false, 42, 273},
      {false, 40, 275},
      {false, 154, 273},
      {false, 152, 275},
      {false, 44, 273},
      {false, 42, 275},
      {false, 156, 273},
      {false, 154, 275},
  }};

  PointSet Marks() const {
    PointSet lit;
    for (const Mark& m : kMarks) test::Add(lit, test::Shifted(m.vee ? vee_ : dot_, m.x, m.y));
    return lit;
  }

  static PointSet Heading(const std::string& number) {
    return test::Shifted(test::GlyphPixels("Cislo otazky: " + number, 2), 20, 280);
  }

  PointSet dot_, vee_;
};

TEST_F(CaptionTest, LabelMarksAndHeadingInTheCaptionColourOfEachRendition) {
  for (const std::string number : {"1", "7", "60"}) {
    PointSet caption = ClockLabel();
    test::Add(caption, Marks());
    test::Add(caption, Heading(number));
    for (const Rendition& r : kRenditions) {
      SCOPED_TRACE(Name(r) + ", question " + number);
      DrawLayout(r, kNothing, 8, number);
      test::ExpectRegion(kCaptionBox, caption, test::CaptionColour(r.color),
                         test::Background(r.color), "caption");
    }
  }
}

TEST_F(CaptionTest, AccentMarksSitOverTheHeadingsFirstSecondAndNinthLetters) {
  // Each mark's pixels lie above the 16 x 16 cell of its letter and below
  // the picture area.
  struct Group {
    int first, last;  // indices into kMarks
    int cell_x1;      // the letter's cell
  };
  for (const Group g :
       {Group{0, 1, 20}, Group{2, 3, 36}, Group{6, 7, 36}, Group{4, 5, 148}, Group{8, 9, 148}}) {
    for (int i = g.first; i <= g.last; ++i) {
      const Mark& m = kMarks[static_cast<size_t>(i)];
      for (const auto& [x, y] : test::Shifted(m.vee ? vee_ : dot_, m.x, m.y)) {
        EXPECT_GE(x, g.cell_x1) << i;
        EXPECT_LE(x, g.cell_x1 + 15) << i;
        EXPECT_GT(y, 259) << i;
      }
    }
  }
  // The two carets one pixel apart; each acute two dots on one line and two
  // on the line two below, shifted two pixels left.
  EXPECT_EQ(kMarks[1].x - kMarks[0].x, 1);
  for (const int first : {2, 4, 6, 8}) {
    const Mark& upper = kMarks[static_cast<size_t>(first)];
    const Mark& lower = kMarks[static_cast<size_t>(first + 1)];
    EXPECT_EQ(upper.x - lower.x, 2);
    EXPECT_EQ(lower.y - upper.y, 2);
  }
  // The number starts at x 244: after fourteen 16-pixel characters from 20.
  DrawLayout({Layout::kMatrix, true}, kNothing, 6, "60");
  const PointSet digits = test::Shifted(test::GlyphPixels("60", 2), 244, 280);
  test::ExpectRegion({244, 280, 380, 295}, digits, 14, 1, "60 at x 244 to 275");
  for (const auto& [x, y] : digits) {
    EXPECT_LE(x, 275);
    EXPECT_GE(y, 280);
    EXPECT_LE(y, 295);
  }
}

// The dotted frame of the empty position, by markedCell.
TEST_F(LayoutTest, MatrixMarksTheEmptyPositionWithADottedFrameOnePixelOutsideItsCell) {
  struct Case {
    uint8_t marked;
    std::optional<Box> frame;
  };
  const Case cases[] = {
      {1, Box{15, 15, 132, 90}},
      {2, Box{138, 15, 255, 90}},
      {3, Box{261, 15, 378, 90}},
      {7, Box{15, 177, 132, 252}},
      {8, Box{138, 177, 255, 252}},
      {9, Box{261, 177, 378, 252}},
      {4, std::nullopt},
      {5, std::nullopt},
      {6, std::nullopt},
      {0, std::nullopt},
      {10, std::nullopt},
      {26, std::nullopt},
      {227, std::nullopt},
      {255, std::nullopt},
  };
  for (const bool color : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "markedCell " << int{c.marked} << (color ? " colour" : " mono"));
      DrawLayout({Layout::kMatrix, color}, c.marked);
      const PointSet lit =
          c.frame ? test::DottedRectangle(c.frame->x1, c.frame->y1, c.frame->x2, c.frame->y2)
                  : PointSet{};
      test::ExpectRegion({9, 9, 384, 258}, lit, 15, 0, "inside the picture area");
      if (!c.frame) continue;
      // The frame is the DrawCell of that position (bottom-right is cell 0)
      // grown by one pixel.
      const CellViewport cell = *DrawCell(c.marked % 9);
      EXPECT_EQ(c.frame->x1, cell.x1 - 1);
      EXPECT_EQ(c.frame->y1, cell.y1 - 1);
      EXPECT_EQ(c.frame->x2, cell.x2 + 1);
      EXPECT_EQ(c.frame->y2, cell.y2 + 1);
    }
  }
}

// Each answer cell's DrawCell lies one pixel inside its outline.
TEST(AnswerGridTest, AnswerDrawCellsLieOnePixelInsideTheOutlines) {
  for (int answer = 1; answer <= 8; ++answer) {
    const Box outline = AnswerCell(2 - answer % 2, (answer + 1) / 2);
    const CellViewport cell = *DrawCell(answer + 8);
    EXPECT_EQ(cell.x1, outline.x1 + 1) << answer;
    EXPECT_EQ(cell.y1, outline.y1 + 1) << answer;
    EXPECT_EQ(cell.x2, outline.x2 - 1) << answer;
    EXPECT_EQ(cell.y2, outline.y2 - 1) << answer;
  }
}

// What follows the layout draws with the state it leaves.
TEST_F(LayoutTest, DrawingStateLeftForTheQuestionsCommands) {
  struct Case {
    Rendition r;
    int viewport_bottom;
  };
  for (const Case c : {Case{{Layout::kMatrix, true}, 349}, Case{{Layout::kMatrix, false}, 349},
                       Case{{Layout::kHole, true}, 347}, Case{{Layout::kHole, false}, 347}}) {
    SCOPED_TRACE(Name(c.r));
    DrawLayout(c.r, kNothing, 6);
    EXPECT_EQ(GetColor(), 15);
    // Viewport: origin at the screen's corner, clipped below its bottom row.
    PutPixel(0, 348, 13);
    PutPixel(0, 349, 13);
    PutPixel(639, 0, 13);
    EXPECT_EQ(Pixel(639, 0), 13);
    EXPECT_EQ(Pixel(0, 348), c.viewport_bottom >= 348 ? 13 : kMarker);
    EXPECT_EQ(Pixel(0, 349), c.viewport_bottom >= 349 ? 13 : kMarker);
    // Solid thin line in colour 15.
    Line(400, 340, 500, 340);
    EXPECT_EQ(CountColor(400, 340, 500, 340, 15), 101);
    EXPECT_EQ(CountColor(400, 339, 500, 339, 15), 0);
    EXPECT_EQ(CountColor(400, 341, 500, 341, 15), 0);
    // Text in the 8 x 8 font at size 1.
    EXPECT_EQ(TextWidth("AB"), 16);
    EXPECT_EQ(TextHeight("AB"), 8);
    // Empty fill: a bar paints the background colour 0, not the wipe's blue.
    Bar(600, 300, 620, 320);
    EXPECT_EQ(CountColor(600, 300, 620, 320, 0), 21 * 21);
  }
}

TEST_F(LayoutTest, StoredByte227ReadsAs27AndSelectsNothing) {
  DrawLayout({Layout::kHole, true}, 227);
  EXPECT_EQ(CountColor(9, 9, 384, 258, 0), 376 * 250);
  DrawLayout({Layout::kMatrix, true}, 227);
  EXPECT_EQ(CountColor(9, 9, 384, 258, 0), 376 * 250);
}

TEST_F(LayoutTest, AFileEndingBeforeTheLayoutByteReads26AndDrawsNoBackground) {
  StartGraphics(kVga);
  state.answerCount = 6;
  state.questionNumberText = "5";
  OpenOnChannel({});
  HolePicture();
  EXPECT_EQ(state.lastCode, 26);
  EXPECT_EQ(CountColor(9, 9, 384, 258, 0), 376 * 250);
}

}  // namespace
}  // namespace iq
