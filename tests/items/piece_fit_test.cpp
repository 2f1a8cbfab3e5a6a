// The fit of a piece as a person judges it, on small pictures drawn as
// text: '#' lit, '.' dark.
#include "mkquestions/piece_fit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace iq::mkq {
namespace {

LitMap Picture(const std::vector<std::string>& rows) {
  std::vector<uint8_t> pixels;
  for (const std::string& row : rows) {
    for (const char c : row) pixels.push_back(c == '#' ? 15 : 0);
  }
  return {static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), pixels};
}

struct JitterCase {
  const char* name;
  std::vector<std::string> piece;
  std::vector<std::string> window;
  int distance;
};

TEST(JitterDistanceTest, ForgivesPixelsMovedByOneAndNothingElse) {
  const std::vector<JitterCase> cases = {
      {"alike", {"......", ".####.", "......"}, {"......", ".####.", "......"}, 0},
      {"a line one row lower", {".####.", "......", "......"}, {"......", ".####.", "......"}, 0},
      {"a line two rows lower", {".####.", "......", "......"}, {"......", "......", ".####."}, 8},
      {"a diagonal one to the side", {"#...", ".#..", "..#."}, {".#..", "..#.", "...#"}, 0},
      {"a thin line for a thick band",
       {"......", ".####.", "......"},
       {".####.", ".####.", ".####."},
       8},
      {"a pixel more", {"......", "..#...", "......"}, {"......", "......", "......"}, 1},
      {"a line one pixel longer", {".####.", "......"}, {".#####", "......"}, 1},
      {"two pixels next to one", {"#.#", "...", "..."}, {".#.", "...", "#.."}, 2},
      // Pairing the piece's first pixel with its first neighbour in reading
      // order would leave two unpaired; the best pairing leaves none.
      {"the pairs that leave the fewest", {"#..", "..#"}, {".#.", "#.."}, 0},
  };
  for (const JitterCase& c : cases) {
    EXPECT_EQ(JitterDistance(Picture(c.piece), Picture(c.window), 0, 0), c.distance) << c.name;
  }
}

TEST(JitterDistanceTest, ComparesTheWindowAtItsCornerAndDarkBeyondThePicture) {
  const LitMap picture = Picture({"......", "..##..", "..##..", "......"});
  const LitMap piece = Picture({"##", "##"});
  EXPECT_EQ(JitterDistance(piece, picture, 2, 1), 0);
  // One column moved out of the window: what lies outside it is not seen.
  EXPECT_EQ(JitterDistance(piece, picture, 3, 1), 2);
  EXPECT_EQ(JitterDistance(piece, picture, 4, 1), 4);  // nothing lit there
  EXPECT_EQ(JitterDistance(piece, picture, -5, -5), 4);
}

TEST(JitterDistanceTest, StopsCountingAtTheGivenBoundButNeverBelowIt) {
  const LitMap piece = Picture({"######", "......", "......", "......"});
  const LitMap window = Picture({"......", "......", "......", "######"});
  EXPECT_EQ(JitterDistance(piece, window, 0, 0), 12);
  EXPECT_GE(JitterDistance(piece, window, 0, 0, 5), 5);
  EXPECT_EQ(JitterDistance(piece, window, 0, 0, 13), 12);
}

TEST(BestPlacementTest, FindsTheCornerWhereThePieceFits) {
  const LitMap picture = Picture({
      "..........",
      "....#.....",
      "...###....",
      "....#.....",
      "..........",
  });
  const LitMap piece = Picture({".#.", "###", ".#."});
  const Placement fit = BestPlacement(piece, picture, {0, 7, 0, 2});
  EXPECT_EQ(fit.x0, 3);
  EXPECT_EQ(fit.y0, 1);
  EXPECT_EQ(fit.distance, 0);
  // Only corners in the area count: kept left of the cross, the best is the
  // nearest column, and there the piece still differs.
  const Placement left = BestPlacement(piece, picture, {0, 1, 0, 2});
  EXPECT_EQ(left.x0, 1);
  EXPECT_EQ(left.distance, JitterDistance(piece, picture, 1, left.y0));
  EXPECT_GT(left.distance, 0);
}

TEST(BestPlacementTest, TakesTheFirstCornerInRowOrderOfThoseThatFitAlike) {
  const LitMap picture = Picture({"#.#.#", ".....", "#.#.#"});
  const LitMap piece = Picture({"#", ".", "#"});
  const Placement fit = BestPlacement(piece, picture, {1, 4, 0, 0});
  EXPECT_EQ(fit.x0, 2);
  EXPECT_EQ(fit.distance, 0);
}

TEST(BestPlacementTest, RefusesAnEmptyAreaAndPixelsOfTheWrongCount) {
  const LitMap piece = Picture({"#"});
  EXPECT_THROW(BestPlacement(piece, piece, {1, 0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(LitMap(2, 2, std::vector<uint8_t>(3, 0)), std::invalid_argument);
}

}  // namespace
}  // namespace iq::mkq
