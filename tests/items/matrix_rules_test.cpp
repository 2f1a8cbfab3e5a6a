// The matrix generator's parts on small hand-made cases: set values, the
// rule vocabulary, candidates from toggles, the solver, and how the set
// figures and placed figures are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "mkquestions/attributes.h"
#include "mkquestions/item_description.h"
#include "mkquestions/matrix_item.h"
#include "mkquestions/panel_render.h"
#include "mkquestions/rules.h"
#include "mkquestions/solver.h"

namespace iq::mkq {
namespace {

// Fills the nine positions row by row, so texts 0 to 2 are the first row. A list of fewer than
// nine texts makes `at` throw instead of leaving positions at zero.
Grid Parse(const std::string& attr, const std::vector<std::string>& texts) {
  Grid grid{};
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = ParseValue(Attribute(attr), texts.at(i));
  return grid;
}

// Asks `applies` first, so a rule is never evaluated on a kind it does not serve; such a pair
// simply comes out false. An unknown rule name still throws, from FindRule.
bool Holds(const std::string& rule, const std::string& attr, const Grid& grid) {
  const Rule& r = FindRule(rule);
  const AttrKind kind = Attribute(attr).kind;
  return r.applies(kind) && r.holds(grid, kind);
}

TEST(MatrixAttributes, SetsReadAndWriteTheirElements) {
  struct Case {
    const char* attr;
    const char* text;
    int mask;
  };
  // An element is one bit, numbered in the order the vocabulary lists it: the spokes run clockwise
  // from n = 1, so e is 4, s 16, w 64 and nw 128. The texts name their elements in rising bit
  // order, because FormatValue must give back the same text that ParseValue read.
  const Case cases[] = {
      {"rays", "n", 1},
      {"rays", "n+s+nw", 1 | 16 | 128},
      {"rays", "-", 0},
      {"nest", "ring+dot", 1 | 8},
      {"nest", "box+diamond", 2 | 4},
      {"lines", "top+vertical", 1 | 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attr) + " " + c.text);
    EXPECT_EQ(ParseValue(Attribute(c.attr), c.text), c.mask);
    EXPECT_EQ(FormatValue(Attribute(c.attr), c.mask), c.text);
  }
  // An unknown element, a plus with nothing after it and an unknown attribute each throw; none of
  // them is read as an empty set, which has its own spelling, "-".
  EXPECT_THROW(ParseValue(Attribute("rays"), "north"), std::invalid_argument);
  EXPECT_THROW(ParseValue(Attribute("nest"), "ring+"), std::invalid_argument);
  EXPECT_THROW(Attribute("spokes"), std::invalid_argument);
}

TEST(MatrixRules, CombinationRulesOfSetsAndCounts) {
  struct Case {
    const char* rule;
    const char* attr;
    std::vector<std::string> grid;
    bool holds;
  };
  // Rows with repeated or empty operands are mixed in on purpose: dot xor dot leaves "-", slash
  // without top stays slash, and "-" united with ne is ne. Each false case is a true one with a
  // single value altered, as 3 + 1 = 5 in the last sum row. Since the rule and attribute are the
  // same in both, the false result comes from the values and not from `applies`. For the column
  // rules read positions 1, 4, 7 together: 1 + 2 = 3, then 2 + 1 = 3 and 3 + 1 = 4.
  const std::vector<Case> cases{
      {"union-in-rows", "rays", {"n", "s", "n+s", "e", "e+w", "e+w", "-", "ne", "ne"}, true},
      {"union-in-rows", "rays", {"n", "s", "n", "e", "e+w", "e+w", "-", "ne", "ne"}, false},
      {"xor-in-rows",
       "nest",
       {"ring+box", "box+dot", "ring+dot", "dot", "dot", "-", "box", "ring", "ring+box"},
       true},
      {"xor-in-rows",
       "nest",
       {"ring+box", "box+dot", "ring+box+dot", "dot", "dot", "-", "box", "ring", "ring+box"},
       false},
      {"without-in-rows",
       "lines",
       {"top+left", "left", "top", "slash", "top", "slash", "top", "top", "-"},
       true},
      {"without-in-rows",
       "lines",
       {"top+left", "left", "left", "slash", "top", "slash", "top", "top", "-"},
       false},
      {"common-in-rows", "dots", {"n+c", "c+s", "c", "nw", "se", "-", "e", "e", "e"}, true},
      {"xor-in-columns",
       "lines",
       {"top", "left", "slash", "bottom", "left", "right", "top+bottom", "-", "slash+right"},
       true},
      {"sum-in-rows", "count", {"1", "2", "3", "2", "2", "4", "3", "1", "4"}, true},
      {"sum-in-rows", "count", {"1", "2", "3", "2", "2", "4", "3", "1", "5"}, false},
      {"difference-in-rows", "count", {"5", "2", "3", "4", "3", "1", "6", "2", "4"}, true},
      {"sum-in-columns", "count", {"1", "2", "3", "2", "1", "1", "3", "3", "4"}, true},
      {"three-in-rows", "rays", {"n", "s", "e", "e", "n", "s", "s", "e", "n"}, true},
      {"three-in-rows", "rays", {"n", "s", "e", "e", "n", "s", "s", "e", "e"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " over " + c.attr);
    EXPECT_EQ(Holds(c.rule, c.attr, Parse(c.attr, c.grid)), c.holds);
  }
}

// Set operations need elements and sums need plain numbers, so each rule turns the other kinds
// away, cyclic values included. An unknown name throws, so a misspelt rule in a description cannot
// pass as one that merely fails to hold.
TEST(MatrixRules, CombinationRulesApplyOnlyToTheirKind) {
  EXPECT_FALSE(FindRule("xor-in-rows").applies(AttrKind::kNumber));
  EXPECT_FALSE(FindRule("union-in-columns").applies(AttrKind::kCategory));
  EXPECT_FALSE(FindRule("sum-in-rows").applies(AttrKind::kSet));
  EXPECT_FALSE(FindRule("sum-in-rows").applies(AttrKind::kCycle));
  EXPECT_TRUE(FindRule("without-in-columns").applies(AttrKind::kSet));
  EXPECT_THROW(FindRule("or-in-rows"), std::invalid_argument);
}

// A spoke item: the third picture of a row keeps the spokes only one of the
// first two has; the candidates switch three spokes of the right answer.
MatrixDescription XorDescription() {
  // The grid gives all nine pictures, the right answer too: n+w xor n+se = w+se at position 9.
  // Three toggles, each on or off, make 2 * 2 * 2 = 8 combinations, which is the number of
  // candidates asked for. The tests below change one field of this description at a time, so its
  // values depend on each other.
  return std::get<MatrixDescription>(ParseItems(R"(item 70
title test
layout matrix
empty 9
answer 4
candidates 8
grid rays n+s n+e s+e / ne+sw sw+e ne+e / n+w n+se w+se
rule rays xor-in-rows
toggle rays n
toggle rays e
toggle rays w
)",
                                                "test.txt")
                                         .front());
}

TEST(MatrixCandidates, TogglesOfOneSetCombine) {
  const MatrixItem item = BuildMatrixItem(XorDescription());
  ASSERT_EQ(item.candidates.size(), 8U);
  // `answer 4` counts from one, so the right answer is candidates[3].
  const int right = ParseValue(Attribute("rays"), "w+se");
  EXPECT_EQ(item.candidates[3].at("rays"), right);
  std::set<int> values;
  for (const Panel& c : item.candidates) values.insert(c.at("rays"));
  // A toggle is an exclusive or with the element's bit, so it adds a spoke the answer lacks and
  // removes one it has. With w+se = 64 + 8 = 72, switching n gives 73 and switching w gives 8, se
  // alone. Eight distinct masks equal to the candidates' values also prove that no two candidates
  // are alike.
  std::set<int> expected;
  const int n = 1, e = 4, w = 64;
  for (const int switched : {0, n, e, w, n | e, n | w, e | w, n | e | w}) {
    expected.insert(right ^ switched);
  }
  EXPECT_EQ(values, expected);
}

TEST(MatrixCandidates, RefusesWhatTheDescriptionGetsWrong) {
  // Under union the first row would need n+s+e, but the grid has s+e: a rule the grid contradicts
  // stops the build.
  MatrixDescription wrong_rule = XorDescription();
  wrong_rule.rules = {{"rays", "union-in-rows"}};
  EXPECT_THROW(BuildMatrixItem(wrong_rule), std::runtime_error);

  // The count grid and its rule are sound, so that what remains to refuse is the toggle itself: a
  // number has no element "n" to switch.
  MatrixDescription toggle_number = XorDescription();
  toggle_number.grids["count"] = Grid{1, 1, 1, 1, 1, 1, 1, 1, 1};
  toggle_number.rules.push_back({"count", "same-in-rows"});
  toggle_number.factors.back() = {"count", {}, "n"};
  EXPECT_THROW(BuildMatrixItem(toggle_number), std::exception);

  // Two toggles yield only four candidates where eight are asked for, and no written ones fill the
  // rest.
  MatrixDescription too_few = XorDescription();
  too_few.factors.pop_back();
  EXPECT_THROW(BuildMatrixItem(too_few), std::runtime_error);

  // The build refuses an empty middle position even though the rule holds there. The solver has no
  // such limit, which is why its own test below blanks position 5 by hand.
  MatrixDescription middle = XorDescription();
  middle.empty = 5;
  EXPECT_THROW(BuildMatrixItem(middle), std::runtime_error);
}

// Wrong candidates written out follow the combinations of the factors, each
// the right answer with its changes.
TEST(MatrixCandidates, WrittenOutCandidatesFollowTheCombinations) {
  MatrixDescription desc = XorDescription();
  desc.factors.pop_back();  // n and e toggled: four candidates
  // Four combinations and four written candidates make the eight. None of the written sets can
  // arise from w+se by switching n and e, since those combinations all keep both w and se.
  desc.wrong = {{{"rays", "w"}}, {{"rays", "se+sw"}}, {{"rays", "-"}}, {{"rays", "n+s"}}};
  const MatrixItem item = BuildMatrixItem(desc);
  ASSERT_EQ(item.candidates.size(), 8U);
  std::set<int> values;
  for (const Panel& c : item.candidates) values.insert(c.at("rays"));
  for (const char* written : {"w", "se+sw", "-", "n+s"}) {
    EXPECT_TRUE(values.contains(ParseValue(Attribute("rays"), written))) << written;
  }

  // A written candidate equal to the right answer would give the item two correct choices, so it
  // is refused.
  MatrixDescription right_again = desc;
  right_again.wrong.back() = {{"rays", "w+se"}};
  EXPECT_THROW(BuildMatrixItem(right_again), std::runtime_error);
  // A written candidate may change only what the item has; no grid here gives a size.
  MatrixDescription lacking = desc;
  lacking.wrong.back() = {{"size", "2"}};
  EXPECT_THROW(BuildMatrixItem(lacking), std::runtime_error);
  // In turn: no change at all, one attribute given twice, an unknown attribute, and an attribute
  // without a value. The parser reports them all as runtime_error, also the unknown name, for
  // which Attribute by itself throws invalid_argument.
  const char* written_wrong[] = {"wrong", "wrong rays=n rays=e", "wrong spokes=n", "wrong rays"};
  for (const char* line : written_wrong) {
    SCOPED_TRACE(line);
    EXPECT_THROW(ParseItems(std::string("item 70\nlayout matrix\n") + line + "\n", "test.txt"),
                 std::runtime_error);
  }
}

TEST(MatrixSolver, XorPinsTheMissingSetWhereverItIs) {
  // Exclusive or is its own inverse, so any two pictures of a row fix the third, wherever the gap
  // is. For position 1, n+e xor s+e = n+s; for position 5, ne+sw xor ne+e = e+sw.
  for (const int empty : {1, 5, 9}) {
    SCOPED_TRACE("empty " + std::to_string(empty));
    const MatrixItem item = BuildMatrixItem(XorDescription());
    Matrix context;
    for (size_t i = 0; i < context.size(); ++i) {
      // Positions count from one. The skipped entry keeps its default value, and that is how the
      // solver is told which picture is missing.
      if (static_cast<int>(i) + 1 != empty) context[i] = item.panels[i];
    }
    const Panel missing = item.panels[static_cast<size_t>(empty - 1)];
    std::vector<Panel> candidates{missing};
    // Each wrong candidate is a single spoke away from the missing picture, the nearest miss
    // possible. The true picture goes first, so the only consistent index must be 0.
    for (const int switched : {1, 4, 64}) {
      candidates.push_back({{"rays", missing.at("rays") ^ switched}});
    }
    const Solution solution = Solve(context, candidates);
    EXPECT_EQ(solution.consistent, std::vector<int>{0});
    EXPECT_EQ(solution.predictions.at("rays"), std::vector<int>{missing.at("rays")});
  }
}

TEST(MatrixSolver, UnionLeavesTheFirstPictureOpen) {
  // With the first picture of a row missing, a union has many solutions:
  // the solver must not single one out.
  Matrix context;
  const Grid grid = Parse("lines", {"top", "left", "top+left", "slash", "top", "top+slash", "right",
                                    "left", "left+right"});
  // Starts at 1 to leave the first position blank. The row then asks for a set that united with
  // left gives top+left: both top and top+left do, while the empty set gives only left. Hence
  // candidates 0 and 1 stay and 2 drops out.
  for (size_t i = 1; i < context.size(); ++i) context[i] = Panel{{"lines", grid[i]}};
  const int top_left = ParseValue(Attribute("lines"), "top+left");
  const Solution solution =
      Solve(context, {Panel{{"lines", grid[0]}}, Panel{{"lines", top_left}}, Panel{{"lines", 0}}});
  EXPECT_EQ(solution.consistent, (std::vector<int>{0, 1}));
}

// Lets the tests judge a picture by its drawing commands, without depending on exact pixels.
int CountOps(const CellDrawing& cell, Op op) {
  return static_cast<int>(std::count_if(cell.Commands().begin(), cell.Commands().end(),
                                        [op](const Command& c) { return c.op == op; }));
}

TEST(MatrixPanels, SetFiguresDrawOnePartPerElement) {
  struct Case {
    const char* attr;
    const char* value;
    Op op;
    int count;
  };
  // Only the named operation is counted, so the hub's circle does not disturb the count of spokes,
  // nor the frame that of strokes. An empty set still draws its hub or frame and so never looks
  // like a blank cell.
  const Case cases[] = {
      {"rays", "-", Op::kCircle, 1},     // the hub alone
      {"rays", "n+e+sw", Op::kLine, 3},  // one stroke per spoke
      {"rays", "n+ne+e+se+s+sw+w+nw", Op::kLine, 8},
      {"nest", "ring", Op::kCircle, 1},
      {"nest", "box+diamond", Op::kLine, 8},  // four sides each
      {"nest", "ring+dot", Op::kFill, 1},     // the dot is solid
      {"dots", "c", Op::kRectangle, 1},       // the frame of the grid
      {"dots", "nw+se", Op::kFill, 2},
      {"lines", "-", Op::kRectangle, 1},  // the frame
      {"lines", "top+slash", Op::kLine, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attr) + " " + c.value);
    CellDrawing cell;
    RenderPanel({{c.attr, ParseValue(Attribute(c.attr), c.value)}}, cell);
    EXPECT_EQ(CountOps(cell, c.op), c.count);
  }
}

// A set beside a figure stands on the left; the two are moved together to a
// small gap and, with no room kept for other pictures' parts, centred as a
// pair, so that they read as one picture.
TEST(MatrixPanels, ASetBesideAFigureStandsLeftAndClose) {
  CellDrawing cell;
  RenderPanel({{"nest", ParseValue(Attribute("nest"), "ring")},
               {"shape", CategoryIndex("shape", "square")},
               {"size", 3}},
              cell);
  ASSERT_FALSE(cell.Empty());
  // The set is drawn before the figure, so the first command is the ring. A circle's operands are
  // centre x, centre y and radius.
  const Command& ring = cell.Commands().front();
  ASSERT_EQ(ring.op, Op::kCircle);
  const int ring_left = ring.operands[0] - ring.operands[2];
  const int ring_right = ring.operands[0] + ring.operands[2];
  // The starting values lie at the opposite ends, so the first line replaces both. A line holds
  // two x, y pairs, with the x values at operands 0 and 2.
  int square_left = kCellWidth, square_right = 0;
  for (const Command& c : cell.Commands()) {
    if (c.op != Op::kLine) continue;
    square_left = std::min({square_left, c.operands[0], c.operands[2]});
    square_right = std::max({square_right, c.operands[0], c.operands[2]});
  }
  // Both edges are lit columns, hence the 1: a ring ending at column 50 and a square starting at
  // 60 have 9 blank columns between them. The margins on the next line may differ by one pixel,
  // because an odd remainder cannot be halved.
  EXPECT_EQ(square_left - ring_right - 1, kPartGap);  // the gap inside the picture
  EXPECT_LE(std::abs(ring_left - (kCellWidth - 1 - square_right)), 1);  // centred
  EXPECT_EQ(cell.Figures().size(), 2U);
}

// Swapped, the two groups of a picture trade places: the second stands left.
TEST(MatrixPanels, SwappedGroupsTradePlaces) {
  // The second group has attribute names of its own but takes its values from the same list, so
  // the square is looked up under "shape".
  const Panel pair{{"pair", CategoryIndex("pair", "beside")},
                   {"shape", CategoryIndex("shape", "circle")},
                   {"shape2", CategoryIndex("shape", "square")}};
  for (const int swap : {0, 1}) {
    SCOPED_TRACE("swap " + std::to_string(swap));
    Panel panel = pair;
    panel["swap"] = swap;
    CellDrawing cell;
    RenderPanel(panel, cell);
    int circle_x = -1, square_x = kCellWidth;
    for (const Command& c : cell.Commands()) {
      if (c.op == Op::kCircle) circle_x = c.operands[0];
      if (c.op == Op::kLine) square_x = std::min(square_x, c.operands[0]);
    }
    EXPECT_EQ(circle_x < square_x, swap == 0);
  }
  // With a single group there is nothing to trade places with, and the panel is refused instead of
  // the swap being ignored.
  CellDrawing cell;
  EXPECT_THROW(RenderPanel({{"shape", CategoryIndex("shape", "circle")}, {"swap", 1}}, cell),
               std::invalid_argument);
}

// A set of spokes stands in a frame that holds the room of all eight, so
// that the figure beside it stands where it would beside all of them, and
// never where a missing spoke would be.
TEST(MatrixPanels, AFigureBesideSpokesKeepsItsPlace) {
  // The arrow is drawn after the spokes, so it is the last figure recorded. The frame check is an
  // EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
  const auto arrow_origin = [](const char* rays) {
    CellDrawing cell;
    RenderPanel({{"rays", ParseValue(Attribute("rays"), rays)},
                 {"shape", CategoryIndex("shape", "arrow")},
                 {"size", 3}},
                cell);
    EXPECT_EQ(CountOps(cell, Op::kRectangle), 1);
    return cell.Figures().back().origin;
  };
  const Pixel beside_all = arrow_origin("n+ne+e+se+s+sw+w+nw");
  for (const char* rays : {"n+s+w", "e", "-"}) {
    SCOPED_TRACE(rays);
    EXPECT_EQ(arrow_origin(rays), beside_all);
  }
}

TEST(MatrixPanels, RefusesPanelsThatCannotBeDrawn) {
  CellDrawing cell;
  // Two sets in one picture, or a count together with a place, contradict each other and give
  // invalid_argument. The last panel combines attributes that do go together, but three figures of
  // size 4 are too much, and that is out_of_range.
  EXPECT_THROW(RenderPanel({{"rays", 1}, {"nest", 1}}, cell), std::invalid_argument);
  EXPECT_THROW(
      RenderPanel({{"shape", CategoryIndex("shape", "circle")}, {"count", 2}, {"place", 1}}, cell),
      std::invalid_argument);
  EXPECT_THROW(
      RenderPanel({{"shape", CategoryIndex("shape", "circle")}, {"count", 3}, {"size", 4}}, cell),
      std::out_of_range);
}

// A placed figure stands inside a frame a little inside the cell, and keeps
// clear of it at every place.
TEST(MatrixPanels, PlacedFiguresStayInsideTheirFrame) {
  for (int place = 0; place < 8; ++place) {
    for (const int size : {1, 2, 3, 4}) {
      SCOPED_TRACE("place " + std::to_string(place) + ", size " + std::to_string(size));
      CellDrawing cell;
      RenderPanel({{"shape", CategoryIndex("shape", "square")}, {"size", size}, {"place", place}},
                  cell);
      // The frame must be the first command: its operands are read as the bounds below, and the
      // loop over the figure's lines starts behind it.
      ASSERT_EQ(cell.Commands().front().op, Op::kRectangle);
      const std::vector<int>& frame = cell.Commands().front().operands;
      // Sorted by min and max, so the check does not depend on which two opposite corners the
      // rectangle was given.
      const int x0 = std::min(frame[0], frame[2]), x1 = std::max(frame[0], frame[2]);
      const int y0 = std::min(frame[1], frame[3]), y1 = std::max(frame[1], frame[3]);
      for (size_t i = 1; i < cell.Commands().size(); ++i) {
        const Command& c = cell.Commands()[i];
        if (c.op != Op::kLine) continue;
        // k picks one end of the line, its x at k and its y at k + 1. The strict comparison with
        // x0 + 1 keeps at least one blank pixel: with the frame at column 10, the figure may start
        // at 12 but not at 11.
        for (const int k : {0, 2}) {
          EXPECT_GT(c.operands[static_cast<size_t>(k)], x0 + 1);
          EXPECT_LT(c.operands[static_cast<size_t>(k)], x1 - 1);
          EXPECT_GT(c.operands[static_cast<size_t>(k) + 1], y0 + 1);
          EXPECT_LT(c.operands[static_cast<size_t>(k) + 1], y1 - 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace iq::mkq
