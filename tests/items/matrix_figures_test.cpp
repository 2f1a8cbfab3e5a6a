// The legibility checks of a matrix item's figures on their descriptions:
// arrows and patterned fills large enough to read, no striped arrows, two
// patterns or two round shapes large enough to tell apart, sizes far enough
// apart, placed figures clear of the other places an item uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mkquestions/figure_checks.h"

namespace iq::mkq {
namespace {

Panel Figure(const char* shape, int size, const char* shade = "solid") {
  return {{"shape", CategoryIndex("shape", shape)},
          {"size", size},
          {"shade", CategoryIndex("shade", shade)},
          {"count", 1}};
}

Panel Turned(int turn, int size, const char* shade) {
  Panel panel = Figure("arrow", size, shade);
  panel["turn"] = turn;
  return panel;
}

Panel Placed(int place, int size, const char* shape = "circle") {
  Panel panel = Figure(shape, size);
  panel["place"] = place;
  return panel;
}

// An item whose nine pictures are `pictures` in turn and whose two
// candidates are the first two pictures.
MatrixItem ItemOf(const std::vector<Panel>& pictures) {
  MatrixItem item;
  for (size_t i = 0; i < item.panels.size(); ++i) item.panels[i] = pictures[i % pictures.size()];
  item.candidates = {pictures.front(), pictures[1 % pictures.size()]};
  return item;
}

struct FigureCase {
  const char* what;
  std::vector<Panel> pictures;
  std::vector<std::string> faults;
};

// The item of each case's pictures has the case's faults, in order.
void ExpectFaults(const std::vector<FigureCase>& cases) {
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FigureFaults(ItemOf(c.pictures)), c.faults);
  }
}

TEST(MatrixFigures, FindsFiguresTooSmallOrTooAlikeToRead) {
  ExpectFaults({
      {"sizes 1, 2 and 3 of plain figures",
       {Figure("circle", 1), Figure("square", 2), Figure("triangle", 3)},
       {}},
      {"arrows of sizes 2 and 5", {Figure("arrow", 2), Figure("arrow", 5)}, {}},
      // Half-widths 12 and 17 stand 1.42 apart, but an arrow is drawn 19
      // and 25 rows long at them, as long as 26 and 34 pixels across.
      {"arrows of sizes 2, 3 and 5",
       {Figure("arrow", 2), Figure("arrow", 3), Figure("arrow", 5)},
       {"sizes 2 and 3 of size are too alike"}},
      {"circles of sizes 2 and 3, squares of sizes 1 and 2",
       {Figure("circle", 2), Figure("circle", 3), Figure("square", 1), Figure("square", 2)},
       {}},
      {"a small arrow",
       {Figure("arrow", 1), Figure("arrow", 2)},
       {"an arrow of size 1 is too small to read"}},
      {"a small grey square among solid ones",
       {Figure("square", 1, "grey"), Figure("square", 1), Figure("square", 3, "lines")},
       {"a figure with a patterned fill of size 1 is too small to read",
        // Beside the striped one, both are also too small to tell apart.
        "two patterned fills of size 1 are too small to tell apart",
        "two patterned fills of size 3 are too small to tell apart"}},
      {"sizes 3 and 4 side by side",
       {Figure("circle", 2), Figure("circle", 3), Figure("circle", 4)},
       {"sizes 3 and 4 of size are too alike"}},
      {"sizes 4 and 5, 2 and 5 apart",
       {Figure("circle", 2), Figure("circle", 4), Figure("circle", 5)},
       {"sizes 4 and 5 of size are too alike"}},
  });
}

// Arrows stay readable whichever way they point, and fills and round shapes
// stay apart at the sizes an item draws them.
TEST(MatrixFigures, FindsFillsAndShapesThatDoNotReadApart) {
  ExpectFaults({
      {"solid arrows of size 2 on the diagonals, outline and grey ones of size 4",
       {Turned(1, 2, "solid"), Turned(3, 4, "empty"), Turned(5, 4, "grey"), Turned(2, 2, "grey")},
       {}},
      {"a striped arrow",
       {Turned(0, 3, "lines"), Turned(2, 3, "solid")},
       {"a striped arrow reads as a stack of bars"}},
      {"an outline arrow of size 2 on a diagonal",
       {Turned(0, 2, "empty"), Turned(7, 2, "empty")},
       {"a diagonal arrow that is not solid of size 2 is too small to read"}},
      {"a grey arrow of size 2 on a diagonal",
       {Turned(3, 2, "grey"), Turned(4, 4, "grey")},
       {"a diagonal arrow that is not solid of size 2 is too small to read"}},
      {"grey and dotted squares of size 3",
       {Figure("square", 3, "grey"), Figure("square", 3, "dots")},
       {"two patterned fills of size 3 are too small to tell apart"}},
      {"grey and dotted squares of size 4, one patterned fill at size 2",
       {Figure("square", 4, "grey"), Figure("square", 4, "dots"), Figure("circle", 2, "solid")},
       {}},
      {"grey squares of size 2 beside solid ones",
       {Figure("square", 2, "grey"), Figure("square", 2)},
       {}},
      {"a small circle and a small pentagon",
       {Figure("circle", 1), Figure("pentagon", 1), Figure("triangle", 1)},
       {"a small circle and pentagon look alike"}},
      {"a small circle and a larger hexagon, a small circle and a square",
       {Figure("circle", 1), Figure("hexagon", 2), Figure("square", 1)},
       {}},
  });
}

// Sizes of the second group are judged apart from the first group's.
TEST(MatrixFigures, JudgesTheSizesOfEachGroupApart) {
  const auto pair = [](int size, int size2) {
    Panel panel = Figure("circle", size);
    panel["shape2"] = CategoryIndex("shape", "square");
    panel["size2"] = size2;
    return panel;
  };
  EXPECT_EQ(FigureFaults(ItemOf({pair(1, 3), pair(2, 5)})), std::vector<std::string>{});
  EXPECT_EQ(FigureFaults(ItemOf({pair(1, 4), pair(1, 5)})),
            std::vector<std::string>{"sizes 4 and 5 of size2 are too alike"});
}

TEST(MatrixFigures, KeepsPlacedFiguresApart) {
  ExpectFaults({
      {"small discs all round the ring",
       {Placed(0, 1), Placed(1, 1), Placed(2, 1), Placed(3, 1), Placed(4, 1), Placed(5, 1),
        Placed(6, 1), Placed(7, 1)},
       {}},
      {"larger discs in the four corners",
       {Placed(0, 3), Placed(2, 3), Placed(4, 3), Placed(6, 3)},
       {}},
      {"larger discs at a corner and the middle below it",
       {Placed(2, 2), Placed(3, 2)},
       {"figures 25 pixels wide at place 2 and 25 pixels wide at place 3 come too close"}},
      {"large discs in two corners one above the other",
       {Placed(0, 4), Placed(6, 4)},
       {"figures 47 pixels wide at place 0 and 47 pixels wide at place 6 come too close"}},
      {"a small disc between larger ones in the corners beside it",
       {Placed(0, 2), Placed(1, 1), Placed(2, 2)},
       {}},
      {"a large disc in a corner beside a small one in the middle",
       {Placed(0, 4), Placed(7, 1)},
       {"figures 47 pixels wide at place 0 and 17 pixels wide at place 7 come too close"}},
  });
}

}  // namespace
}  // namespace iq::mkq
