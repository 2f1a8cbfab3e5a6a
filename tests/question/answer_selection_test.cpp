// Choosing an answer: the cursor frame's three rectangles, the clock text
// and when it is erased, the key table, the pointer areas with their strict
// edges and their order, clicks and held buttons, the blink phase and pace,
// the quit dialog in the middle of a selection, and the mouse driver's
// visibility count around every drawing.
#include "question/answer_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host_in_use.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "question/layouts.h"
#include "question/run_question.h"
#include "question_fixture.h"
#include "screen_model.h"

namespace iq {
namespace {

using test::Box;
using test::PointSet;
using test::RunResult;

// The three rectangles of the frame around (column, row), by the frame table.
PointSet CursorRing(int column, int row) {
  // Rows repeat every 83 pixels. For column 1, row 2 the offset is 83, so the outermost rectangle
  // runs from (389, 87) to (512, 168), with the other two each one pixel further in.
  const int t = 83 * (row - 1);
  const int x = column == 1 ? 0 : 123;  // column 2 lies 123 pixels right
  PointSet lit = test::SolidRectangle(390 + x, t + 5, 511 + x, t + 84);
  test::Add(lit, test::SolidRectangle(391 + x, t + 6, 510 + x, t + 83));
  test::Add(lit, test::SolidRectangle(389 + x, t + 4, 512 + x, t + 85));
  return lit;
}

// Wide enough for the frames of all eight cells: the outermost one, at column 2, row 4, ends at x
// 635 and y 334. A frame drawn at a wrong cell therefore shows up as well.
constexpr Box kRightSide{380, 0, 639, 347};
constexpr Box kClockBox{250, 330, 313, 337};

// The hour is padded with a blank and the rest with zeros, which keeps the text at eight
// characters: 9, 5, 7 gives " 9:05:07".
std::string ClockTextOf(int h, int m, int s) {
  char text[40];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d", h, m, s);
  return text;
}

// Runs the selection without a whole question around it. Start has to come first in each case,
// because the colour and time helpers below read the rendition and the starting time that it
// stores.
class SelectionTest : public test::QuestionTest {
 protected:
  // A question screen's state without its drawing: the rendition's
  // background everywhere, solid thin lines, text size 1, colour 15.
  void Start(bool color, int16_t answer_count = 8) {
    // Let every input that an earlier case scheduled arrive and be dropped.
    const int64_t drained_us = VirtualNow_us() + 20'000'000;
    while (VirtualNow_us() < drained_us) Charge(kAdvanceQuantum_us);
    // The adapter picks the rendition: VGA gives the colour one, the monochrome EGA the other.
    // Both have the 640 by 350 screen that the coordinates in these tests rely on.
    StartGraphics(color ? kVga : kEgaMono);
    color_ = color;
    state.answerCount = answer_count;
    // ESC during a selection opens the quit dialog, which needs the size of the saved rectangle
    // beforehand. In the 16-colour mode it is 4 planes of 26 bytes for 41 rows, 4264, and 6 for
    // the header: 4270.
    state.quitSaveSize = ImageSize(220, 160, 420, 200);
    SetFillStyle(1, test::Background(color));
    Bar(0, 0, 639, 349);
    SetFillStyle(1, 15);
    SetColor(15);
    // The pointer rests outside every pointer area with no button down. A position left over from
    // an earlier case could otherwise move the cursor or confirm an answer.
    SetMousePosition(320, 175);
    SetMouseButtons(0);
    ClearKeyBuffer();
    t0_us_ = VirtualNow_us();
  }

  // Virtual time since Start.
  int64_t Elapsed_us(const RunResult& r) const { return r.virtual_us - t0_us_; }

  // The time of day reads h:m:s.00 now.
  void SetClock(int h, int m, int s) {
    // Works out the start time that makes the clock read the wanted time at this moment, by taking
    // off the virtual time already spent. The added day keeps the remainder from going negative:
    // for 0:00:00 after 5 s, -500 becomes 8639500 hundredths, which is 23:59:55.
    constexpr int64_t kDay_cs = 24LL * 3600 * 100;
    const int64_t want_cs = ((h * 60LL + m) * 60 + s) * 100;
    const int64_t start_cs = ((want_cs - VirtualNow_us() / 10000) % kDay_cs + kDay_cs) % kDay_cs;
    host.options().start = TimeOfDay{
        static_cast<uint16_t>(start_cs / 360000), static_cast<uint16_t>(start_cs / 6000 % 60),
        static_cast<uint16_t>(start_cs / 100 % 60), static_cast<uint16_t>(start_cs % 100)};
  }

  int Bg() const { return test::Background(color_); }
  int Clock() const { return test::ClockColour(color_); }
  // Tests one pixel, the top left corner of the outermost rectangle. For column 2 that is (512,
  // y), which also belongs to the right edge of column 1's frame, so a true result there doesn't
  // tell the two columns apart; for column 1 it is unambiguous.
  bool FrameDrawnAt(int column, int row) const {
    return Pixel(column == 1 ? 389 : 512, 4 + 83 * (row - 1)) == Clock();
  }

  bool color_ = true;
  // Taken as the last step of Start, so the cost of draining input and painting the background
  // doesn't count as elapsed time.
  int64_t t0_us_ = 0;
};

// --- DrawCursorFrame and EraseCursorFrame --------------------------------------

TEST_F(SelectionTest, FrameIsThreeRectanglesAroundTheCellInTheClockColourAndErasesToTheBackground) {
  // Both renditions and all eight cells are tried, each on a newly started screen, so a frame left
  // by one case can't hide a fault in the next.
  for (const bool color : {true, false}) {
    for (int16_t column = 1; column <= 2; ++column) {
      for (int16_t row = 1; row <= 4; ++row) {
        SCOPED_TRACE(testing::Message()
                     << (color ? "colour" : "mono") << " column " << column << " row " << row);
        Start(color);
        state.AnswerCursor = {column, row};
        DrawCursorFrame();
        const PointSet ring = CursorRing(column, row);
        test::ExpectRegion(kRightSide, ring, Clock(), Bg(), "drawn");
        // The colour left behind differs between the two routines: drawing leaves the clock
        // colour, erasing leaves 15. The test of the state on return builds on this difference.
        EXPECT_EQ(GetColor(), Clock());
        // The ring lies one to three pixels outside the cell's outline.
        const int x1 = column == 1 ? 392 : 515, y1 = 7 + 83 * (row - 1);
        // The largest of the four signed distances tells how far a pixel lies outside the outline,
        // which spans 117 pixels across and 75 down. For column 1, row 1, the corner (389, 4)
        // gives max(3, -120, 3, -78) = 3, and a pixel on or inside the outline would give 0 or
        // less.
        for (const auto& [x, y] : ring) {
          const int out = std::max({x1 - x, x - (x1 + 117), y1 - y, y - (y1 + 75)});
          EXPECT_GE(out, 1);
          EXPECT_LE(out, 3);
        }
        // Erased on a screen of another colour, to see every pixel it paints.
        SetFillStyle(1, 7);
        Bar(380, 0, 639, 347);
        EraseCursorFrame();
        test::ExpectRegion(kRightSide, ring, Bg(), 7, "erased");
        EXPECT_EQ(GetColor(), 15);
      }
    }
  }
}

// Column 1's frame ends at 512, and column 2's begins at 389 + 123 = 512. Erasing one of them
// therefore also blanks a line of its neighbour, so a move has to erase the old frame before it
// draws the new one.
TEST_F(SelectionTest, TheOutermostRectanglesOfBothColumnsShareTheLineX512) {
  EXPECT_TRUE(CursorRing(1, 2).count({512, 100}));
  EXPECT_TRUE(CursorRing(2, 2).count({512, 100}));
}

// Columns 0, 3 and -1 match neither case of the frame table. The whole right side must stay blue,
// 260 by 348 pixels, while the clock text still changes.
TEST_F(SelectionTest, AColumnOutsideOneAndTwoDrawsNoFrameButStillUpdatesTheClock) {
  for (const int16_t column : {int16_t{0}, int16_t{3}, int16_t{-1}}) {
    Start(true);
    SetClock(9, 5, 7);
    state.AnswerCursor = {column, 2};
    DrawCursorFrame();
    EraseCursorFrame();
    EXPECT_EQ(CountColor(kRightSide.x1, kRightSide.y1, kRightSide.x2, kRightSide.y2, 1), 260 * 348)
        << column;
    EXPECT_EQ(state.ClockText, " 9:05:07");
  }
}

TEST_F(SelectionTest, DrawingRoutinesLeaveTheDriversVisibilityCountAsTheyFoundIt) {
  Start(true);
  // The count is 0 when the pointer shows and falls by one with each hide. Starting from -1 and -3
  // shows that the routines pair their hides and shows relative to the count they find and don't
  // force it to a fixed value.
  for (const int count : {0, -1, -3}) {
    while (Pointer().visibility > count) MouseHide();
    while (Pointer().visibility < count) MouseShow();
    ASSERT_EQ(Pointer().visibility, count);
    // The count is back at its old value when a routine returns, so the hiding in between can be
    // seen only at the hand-overs during the call. The watcher keeps the lowest count met there.
    int lowest = count;
    host.SetWatcher([&](int64_t, bool) { lowest = std::min(lowest, Pointer().visibility); });
    DrawCursorFrame();
    EXPECT_EQ(Pointer().visibility, count);
    EraseCursorFrame();
    EXPECT_EQ(Pointer().visibility, count);
    UpdateClock();
    EXPECT_EQ(Pointer().visibility, count);
    // The watcher refers to a local variable of this pass of the loop, so it has to be taken off
    // before the pass ends.
    host.SetWatcher(nullptr);
    EXPECT_LT(lowest, count) << "the frame is drawn with the pointer hidden";
  }
}

// --- UpdateClock ---------------------------------------------------------------

TEST_F(SelectionTest, ClockTextIsAlwaysEightCharactersInTheClockColour) {
  struct Case {
    int h, m, s;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, " 0:00:00"},    {9, 5, 7, " 9:05:07"},    {14, 30, 0, "14:30:00"},
      {23, 59, 59, "23:59:59"}, {10, 10, 10, "10:10:10"}, {12, 0, 9, "12:00:09"},
  };
  for (const bool color : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const PointSet glyphs = test::Shifted(test::GlyphPixels(c.text, 1), 250, 330);
      Start(color);
      // Any second other than the current one makes UpdateClock treat the time as changed. The
      // remainder keeps the value in range: 59 gives 0.
      state.lastSecond = static_cast<uint16_t>((c.s + 1) % 60);
      SetClock(c.h, c.m, c.s);
      UpdateClock();
      EXPECT_EQ(state.ClockText, c.text);
      EXPECT_EQ(state.lastSecond, c.s);
      // The region is wider and taller than the text, so stray pixels around the eight characters
      // fail the check as well.
      test::ExpectRegion({240, 320, 330, 345}, glyphs, Clock(), Bg(), "clock");
      EXPECT_EQ(GetColor(), Clock());
    }
  }
}

TEST_F(SelectionTest, OldClockTextIsErasedOnlyWhenTheSecondHasChanged) {
  // With 9:05:07 on the clock, a last second of 7 means nothing has changed, so the old digits
  // stay and the new ones are drawn over them. With 6 or 0 the old text goes first and only the
  // new one is left.
  const PointSet old_text = test::Shifted(test::GlyphPixels("88:88:88", 1), 250, 330);
  const PointSet new_text = test::Shifted(test::GlyphPixels(" 9:05:07", 1), 250, 330);
  PointSet both = old_text;
  test::Add(both, new_text);
  struct Case {
    uint16_t last_second;
    bool erased;
  };
  for (const Case c : {Case{7, false}, Case{6, true}, Case{0, true}}) {
    SCOPED_TRACE(c.last_second);
    Start(true);
    SetColor(10);
    OutTextXY(250, 330, "88:88:88");
    // The old text is put both on the screen and in the state, as an earlier clock update would
    // have left it. Colour 10 is the clock's own, so one colour check covers old and new pixels
    // together.
    state.ClockText = "88:88:88";
    state.lastSecond = c.last_second;
    SetClock(9, 5, 7);
    UpdateClock();
    test::ExpectRegion({240, 320, 330, 345}, c.erased ? new_text : both, 10, 1, "clock");
    EXPECT_EQ(state.lastSecond, 7);
  }
}

// --- The key table and the pointer table -----------------------------------------

TEST(SelectionTablesTest, OnlySixBytesActAndEachAlone) {
  // Covers all 256 byte values. The zero that precedes an arrow key's scan code maps to no action,
  // so the byte after it acts by itself, and no memory of a prefix is needed.
  for (int byte = 0; byte < 256; ++byte) {
    const KeyAction want = byte == 72   ? KeyAction::kUp
                           : byte == 80 ? KeyAction::kDown
                           : byte == 75 ? KeyAction::kLeft
                           : byte == 77 ? KeyAction::kRight
                           : byte == 27 ? KeyAction::kQuit
                           : byte == 13 ? KeyAction::kConfirm
                                        : KeyAction::kNone;
    EXPECT_EQ(KeyActionOf(static_cast<uint8_t>(byte)), want) << byte;
  }
  // The scan codes of the arrows are also the codes of the capitals H, P, K and M, so typing these
  // letters moves the cursor too. Lower case letters have other codes and do nothing.
  EXPECT_EQ(KeyActionOf('H'), KeyAction::kUp);
  EXPECT_EQ(KeyActionOf('P'), KeyAction::kDown);
  EXPECT_EQ(KeyActionOf('K'), KeyAction::kLeft);
  EXPECT_EQ(KeyActionOf('M'), KeyAction::kRight);
}

TEST(SelectionTablesTest, MovesStopAtTheGridsEdgesAndRowFourNeedsMoreThanSixAnswers) {
  struct Case {
    KeyAction action;
    int16_t column, row, answer_count;
    bool moves;
    int16_t to_column, to_row;
  };
  // The next row is open when it has at least one answer, that is, when the count is above twice
  // the present row: from row 3, 6 answers stop the move and 7 allow it. The row alone decides, so
  // with 7 answers column 2 can still reach row 4.
  const Case cases[] = {
      {KeyAction::kUp, 1, 1, 8, false, 0, 0},   {KeyAction::kUp, 2, 4, 8, true, 2, 3},
      {KeyAction::kDown, 1, 3, 8, true, 1, 4},  {KeyAction::kDown, 1, 4, 8, false, 0, 0},
      {KeyAction::kDown, 1, 3, 6, false, 0, 0}, {KeyAction::kDown, 1, 2, 6, true, 1, 3},
      {KeyAction::kDown, 2, 3, 7, true, 2, 4},  {KeyAction::kDown, 1, 1, 2, false, 0, 0},
      {KeyAction::kDown, 1, 1, 3, true, 1, 2},  {KeyAction::kLeft, 1, 2, 8, false, 0, 0},
      {KeyAction::kLeft, 2, 2, 8, true, 1, 2},  {KeyAction::kRight, 2, 3, 8, false, 0, 0},
      {KeyAction::kRight, 1, 3, 8, true, 2, 3}, {KeyAction::kNone, 1, 1, 8, false, 0, 0},
      {KeyAction::kQuit, 1, 1, 8, false, 0, 0}, {KeyAction::kConfirm, 1, 1, 8, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto to = CursorMove(c.action, {c.column, c.row}, c.answer_count);
    ASSERT_EQ(to.has_value(), c.moves)
        << static_cast<int>(c.action) << " " << c.column << "," << c.row;
    // Rows without a move carry zeros as their target, which mean nothing and must not be
    // compared.
    if (!to) continue;
    EXPECT_EQ(to->column, c.to_column);
    EXPECT_EQ(to->row, c.to_row);
  }
}

TEST(SelectionTablesTest, PointerAreasInTheirTestOrderWithCellSixBeforeCellFive) {
  struct Row {
    int cell, column, row, x_above, x_below, y_above, y_below;
    bool eight;
  };
  // Each limit is exclusive, so column 2 takes x 513 to 631 although its outline starts at 515.
  // The rows lie 83 apart: 7, 90, 173 and 256.
  const Row rows[] = {
      {1, 1, 1, 392, 509, 7, 82, false},    {2, 2, 1, 512, 632, 7, 82, false},
      {3, 1, 2, 392, 509, 90, 165, false},  {4, 2, 2, 512, 632, 90, 165, false},
      {6, 2, 3, 512, 632, 173, 248, false}, {5, 1, 3, 392, 509, 173, 248, false},
      {7, 1, 4, 392, 509, 256, 331, true},  {8, 2, 4, 512, 632, 256, 331, true},
  };
  // Ends the test when the sizes differ, since the loop below indexes both tables together.
  ASSERT_EQ(kPointerAreas.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const PointerArea& a = kPointerAreas[i];
    const Row& r = rows[i];
    EXPECT_EQ(a.cell, r.cell) << i;
    EXPECT_EQ(a.column, r.column) << i;
    EXPECT_EQ(a.row, r.row) << i;
    EXPECT_EQ(a.xAbove, r.x_above) << i;
    EXPECT_EQ(a.xBelow, r.x_below) << i;
    EXPECT_EQ(a.yAbove, r.y_above) << i;
    EXPECT_EQ(a.yBelow, r.y_below) << i;
    EXPECT_EQ(a.needsEightAnswers, r.eight) << i;
    EXPECT_EQ(a.cell, 2 * (a.row - 1) + a.column) << i;
  }
}

TEST(SelectionTablesTest, PointerTestsAreStrictAndReadThePointerAfreshForEachComparison) {
  for (const PointerArea& a : kPointerAreas) {
    SCOPED_TRACE(a.cell);
    const int16_t mid_x = static_cast<int16_t>((a.xAbove + a.xBelow) / 2);
    const int16_t mid_y = static_cast<int16_t>((a.yAbove + a.yBelow) / 2);
    struct Case {
      int16_t x, y, cursor_cell, answer_count;
      bool holds;
    };
    // A cell other than the one tested, because an area the cursor already stands on never holds.
    // Cell 1 takes 2 as its counterpart and the rest take 1.
    const int16_t other = a.cell == 1 ? 2 : 1;
    // Tries the middle of the area, then each edge and the pixel just inside it. For cell 1, x 392
    // and 509 fail while 393 and 508 hold. The last rows show that 7 answers are enough for row 4,
    // in spite of the name needsEightAnswers.
    const Case cases[] = {
        {mid_x, mid_y, other, 8, true},
        {a.xAbove, mid_y, other, 8, false},
        {static_cast<int16_t>(a.xAbove + 1), mid_y, other, 8, true},
        {static_cast<int16_t>(a.xBelow - 1), mid_y, other, 8, true},
        {a.xBelow, mid_y, other, 8, false},
        {mid_x, a.yAbove, other, 8, false},
        {mid_x, static_cast<int16_t>(a.yAbove + 1), other, 8, true},
        {mid_x, static_cast<int16_t>(a.yBelow - 1), other, 8, true},
        {mid_x, a.yBelow, other, 8, false},
        {mid_x, mid_y, a.cell, 8, false},
        {mid_x, mid_y, other, 6, !a.needsEightAnswers},
        {mid_x, mid_y, other, 7, true},
        {-1, -1, other, 8, false},
    };
    for (const Case& c : cases) {
      // The lambdas count how often each coordinate is asked for. This fixes that the position
      // isn't read once and reused, which matters because the mouse can move between two
      // comparisons.
      int x_reads = 0, y_reads = 0;
      const bool holds = PointerTestHolds(
          a, [&] { return ++x_reads, c.x; }, [&] { return ++y_reads, c.y; }, c.cursor_cell,
          c.answer_count);
      EXPECT_EQ(holds, c.holds) << c.x << ", " << c.y << " cursorCell " << c.cursor_cell;
      // All four comparisons, each with its own reading, when x and y are inside.
      if (c.x > a.xAbove && c.x < a.xBelow && c.y > a.yAbove && c.y < a.yBelow) {
        // Rows that fail for the cursor's cell or the answer count also come through here, so two
        // readings of each coordinate are made even when one of those conditions rejects the area.
        EXPECT_EQ(x_reads, 2);
        EXPECT_EQ(y_reads, 2);
      }
    }
  }
}

// --- AnswerSelection on the machine --------------------------------------------------

struct Key {
  // Chooses how Select sends the key: with ExtendedKeyAt for arrows and the like, or as a single
  // typed byte.
  bool extended;
  uint8_t byte;
};
constexpr Key Up{true, 72}, Down{true, 80}, Left{true, 75}, Right{true, 77};

struct SelectionCase {
  const char* name;
  int16_t answer_count;
  std::vector<Key> keys;  // one every 800 ms (four passes) from 400 ms, then ENTER
  int x, y;               // the pointer, resting there from the start
  int16_t column, row;    // the confirmed cell
};

class SelectionRunTest : public SelectionTest {
 protected:
  // Plays one case from start to ENTER. Three keys arrive at 400, 1200 and 2000 ms and the ENTER
  // at 2800, with a limit of 4800 ms; a selection that misses its ENTER runs into the limit, and
  // the result then says that it did not return.
  RunResult Select(const SelectionCase& c, bool color = true) {
    Start(color, c.answer_count);
    SetMousePosition(c.x, c.y);
    int64_t at = 400;
    for (const Key& k : c.keys) {
      if (k.extended) {
        ExtendedKeyAt(at, k.byte);
      } else {
        KeyAt(at, k.byte);
      }
      at += 800;
    }
    KeyAt(at, kKeyEnter);
    return Run(AnswerSelection, at + 2000);
  }

  // Every cell but (column, row) shows no frame; that one shows it or not.
  void ExpectOnlyFrameAt(int column, int row) {
    // The confirmed cell's frame may be shown or blinked out, so its pixels are left out. That
    // includes the line x 512, which belongs to the neighbouring column's frame too.
    const PointSet kept = CursorRing(column, row);
    for (int c = 1; c <= 2; ++c) {
      for (int r = 1; r <= 4; ++r) {
        if (c == column && r == row) continue;
        for (const auto& [x, y] : CursorRing(c, r)) {
          if (kept.count({x, y})) continue;
          // The assertion leaves this helper at the first wrong pixel, so one leftover frame gives
          // one message instead of hundreds. The calling test goes on.
          ASSERT_EQ(Pixel(x, y), Bg()) << "frame left at " << c << ", " << r;
        }
      }
    }
  }
};

constexpr int kAway = 320, kAwayY = 175;  // no pointer area there

// The letters P, P, M, H go down to row 2, down to row 3, right to column 2 and up to row 2, which
// ends at column 2, row 2. The two zero bytes check that a prefix without its scan code changes
// nothing.
const SelectionCase kKeyCases[] = {
    {"nothing", 8, {}, kAway, kAwayY, 1, 1},
    {"down thrice, 8 answers", 8, {Down, Down, Down}, kAway, kAwayY, 1, 4},
    {"down thrice, 6 answers", 6, {Down, Down, Down}, kAway, kAwayY, 1, 3},
    {"down thrice, 7 answers", 7, {Down, Down, Down}, kAway, kAwayY, 1, 4},
    {"right, down, down", 8, {Right, Down, Down}, kAway, kAwayY, 2, 3},
    {"right twice", 8, {Right, Right}, kAway, kAwayY, 2, 1},
    {"left in column 1", 8, {Left}, kAway, kAwayY, 1, 1},
    {"up in row 1", 8, {Up}, kAway, kAwayY, 1, 1},
    {"down to 4 and up", 8, {Down, Down, Down, Up}, kAway, kAwayY, 1, 3},
    {"right and left", 8, {Right, Left}, kAway, kAwayY, 1, 1},
    {"letters P P M H",
     8,
     {{false, 'P'}, {false, 'P'}, {false, 'M'}, {false, 'H'}},
     kAway,
     kAwayY,
     2,
     2},
    {"letter K", 8, {Right, {false, 'K'}}, kAway, kAwayY, 1, 1},
    {"lower case p m", 8, {{false, 'p'}, {false, 'm'}}, kAway, kAwayY, 1, 1},
    {"a zero byte alone", 8, {{false, 0}, {false, 0}}, kAway, kAwayY, 1, 1},
    {"other keys", 8, {{false, 'x'}, {true, 71}, {false, ' '}}, kAway, kAwayY, 1, 1},
};

TEST_F(SelectionRunTest, KeysMoveTheCursorByTheKeyTable) {
  for (const bool color : {true, false}) {
    for (const SelectionCase& c : kKeyCases) {
      SCOPED_TRACE(std::string(c.name) + (color ? " colour" : " mono"));
      const RunResult r = Select(c, color);
      ASSERT_TRUE(r.returned);
      EXPECT_EQ(state.AnswerCursor.column, c.column);
      EXPECT_EQ(state.AnswerCursor.row, c.row);
      // Cells are numbered across, then down: column 2, row 3 gives 2 * 2 + 2 = 6.
      EXPECT_EQ(state.cursorCell, 2 * (c.row - 1) + c.column);
      EXPECT_EQ(state.lastKey, kKeyEnter);
      ExpectOnlyFrameAt(c.column, c.row);
    }
  }
}

// A Right before the check moves the cursor off cell 1, since a pointer on cell 1 would otherwise
// make no visible difference. Inside the area the cursor is pulled back to 1, 1; on the outline it
// stays at 2, 1. When keys and pointer disagree, a later pass puts the cursor back under the
// pointer.
const SelectionCase kPointerCases[] = {
    {"inside cell 1", 8, {Right}, 393, 8, 1, 1},
    {"inside cell 1, far corner", 8, {Right}, 508, 81, 1, 1},
    {"on cell 1's left outline", 8, {Right}, 392, 40, 2, 1},
    {"on cell 1's right outline", 8, {Right}, 509, 40, 2, 1},
    {"on cell 1's top outline", 8, {Right}, 450, 7, 2, 1},
    {"on cell 1's bottom outline", 8, {Right}, 450, 82, 2, 1},
    {"x 513 takes column 2", 8, {}, 513, 40, 2, 1},
    {"x 514 takes column 2", 8, {}, 514, 40, 2, 1},
    {"x 512 is between", 8, {}, 512, 40, 1, 1},
    {"x 510 is between", 8, {Right}, 510, 40, 2, 1},
    {"x 631 in column 2", 8, {}, 631, 40, 2, 1},
    {"x 632 is outside", 8, {}, 632, 40, 1, 1},
    {"y 85 is between rows", 8, {Down}, 450, 85, 1, 2},
    {"y 91 in row 2", 8, {}, 450, 91, 1, 2},
    {"y 90 on row 2's outline", 8, {}, 450, 90, 1, 1},
    {"y 164 in row 2", 8, {}, 450, 164, 1, 2},
    {"cell 4", 8, {}, 600, 120, 2, 2},
    {"cell 5", 8, {}, 450, 200, 1, 3},
    {"cell 6", 8, {}, 600, 200, 2, 3},
    {"cell 7, 8 answers", 8, {}, 450, 300, 1, 4},
    {"cell 7, 7 answers", 7, {}, 450, 300, 1, 4},
    {"cell 7, 6 answers", 6, {}, 450, 300, 1, 1},
    {"cell 8, 8 answers", 8, {}, 600, 300, 2, 4},
    {"cell 8, 6 answers", 6, {Right}, 600, 300, 2, 1},
    {"the pointer wins over a key", 8, {Right, Down}, 450, 40, 1, 1},
    {"screen corner", 8, {Down}, 0, 0, 1, 2},
};

TEST_F(SelectionRunTest, ThePointerTakesTheCursorInsideTheAreasOnly) {
  for (const SelectionCase& c : kPointerCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Select(c);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(state.AnswerCursor.column, c.column);
    EXPECT_EQ(state.AnswerCursor.row, c.row);
    ExpectOnlyFrameAt(c.column, c.row);
  }
}

TEST_F(SelectionRunTest, WithoutAMouseTheKeysAloneWork) {
  Start(true);
  // Has to follow Start, which sets the pointer's position and buttons. From here on the cursor
  // can be moved by the keyboard alone.
  SetMousePresent(false);
  ExtendedKeyAt(300, 77);
  ExtendedKeyAt(700, 80);
  KeyAt(1100, kKeyEnter);
  ASSERT_TRUE(Run(AnswerSelection, 5000).returned);
  EXPECT_EQ(state.AnswerCursor.column, 2);
  EXPECT_EQ(state.AnswerCursor.row, 2);
}

TEST_F(SelectionRunTest, ALeftClickConfirmsAfterThePointerTestsOfItsPass) {
  struct Case {
    const char* name;
    int x, y;
    uint16_t buttons;
    bool confirms;
    int16_t column, row;
  };
  // Bit 1 is the left button, 2 the right and 4 the middle. Only the exact value 1 confirms, so
  // left together with another button, 3 or 5, does not. The pointer still moves the cursor in
  // that case, as both buttons on cell 4 show.
  const Case cases[] = {
      {"left click on cell 4", 600, 120, 1, true, 2, 2},
      {"left click outside every area", 200, 300, 1, true, 1, 2},
      {"both buttons outside", 200, 300, 3, false, 1, 2},
      {"both buttons on cell 4", 600, 120, 3, false, 2, 2},
      {"right button", 200, 300, 2, false, 1, 2},
      {"middle and left", 200, 300, 5, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(true);
    // Down to cell 3 first; a held button that ended the turns would make
    // the down key act again at every pass.
    ExtendedKeyAt(300, 80);
    // Held for two passes: the buttons are polled once per pass.
    MouseAt(1000, c.x, c.y, c.buttons);
    MouseAt(1400, c.x, c.y, 0);
    KeyAt(3000, kKeyEnter);
    const RunResult r = Run(AnswerSelection, 6000);
    ASSERT_TRUE(r.returned);
    // A confirming click has to end the selection before the release at 1400 ms. The ENTER typed
    // at 3000 hasn't arrived by then, so finding it in lastKey means that the click itself stored
    // it. The other cases must wait for that typed ENTER.
    if (c.confirms) {
      EXPECT_LT(Elapsed_us(r), 1'400'000);
      EXPECT_EQ(state.lastKey, kKeyEnter);
    } else {
      EXPECT_GE(Elapsed_us(r), 3'000'000);
    }
    EXPECT_EQ(state.AnswerCursor.column, c.column);
    EXPECT_EQ(state.AnswerCursor.row, c.row);
  }
}

TEST_F(SelectionRunTest, AButtonHeldAtTheStartConfirmsAtTheEndOfTheFirstPass) {
  struct Case {
    int x, y;
    int16_t column, row;
  };
  // The second position lies in cell 6, while the cursor starts at cell 1. Ending there shows that
  // the pointer tests of the first pass run before the button is acted on.
  for (const Case c : {Case{kAway, kAwayY, 1, 1}, Case{600, 200, 2, 3}}) {
    Start(true);
    SetMousePosition(c.x, c.y);
    SetMouseButtons(1);
    const RunResult r = Run(AnswerSelection, 5000);
    ASSERT_TRUE(r.returned);
    EXPECT_LT(Elapsed_us(r), 400'000);  // a second pass would end after 450 ms
    EXPECT_EQ(state.AnswerCursor.column, c.column);
    EXPECT_EQ(state.AnswerCursor.row, c.row);
  }
}

TEST_F(SelectionRunTest, AKeyTypedBeforeTheSelectionIsReadAtTheEndOfTheFirstPass) {
  Start(true);
  PushKeyByte('M');
  int64_t consumed_us = -1;
  const int64_t t0 = VirtualNow_us();
  // The first hand-over that finds the buffer empty gives the moment of reading, exact to one
  // hand-over.
  host.SetWatcher([&](int64_t now, bool) {
    if (consumed_us < 0 && PendingKeyBytes() == 0) consumed_us = now - t0;
  });
  KeyAt(1500, kKeyEnter);
  ASSERT_TRUE(Run(AnswerSelection, 5000).returned);
  host.SetWatcher(nullptr);
  // The limits match the length of one pass in the blinking test. A byte read on entry would fall
  // below the first, one left until after a second pass would exceed the other.
  EXPECT_GT(consumed_us, 120'000);
  EXPECT_LT(consumed_us, 300'000);
  EXPECT_EQ(state.AnswerCursor.column, 2);
}

TEST_F(SelectionRunTest, EscOpensTheQuitDialogAndNGoesOnWithTheSameCursor) {
  for (const bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "mono");
    Start(color);
    // A matrix screen under the dialog, whose box covers the picture area's
    // right edge.
    state.questionNumberText = "3";
    OpenOnChannel({3});
    MatrixPicture();
    const std::vector<uint8_t> before = Snapshot();
    // Moves the cursor to column 2 before the dialog opens. Column 1's frames reach into the
    // dialog's box, which ends at x 420, and one of them in rows 2 or 3 would upset the pixel
    // comparison below.
    ExtendedKeyAt(300, 77);
    KeyAt(800, kKeyEsc);
    KeyAt(1600, 'n');
    ExtendedKeyAt(2400, 80);
    KeyAt(2900, kKeyEnter);
    bool dialog_seen = false;
    int visible_after_n = 0;
    const int64_t t0 = VirtualNow_us();
    host.SetWatcher([&](int64_t now, bool) {
      // A pixel just inside the box's corner at (220, 160) tells whether the dialog is up: 12 in
      // colour, 15 in mono.
      dialog_seen |= Pixel(221, 161) == (color ? 12 : 15);
      // Between 2000 and 2800 ms the N has been handled and no new key has come yet, so a count of
      // 0 in this window means that the pointer was shown again after the dialog.
      if (now - t0 > 2000'000 && now - t0 < 2800'000) visible_after_n += Pointer().visibility == 0;
    });
    const RunResult r = Run(AnswerSelection, 6000);
    host.SetWatcher(nullptr);
    ASSERT_TRUE(r.returned);
    EXPECT_TRUE(dialog_seen);
    EXPECT_GT(visible_after_n, 0);
    EXPECT_EQ(state.AnswerCursor.column, 2);
    EXPECT_EQ(state.AnswerCursor.row, 2);
    // Under the dialog's box the screen is what it was.
    for (int y = 160; y <= 200; ++y) {
      for (int x = 220; x <= 420; ++x) {
        ASSERT_EQ(Pixel(x, y), before[static_cast<size_t>(y * 640 + x)]) << x << ", " << y;
      }
    }
    // A lit pixel within the box proves that there was a picture to restore, since two empty areas
    // would compare equal as well.
    EXPECT_EQ(Pixel(385, 180), 15);
    EXPECT_EQ(Pointer().visibility, -1);
  }
}

TEST_F(SelectionRunTest, StateOnReturn) {
  for (const bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "mono");
    Start(color);
    // A small clipped viewport and another fill are set on purpose, so that the values found
    // afterwards come from the selection and not from the caller.
    SetViewPort(10, 10, 100, 100, true);
    SetFillStyle(1, 12);
    KeyAt(500, kKeyEnter);
    ASSERT_TRUE(Run(AnswerSelection, 5000).returned);
    EXPECT_EQ(Pointer().visibility, -1);
    // The blinking may stop in either phase. If the last step drew the frame the colour is the
    // clock's, if it erased the frame it is 15, and the next lines tie the colour to what is on
    // the screen.
    const int colour = GetColor();
    EXPECT_TRUE(colour == 15 || colour == Clock()) << colour;
    EXPECT_EQ(colour == Clock(), FrameDrawnAt(1, 1));
    // Viewport (0, 0, 639, 347) with clipping; empty fill.
    PutPixel(0, 0, 13);
    // Row 348 is the first below the viewport, so clipping has to swallow this pixel, while the
    // one at 0, 0 must land in the absolute corner.
    PutPixel(0, 348, 13);
    EXPECT_EQ(Pixel(0, 0), 13);
    EXPECT_EQ(Pixel(0, 348), Bg());
    SetFillStyle(1, 14);
    Bar(600, 340, 620, 345);
    SetFillStyle(0, 15);
    Bar(600, 340, 610, 345);
    EXPECT_EQ(CountColor(600, 340, 610, 345, 0), 11 * 6);
  }
}

// The pointer shows once on entry and hides once on exit; between them
// nothing is drawn while it is visible. At every hand-over of the machine
// the count is the one in force since the previous hand-over (each mouse
// call hands over before it changes the count), so a screen that changed
// since then must have been drawn with the pointer hidden.
TEST_F(SelectionRunTest, NothingIsDrawnWhileThePointerIsVisible) {
  Start(true);
  // The schedule takes the pointer into cells 4 and 7 and out again, then moves by key, opens and
  // closes the dialog, moves once more and confirms, so each kind of drawing happens at least
  // once.
  MouseAt(500, 600, 120, 0);
  MouseAt(900, 450, 300, 0);
  MouseAt(1300, kAway, kAwayY, 0);
  ExtendedKeyAt(1700, 72);
  KeyAt(2100, kKeyEsc);
  KeyAt(2700, 'N');
  ExtendedKeyAt(3200, 77);
  KeyAt(3700, kKeyEnter);
  std::vector<uint8_t> last = Snapshot();
  int violations = 0, visible_handovers = 0, highest = -1;
  host.SetWatcher([&](int64_t, bool) {
    const int count = Pointer().visibility;
    highest = std::max(highest, count);
    visible_handovers += count == 0;
    // Refers to the live pixels and copies them only after a change, as the watcher runs at every
    // hand-over.
    const std::vector<uint8_t>& now = Screen().pixels;
    if (now != last) {
      violations += count == 0;
      last = now;
    }
  });
  ASSERT_TRUE(Run(AnswerSelection, 8000).returned);
  host.SetWatcher(nullptr);
  EXPECT_EQ(violations, 0);
  // Guards against an empty success: if the pointer were never shown, no drawing could break the
  // rule. The highest count of 0 shows in addition that the shows don't pile up.
  EXPECT_GT(visible_handovers, 100);
  EXPECT_EQ(highest, 0);
  EXPECT_EQ(Pointer().visibility, -1);
}

// --- Blinking -----------------------------------------------------------------

// Times at which the frame around cell 1 appeared or vanished.
struct Blinks {
  std::vector<std::pair<int64_t, bool>> changes;  // (time, drawn)
};

TEST_F(SelectionRunTest, FrameBlinksOncePerPassOfAFewHundredMilliseconds) {
  for (const bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "mono");
    Start(color);
    Blinks b;
    bool drawn = false;
    const int64_t t0 = VirtualNow_us();
    host.SetWatcher([&](int64_t now, bool) {
      // Keeps only the hand-overs at which the frame's state differs from the last one noted, so
      // the entries alternate by themselves, beginning with the first drawing.
      if (FrameDrawnAt(1, 1) == drawn) return;
      drawn = !drawn;
      b.changes.push_back({now - t0, drawn});
    });
    KeyAt(3000, kKeyEnter);
    ASSERT_TRUE(Run(AnswerSelection, 6000).returned);
    host.SetWatcher(nullptr);
    // Makes sure that the entries indexed below exist and that enough passes are compared.
    ASSERT_GE(b.changes.size(), 8u);
    // Drawn before the first pass and again by it: the first erase comes
    // after two passes; then one change per pass.
    EXPECT_TRUE(b.changes[0].second);
    // The second interval is taken as the measure, because the first covers two passes. With
    // passes of 200 ms the frame appears near 0, vanishes about 400 ms later and changes every 200
    // ms from then on.
    const double pass = static_cast<double>(b.changes[2].first - b.changes[1].first);
    EXPECT_GE(pass, 120'000);
    EXPECT_LE(pass, 300'000);
    EXPECT_NEAR(static_cast<double>(b.changes[1].first - b.changes[0].first), 2.0 * pass,
                0.2 * pass);
    for (size_t i = 2; i < b.changes.size(); ++i) {
      EXPECT_NE(b.changes[i].second, b.changes[i - 1].second);
      EXPECT_NEAR(static_cast<double>(b.changes[i].first - b.changes[i - 1].first), pass,
                  0.15 * pass)
          << i;
    }
  }
}

// Each turn starts its blinking with a drawing pass: a key read while the
// frame is shown keeps it shown for one more pass.
TEST_F(SelectionRunTest, TheFirstPassAfterEveryKeyDrawsTheFrame) {
  Start(true);
  std::vector<int64_t> reads;  // when an ignored key was read
  std::vector<bool> drawn_when_read;
  std::vector<std::pair<int64_t, bool>> frame;  // (time, drawn) at every hand-over
  size_t pending = 0;
  host.SetWatcher([&](int64_t now, bool) {
    frame.push_back({now, FrameDrawnAt(1, 1)});
    // A buffer shorter than at the previous hand-over means that a key was read in between. Two
    // keys read between the same hand-overs would count as one, which the check for nine readings
    // below would reveal.
    if (PendingKeyBytes() < pending) {
      reads.push_back(now);
      drawn_when_read.push_back(FrameDrawnAt(1, 1));
    }
    pending = PendingKeyBytes();
  });
  // Keys spread over different phases of the blinking.
  for (int i = 0; i < 8; ++i) KeyAt(600 + 530 * i, 'x');
  KeyAt(6000, kKeyEnter);
  ASSERT_TRUE(Run(AnswerSelection, 9000).returned);
  host.SetWatcher(nullptr);
  ASSERT_EQ(reads.size(), 9u);  // eight 'x' and the ENTER
  int kept_shown = 0;
  // Stops before the last reading, the ENTER, because no further pass follows it.
  for (size_t k = 0; k + 1 < reads.size(); ++k) {
    // After the next pass (150 ms of waiting and its drawing) the frame shows.
    const int64_t after = reads[k] + 250'000;
    bool shown = false;
    for (const auto& [t, d] : frame) {
      // The samples are in order of time, so the last one kept is the state in force at the chosen
      // moment.
      if (t <= after) shown = d;
    }
    EXPECT_TRUE(shown) << "key " << k;
    // Counts the keys that met a shown frame. They are the telling ones: plain blinking would have
    // erased the frame next, whereas after a hidden frame it would have drawn it anyway.
    kept_shown += drawn_when_read[k];
  }
  EXPECT_GT(kept_shown, 0) << "no key met a shown frame; move the keys";
}

TEST_F(SelectionRunTest, TheClockRunsWithTheTimeOfDayAndShowsOnlyTheLatestText) {
  Start(true);
  // Two seconds before midnight, with the ENTER at 3500 ms, so the hour must go from 23 to 0
  // during the run and its first digit has to give way to a blank.
  SetClock(23, 59, 58);
  KeyAt(3500, kKeyEnter);
  ASSERT_TRUE(Run(AnswerSelection, 6000).returned);
  const TimeOfDay now = TimeOfDayNow();
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(state.ClockText, ClockTextOf(now.hour, now.minute, now.second));
  EXPECT_EQ(state.lastSecond, now.second);
  const PointSet glyphs = test::Shifted(test::GlyphPixels(state.ClockText, 1), 250, 330);
  test::ExpectRegion({240, 320, 330, 345}, glyphs, 10, 1, "clock");
}

// A host that tells the time of day by a wall clock of its own, as the window
// and web hosts do, and is the headless host in all else. Its wall clock runs
// with virtual time from 10:00:00 at `origin_us` and jumps half a minute
// ahead once virtual time passes `jump_at_us` (the process was stopped there
// for 30 s, and the host moved its anchor instead of letting virtual time
// catch up).
class JumpingWallClockHost final : public Host {
 public:
  JumpingWallClockHost(HeadlessHost& inner, int64_t origin_us, int64_t jump_at_us)
      : inner_(inner), origin_us_(origin_us), jump_at_us_(jump_at_us) {}
  int16_t DetectedDriver() override { return inner_.DetectedDriver(); }
  TimeOfDay StartTime() override { return {10, 0, 0, 0}; }
  TimeOfDay TimeOfDayAt(int64_t virtual_us) override {
    // Hundredths since the origin, plus 3000 after the jump. At 2.5 s this is 250 + 3000 = 3250,
    // which reads 10:00:32.50. The hour is fixed and the minutes aren't wrapped, so it holds for
    // runs of less than an hour.
    const int64_t wall_cs =
        (virtual_us - origin_us_) / 10'000 + (virtual_us >= jump_at_us_ ? 3'000 : 0);
    return {10, static_cast<uint16_t>(wall_cs / 6000), static_cast<uint16_t>(wall_cs / 100 % 60),
            static_cast<uint16_t>(wall_cs % 100)};
  }
  // Time, scheduled input and the watcher stay with the inner host, which is why the test can
  // still set its watcher there.
  int64_t Advance(MachineView& machine, const Handover& handover) override {
    return inner_.Advance(machine, handover);
  }

 private:
  // Not owned, so the inner host must outlive this one.
  HeadlessHost& inner_;
  const int64_t origin_us_;
  const int64_t jump_at_us_;
};

TEST_F(SelectionRunTest, AfterAStallTheClockShowsTheWallClocksTime) {
  Start(true);
  JumpingWallClockHost wall_clock_host(host, VirtualNow_us(), VirtualNow_us() + 2'500'000);
  KeyAt(3500, kKeyEnter);
  std::vector<std::string> shown;
  // Notes the clock text whenever it differs from the last one seen, starting with the empty text
  // from before the first update.
  host.SetWatcher([&](int64_t, bool) {
    if (shown.empty() || shown.back() != state.ClockText) shown.push_back(state.ClockText);
  });
  bool returned = false;
  {
    // The wall clock host is in use for this block only, so the fixture's own host is back before
    // the checks.
    const HostInUse in_use(wall_clock_host);
    returned = Run(AnswerSelection, 6000).returned;
  }
  ASSERT_TRUE(returned);
  // Each second as it comes, then straight from 10:00:02 to 10:00:32.
  const std::vector<std::string> want = {"",
                                         ClockTextOf(10, 0, 0),
                                         ClockTextOf(10, 0, 1),
                                         ClockTextOf(10, 0, 2),
                                         ClockTextOf(10, 0, 32),
                                         ClockTextOf(10, 0, 33)};
  // Compares the whole sequence, so a clock that ran through the skipped seconds one by one would
  // fail, and so would one that stayed half a minute behind.
  EXPECT_EQ(shown, want);
}

// --- The interpreter's use of the answer --------------------------------------------

TEST_F(SelectionRunTest, TheConfirmedCellScoresWhenItIsTheCorrectAnswer) {
  struct Case {
    uint8_t correct;
    std::vector<Key> keys;
    int16_t cell;
    int16_t score;
  };
  // The values 0 and 9 match none of the cells 1 to 8, so no choice can score on them.
  const Case cases[] = {
      {6, {Right, Down, Down}, 6, 1},
      {7, {Down, Down, Down}, 7, 1},
      {5, {Right, Down, Down}, 6, 0},
      {1, {}, 1, 1},
      {0, {}, 1, 0},
      {9, {Right, Down, Down, Down}, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.correct});
    Start(true);
    // Starting from 3 shows that a right answer adds one to the score and that a wrong one leaves
    // it as it was.
    state.score = 3;
    WriteQuestion("11", {c.correct, 8, 255});
    int64_t at = 400;
    for (const Key& k : c.keys) ExtendedKeyAt(at, k.byte), at += 400;
    KeyAt(at, kKeyEnter);
    // Goes through RunQuestion, so the correct cell comes from the question file and is compared
    // after the selection has returned.
    ASSERT_TRUE(Run(RunQuestion, at + 3000).returned);
    EXPECT_EQ(state.cursorCell, c.cell);
    EXPECT_EQ(state.score, 3 + c.score);
  }
}

}  // namespace
}  // namespace iq
