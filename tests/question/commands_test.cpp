// The byte reader and the drawing commands of a question file, one command
// at a time: operands in file order, the y flip, the cells and the drawing
// state each command leaves.
#include <gtest/gtest.h>

#include <optional>

#include "formats/draw_cells.h"
#include "platform/files.h"
#include "question/arc.h"
#include "question/read_code.h"
#include "question/run_question.h"
#include "question_fixture.h"

namespace iq {
namespace {

using test::Box;
using test::Bytes;
using test::Pixels;

class CommandsTest : public test::QuestionTest {
 protected:
  // Executes one command (opcode, then its operands from the file) in cell 1.
  void Execute(const Bytes& command) {
    OpenOnChannel(Bytes(command.begin() + 1, command.end()));
    state.lastCode = command[0];
    ExecuteCommand();
  }

  static void InCell(int cell) {
    const CellViewport v = *DrawCell(cell);
    SetViewPort(v.x1, v.y1, v.x2, v.y2, true);
  }
};

TEST_F(CommandsTest, ReadCodeDeliversEveryByteButStored227As27AndThen26) {
  Bytes all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
  OpenOnChannel(all);
  for (int b = 0; b < 256; ++b) {
    ReadCode();
    EXPECT_EQ(state.lastCode, b == 227 ? 27 : b) << b;
  }
  for (int i = 0; i < 3; ++i) {
    ReadCode();
    EXPECT_EQ(state.lastCode, 26);  // past the end
  }
}

TEST_F(CommandsTest, EachCommandDrawsWithItsOperandsInFileOrderAndYFlipped) {
  struct Case {
    const char* name;
    Bytes command;
    std::function<void()> expected;  // in cell 1's viewport
  };
  const Case cases[] = {
      {"circle", {1, 50, 30, 12}, [] { Circle(50, 43, 12); }},
      {"line", {2, 5, 10, 100, 60, 1}, [] { Line(5, 63, 100, 13); }},
      {"thick line",
       {2, 5, 10, 100, 60, 3},
       [] {
         SetLineStyle(kSolidLn, 1, kThickWidth);
         Line(5, 63, 100, 13);
       }},
      {"rectangle", {3, 10, 70, 90, 5}, [] { Rectangle(10, 3, 90, 68); }},
      {"arc", {6, 10, 23, 60, 23, 10}, [] { ArcThroughPoints(10, 50, 60, 50, 10); }},
      {"ellipse", {8, 58, 37, 40, 20, 0, 180}, [] { Ellipse(58, 36, 0, 180, 40, 20); }},
      {"ellipse arc", {8, 58, 37, 40, 20, 90, 250}, [] { Ellipse(58, 36, 90, 250, 40, 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pixels got = Drawn([&] {
      InCell(1);
      Execute(c.command);
    });
    const Pixels want = Drawn([&] {
      InCell(1);
      c.expected();
    });
    EXPECT_GT(Lit(got, {0, 0, 639, 349}), 0);
    EXPECT_EQ(got, want);
  }
}

TEST_F(CommandsTest, YZeroIsTheCellsBottomRowAndY73ItsTopRow) {
  const CellViewport cell = *DrawCell(5);
  const Pixels p = Drawn([&] {
    InCell(5);
    Execute({2, 0, 0, 115, 0, 1});
    Execute({2, 0, 73, 115, 73, 1});
  });
  EXPECT_EQ(Lit(p, {cell.x1, cell.y2, cell.x2, cell.y2}), 116);  // screen y2 of the viewport
  EXPECT_EQ(Lit(p, {cell.x1, cell.y1, cell.x2, cell.y1}), 116);
  EXPECT_EQ(Lit(p, {0, 0, 639, 349}), 2 * 116);
}

TEST_F(CommandsTest, ThickLineLeavesTheLineStyleSolidAndThin) {
  const Pixels p = Drawn([&] {
    InCell(1);
    SetLineStyle(kDottedLn, 1, kNormWidth);
    Execute({2, 10, 40, 100, 40, 3});  // rows 32..34 of the cell
    Execute({3, 10, 20, 100, 10});     // a rectangle: must be solid and thin
  });
  EXPECT_EQ(Lit(p, {16 + 10, 16 + 32, 16 + 100, 16 + 34}), 3 * 91);
  // Corners (10, 53) and (100, 63): solid edges one pixel thick.
  EXPECT_EQ(Lit(p, {16 + 10, 16 + 63, 16 + 100, 16 + 63}), 91);
  EXPECT_EQ(Lit(p, {16 + 10, 16 + 62, 16 + 100, 16 + 62}), 2);
  EXPECT_EQ(Lit(p, {16 + 10, 16 + 64, 16 + 100, 16 + 64}), 0);
  EXPECT_EQ(Lit(p, {16 + 11, 16 + 53, 16 + 99, 16 + 53}), 89);
}

TEST_F(CommandsTest, FillUsesItsPatternInWhiteUpToWhiteAndLeavesThatStyle) {
  // A white box in cell 1, filled solid from inside; a refused pattern 12
  // keeps the style in force.
  const Box inside{16 + 21, 16 + 24, 16 + 59, 16 + 52};
  const int area = (inside.x2 - inside.x1 + 1) * (inside.y2 - inside.y1 + 1);
  const Pixels solid = Drawn([&] {
    InCell(1);
    Execute({3, 20, 50, 60, 20});
    Execute({4, 40, 35, 1});
  });
  EXPECT_EQ(Lit(solid, inside), area);
  const Pixels lines = Drawn([&] {
    InCell(1);
    SetColor(12);
    Execute({3, 20, 50, 60, 20});
    SetColor(15);
    Execute({4, 40, 35, 2});  // border 255 is white: the red box does not stop it
    Bar(100, 60, 110, 70);    // the fill style stays pattern 2 in 15
  });
  // Pattern 2 (FF FF 00 00 ...): rows y mod 4 = 0, 1 white, 2, 3 black;
  // outside the red box too, and in the bar drawn afterwards.
  EXPECT_EQ(Lit(lines, {16, 20, 131, 21}), 2 * 116);
  EXPECT_EQ(Lit(lines, {16, 22, 131, 23}), 0);
  EXPECT_EQ(Lit(lines, {116, 76, 126, 77}), 2 * 11);
  EXPECT_EQ(Lit(lines, {116, 78, 126, 79}), 0);
  EXPECT_EQ(At(lines, 16 + 40, 16 + 36), 15);
  const Pixels refused = Drawn([&] {
    InCell(1);
    SetFillStyle(1, 14);
    Execute({3, 20, 50, 60, 20});
    Execute({4, 40, 35, 12});
  });
  EXPECT_EQ(At(refused, 16 + 40, 16 + 38), 14);  // solid in the colour in force
  EXPECT_EQ(Lit(refused, inside), area);
}

TEST_F(CommandsTest, SelectCellSetsEachOfTheSeventeenViewports) {
  struct Case {
    int cell;
    Box viewport;
  };
  const Case cases[] = {
      {1, {16, 16, 131, 89}},     {2, {139, 16, 254, 89}},    {3, {262, 16, 377, 89}},
      {4, {16, 97, 131, 170}},    {5, {139, 97, 254, 170}},   {6, {262, 97, 377, 170}},
      {7, {16, 178, 131, 251}},   {8, {139, 178, 254, 251}},  {0, {262, 178, 377, 251}},
      {9, {393, 8, 508, 81}},     {10, {516, 8, 631, 81}},    {11, {393, 91, 508, 164}},
      {12, {516, 91, 631, 164}},  {13, {393, 174, 508, 247}}, {14, {516, 174, 631, 247}},
      {15, {393, 257, 508, 330}}, {16, {516, 257, 631, 330}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // A bar far larger than any cell shows the viewport it is clipped to.
    const Pixels p = Drawn([&] {
      Execute({5, static_cast<uint8_t>(c.cell)});
      Bar(-1000, -1000, 1000, 1000);
    });
    EXPECT_EQ(Extent(p, 15), c.viewport);
    EXPECT_EQ(Lit(p, {0, 0, 639, 349}), 116 * 74);
    // Origin at the cell's top-left corner.
    const Pixels dot = Drawn([&] {
      Execute({5, static_cast<uint8_t>(c.cell)});
      PutPixel(0, 73, 12);
    });
    EXPECT_EQ(At(dot, c.viewport.x1, c.viewport.y2), 12);
  }
}

TEST_F(CommandsTest, CellNumbersOutsideTheTableKeepTheViewport) {
  for (const uint8_t cell : {uint8_t{17}, uint8_t{26}, uint8_t{100}, uint8_t{254}}) {
    const Pixels p = Drawn([&] {
      Execute({5, 3});
      Execute({5, cell});
      Bar(-1000, -1000, 1000, 1000);
    });
    EXPECT_EQ(Extent(p, 15), (Box{262, 16, 377, 89})) << int{cell};
  }
}

TEST_F(CommandsTest, OtherOpcodesReadNothingAndDrawNothing) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (opcode >= 1 && opcode <= 8) continue;
    OpenOnChannel({3, 1, 1, 50, 50});
    state.lastCode = static_cast<uint8_t>(opcode);
    const Pixels before = Snapshot();
    ExecuteCommand();
    ASSERT_EQ(Snapshot(), before) << opcode;
    ReadCode();
    ASSERT_EQ(state.lastCode, 3) << opcode;  // the next byte is still there
  }
}

TEST_F(CommandsTest, LayoutValuesOtherThanOneAndTwoDrawAndReadNothing) {
  for (const uint8_t layout : {uint8_t{0}, uint8_t{3}, uint8_t{27}, uint8_t{255}}) {
    OpenOnChannel({99});
    state.lastCode = 7;
    const Pixels before = Snapshot();
    WriteFile("layout.iqc", Bytes{layout, 99});
    QuestionChannel().Open("layout.iqc");
    ExecuteCommand();
    EXPECT_EQ(Snapshot(), before) << int{layout};
    EXPECT_EQ(state.lastCode, layout);
    ReadCode();
    EXPECT_EQ(state.lastCode, 99);
  }
}

}  // namespace
}  // namespace iq
