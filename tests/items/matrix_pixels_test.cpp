// The matrix generator's pixel rules on small cases: fill patterns aligned
// to the screen's grid so that alike figures look alike in every cell, the
// check that finds figures drawn otherwise, and the spacing check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/draw_cells.h"
#include "mkquestions/cell_drawing.h"
#include "mkquestions/fill_phase.h"
#include "mkquestions/panel_checks.h"
#include "mkquestions/panel_render.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

constexpr int kLines = 2, kGrey = 9, kDots = 11;

TEST(FillPhase, PatternsRepeatOnTheirOwnLattices) {
  struct Case {
    int pattern, dx, dy;
    bool repeats;
  };
  const Case cases[] = {
      {1, 3, 5, true},     {kLines, 5, 4, true}, {kLines, 0, 2, false}, {kGrey, 2, 1, true},
      {kGrey, 4, 0, true}, {kGrey, 1, 0, false}, {kGrey, 0, 1, false},  {kDots, 2, 2, true},
      {kDots, 4, 0, true}, {kDots, 0, 2, false}, {kDots, 2, 0, false},  {kDots, -2, -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pattern) + " by " + std::to_string(c.dx) + ", " +
                 std::to_string(c.dy));
    EXPECT_EQ(PatternRepeats(c.pattern, c.dx, c.dy), c.repeats);
  }
}

// Over every phase of the screen's grid, the shift lands where each pattern
// of the figure repeats, and it is never more than two pixels either way.
TEST(FillPhase, ShiftsEveryPositionOntoThePatternsGrid) {
  const std::vector<std::vector<int>> fills{{1}, {kLines}, {kGrey}, {kDots}, {kGrey, kDots}};
  for (const std::vector<int>& patterns : fills) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE("pattern " + std::to_string(patterns.front()) + " at " + std::to_string(x) +
                     ", " + std::to_string(y));
        const Pixel shift = PhaseShift(x, y, patterns);
        for (const int p : patterns) EXPECT_TRUE(PatternRepeats(p, x + shift.x, y + shift.row));
        EXPECT_LE(std::abs(shift.x), 2);
        EXPECT_LE(std::abs(shift.row), 2);
        if (patterns == std::vector<int>{1}) {
          EXPECT_EQ(shift, (Pixel{0, 0}));
        }
      }
    }
  }
}

// A picture of three grey squares and an empty circle.
CellDrawing GreySquares() {
  CellDrawing drawing;
  RenderPanel({{"shape", CategoryIndex("shape", "square")},
               {"count", 3},
               {"size", 1},
               {"shade", CategoryIndex("shade", "grey")}},
              drawing);
  return drawing;
}

TEST(FillPhase, AlignsOnlyThePatternedFiguresInEveryCell) {
  const CellDrawing plain = GreySquares();
  ASSERT_EQ(plain.Figures().size(), 3U);
  for (int cell = 0; cell <= 16; ++cell) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    const CellViewport v = DrawCell(cell).value();
    CellDrawing aligned = plain;
    AlignFillPatterns(aligned, {v.x1, v.y1});
    for (const FigureMark& mark : aligned.Figures()) {
      EXPECT_TRUE(PatternRepeats(kGrey, v.x1 + mark.origin.x, v.y1 + mark.origin.row));
    }
    // The squares of a group stand a multiple of four pixels apart: they
    // all move alike.
    const Pixel first = aligned.Figures()[0].origin;
    const Pixel moved{first.x - plain.Figures()[0].origin.x,
                      first.row - plain.Figures()[0].origin.row};
    for (size_t i = 1; i < aligned.Figures().size(); ++i) {
      const Pixel o = aligned.Figures()[i].origin;
      EXPECT_EQ(o, (Pixel{plain.Figures()[i].origin.x + moved.x,
                          plain.Figures()[i].origin.row + moved.row}));
    }
  }
  CellDrawing empty_circle;
  RenderPanel({{"shape", CategoryIndex("shape", "circle")}, {"size", 3}}, empty_circle);
  const CellDrawing before = empty_circle;
  AlignFillPatterns(empty_circle, {139, 16});
  EXPECT_EQ(empty_circle.Commands(), before.Commands());
}

class PixelChecksTest : public ::testing::Test {
 protected:
  RenderSession session_{test::SourceDir() / "data"};
};

// The same grey squares in three cells whose corners lie on different
// phases of the pattern grid: unaligned they are drawn otherwise, aligned
// alike.
TEST_F(PixelChecksTest, LikenessCheckFindsPatternsOutOfPhase) {
  const std::vector<int> cells{1, 2, 9};
  std::vector<PlacedDrawing> unaligned, aligned;
  for (const int cell : cells) {
    const CellViewport v = DrawCell(cell).value();
    CellDrawing drawing = GreySquares();
    unaligned.push_back({cell, "cell " + std::to_string(cell), drawing});
    AlignFillPatterns(drawing, {v.x1, v.y1});
    aligned.push_back({cell, "cell " + std::to_string(cell), drawing});
  }
  const std::vector<std::string> faults = LikenessFaults(session_.host(), unaligned);
  ASSERT_FALSE(faults.empty());
  EXPECT_NE(faults.front().find("of cell 1 is drawn otherwise in cell 2"), std::string::npos);
  EXPECT_EQ(LikenessFaults(session_.host(), aligned), std::vector<std::string>{});
}

// Lights the pixels x0..x1, row0..row1 of a cell.
void Light(Framebuffer& screen, int cell, int x0, int x1, int row0, int row1) {
  const CellViewport v = DrawCell(cell).value();
  for (int row = row0; row <= row1; ++row) {
    for (int x = x0; x <= x1; ++x) {
      screen.pixels[static_cast<size_t>((v.y1 + row) * screen.width_px + v.x1 + x)] = 15;
    }
  }
}

// Every cell with one small picture in its middle: clear of frames and of
// the neighbouring cells.
Framebuffer Compact() {
  Framebuffer screen;
  for (int cell = 0; cell <= 14; ++cell) Light(screen, cell, 50, 65, 30, 43);
  return screen;
}

TEST(PixelChecks, SpacingCheckMeasuresGapsAndFrames) {
  MatrixItem item;
  item.candidates.resize(6);
  struct Case {
    const char* what;
    Framebuffer screen;
    std::vector<std::string> faults;
  };
  std::vector<Case> cases{{"compact pictures", Compact(), {}}};
  Framebuffer wide = Compact();
  Light(wide, 1, 2, 12, 30, 43);
  Light(wide, 1, 103, 113, 30, 43);
  cases.push_back({"picture 1 spread over its cell",
                   wide,
                   {"picture 1 and picture 2: a gap of 37 pixels inside a picture beside 59 "
                    "pixels between the pictures"}});
  Framebuffer tall = Compact();
  Light(tall, 5, 50, 65, 3, 5);
  cases.push_back({"picture 5 with a part at its top",
                   tall,
                   {"picture 2 over picture 5: a gap of 24 pixels inside a picture beside 40 "
                    "pixels between the pictures"}});
  Framebuffer near_frame = Compact();
  Light(near_frame, 11, 2, 4, 30, 31);
  Light(near_frame, 12, 3, 4, 30, 31);
  cases.push_back({"candidate 3 two pixels from its frame, candidate 4 three",
                   near_frame,
                   {"candidate 3 leaves only 2 blank pixels to its frame"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LegibilityFaults(c.screen, item), c.faults);
  }
}

// What a thin frame holds keeps clear of it: the frame of a placed figure
// stands three pixels inside the cell, so a pixel at x 7 leaves three blank
// pixels across, one at x 8 four; what lies outside the frame does not count.
TEST(PixelChecks, FrameClearanceMeasuresWhatTheFrameHolds) {
  MatrixItem item;
  item.candidates.resize(6);
  const Panel placed{{"shape", CategoryIndex("shape", "circle")},
                     {"count", 1},
                     {"size", 1},
                     {"shade", CategoryIndex("shade", "solid")},
                     {"place", 0}};
  item.panels.fill(placed);
  struct Case {
    const char* what;
    int x, row;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"four pixels across", 8, 30, {}},
      {"three pixels across",
       7,
       30,
       {"picture 1: figures 3 pixels across and 26 rows down from the frame around them"}},
      {"three rows down",
       50,
       7,
       {"picture 1: figures 46 pixels across and 3 rows down from the frame around them"}},
      {"outside the frame", 1, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Framebuffer screen = Compact();
    Light(screen, 1, c.x, c.x, c.row, c.row);
    EXPECT_EQ(LegibilityFaults(screen, item), c.faults);
  }
}

// Two outlines in one cell: a box x0..x1, row0..row1 drawn as a figure, and
// a second one either of the same group (the same key) or nested inside it.
struct TwoBoxes {
  const char* name;
  Box first, second;
  bool nested;
  bool same_key;
  bool fault;
};

CellDrawing Boxes(const TwoBoxes& c) {
  CellDrawing drawing;
  const auto box = [&](const Box& b, const std::string& key) {
    drawing.BeginFigure(key, {b.x0, b.row0});
    drawing.Rectangle({b.x0, b.row0}, {b.x1, b.row1});
    drawing.EndFigure();
  };
  if (!c.nested) {
    box(c.first, "box");
    box(c.second, c.same_key ? "box" : "other box");
    return drawing;
  }
  drawing.BeginFigure("nest", {c.first.x0, c.first.row0});
  drawing.Rectangle({c.first.x0, c.first.row0}, {c.first.x1, c.first.row1});
  drawing.Rectangle({c.second.x0, c.second.row0}, {c.second.x1, c.second.row1});
  drawing.EndFigure();
  drawing.AddNesting({{0, 1}, {1, 2}});
  return drawing;
}

// Figures of one group keep 5 blank pixels across or 3 rows down; a nested
// outline keeps 4 blank pixels along every row and column to the one around it.
TEST_F(PixelChecksTest, SpacingCheckKeepsGroupsAndNestsApart) {
  const std::vector<TwoBoxes> cases{
      {"five pixels across", {10, 10, 20, 20}, {26, 10, 36, 20}, false, true, false},
      {"four pixels across", {10, 10, 20, 20}, {25, 10, 35, 20}, false, true, true},
      {"four pixels across, two groups", {10, 10, 20, 20}, {25, 10, 35, 20}, false, false, false},
      {"three rows down", {10, 10, 20, 20}, {10, 24, 20, 34}, false, true, false},
      {"two rows down", {10, 10, 20, 20}, {10, 23, 20, 33}, false, true, true},
      {"diagonal, four across and two down", {10, 10, 20, 20}, {25, 23, 35, 33}, false, true, true},
      {"diagonal, two across and three down",
       {10, 10, 20, 20},
       {23, 24, 33, 34},
       false,
       true,
       false},
      {"nested four across and down", {10, 10, 60, 40}, {15, 15, 55, 35}, true, false, false},
      {"nested three across", {10, 10, 60, 40}, {14, 15, 55, 35}, true, false, true},
      {"nested three rows down", {10, 10, 60, 40}, {15, 15, 55, 37}, true, false, true},
  };
  for (const TwoBoxes& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> faults =
        SpacingFaults(session_.host(), {{1, "cell 1", Boxes(c)}});
    if (!c.fault) {
      EXPECT_EQ(faults, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0],
              c.nested ? "cell 1: a nested outline and the one around it keep fewer than 4 blank "
                         "pixels across or 4 rows down between them"
                       : "cell 1: two figures (box) of one group keep fewer than 5 blank pixels "
                         "across or 3 rows down between them");
  }
}

// The drawn groups and nests keep those gaps at every count.
TEST_F(PixelChecksTest, GroupsAndNestsAreDrawnApart) {
  const auto faults = [&](const Panel& panel) {
    CellDrawing drawing;
    RenderPanel(panel, drawing);
    return SpacingFaults(session_.host(), {{1, "cell 1", drawing}});
  };
  for (int count = 2; count <= 9; ++count) {
    for (const char* shade : {"solid", "grey"}) {
      SCOPED_TRACE(std::to_string(count) + " " + shade);
      EXPECT_EQ(faults({{"shape", CategoryIndex("shape", "diamond")},
                        {"count", count},
                        {"size", count <= 6 ? 2 : 1},
                        {"shade", CategoryIndex("shade", shade)}}),
                std::vector<std::string>{});
    }
  }
  EXPECT_EQ(faults({{"nest", 15}}), std::vector<std::string>{});
}

}  // namespace
}  // namespace iq::mkq
