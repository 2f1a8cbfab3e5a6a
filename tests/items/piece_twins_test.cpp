// Pieces that are one another moved, mirrored or flipped, on small pictures
// drawn from a rule: which pairs are twins, and the guess that throws out
// every piece with a twin.
#include "mkquestions/piece_twins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace iq::mkq {
namespace {

constexpr int kWidth = 36;
constexpr int kHeight = 24;

LitMap Drawn(const std::function<bool(int, int)>& lit, int width = kWidth, int height = kHeight) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(lit(x, y) ? 15 : 0);
  }
  return {width, height, pixels};
}

int Mod(int a, int m) { return ((a % m) + m) % m; }

// Verticals 8 apart, `from` the first.
LitMap Verticals(int from, int period = 8) {
  return Drawn([=](int x, int) { return Mod(x - from, period) == 0; });
}

// Verticals at uneven places (gaps 4, 10, 11, 7): no move of it is its
// mirror image.
bool Uneven(int x) {
  constexpr int kAt[] = {1, 5, 15, 26, 33};
  for (const int at : kAt) {
    if (x == at) return true;
  }
  return false;
}

struct PairCase {
  const char* name;
  LitMap a;
  LitMap b;
  bool moved;    // twins with moves alone
  bool any_way;  // twins with moves and turns
};

TEST(PieceTwinsTest, APieceIsTheTwinOfItselfMovedMirroredOrFlipped) {
  const auto square = [](int left, int top) {
    return Drawn(
        [=](int x, int y) { return x >= left && x < left + 6 && y >= top && y < top + 6; });
  };
  const std::vector<PairCase> cases{
      {"a texture moved", Verticals(1), Verticals(4), true, true},
      {"a texture moved, a line a pixel off", Verticals(1), Drawn([](int x, int y) {
         return (Mod(x - 4, 8) == 0 && !(x == 12 && y > 10)) || (x == 13 && y > 10);
       }),
       true, true},
      {"another spacing", Verticals(1), Verticals(1, 11), false, false},
      {"mirrored", Drawn([](int x, int) { return Uneven(x); }),
       Drawn([](int x, int) { return Uneven(kWidth - 1 - x); }), false, true},
      {"flipped", Drawn([](int, int y) { return Uneven(y); }),
       Drawn([](int, int y) { return Uneven(kHeight - 1 - y); }), false, true},
      {"a figure moved a quarter across", square(4, 9), square(13, 9), true, true},
      // Beyond a third of the width the two have too little in common, and
      // the mirror image lies as far.
      {"a figure moved across the piece", square(0, 9), square(15, 9), false, false},
      // The second figure of the first piece lies outside the part the two
      // have in common: the second shows only half of what the first does.
      {"one of two figures moved out",
       Drawn([](int x, int y) { return (x % 26 >= 1 && x % 26 < 7) && y >= 9 && y < 15; }),
       Drawn([](int x, int y) { return x >= 13 && x < 19 && y >= 9 && y < 15; }), false, false},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(AreTwins(NearestTwinMatch(c.a, c.b, kMovesOnly)), c.moved) << c.name;
    EXPECT_EQ(AreTwins(NearestTwinMatch(c.a, c.b, kEveryTurn)), c.any_way) << c.name;
    EXPECT_EQ(AreTwins(NearestTwinMatch(c.b, c.a, kEveryTurn)), c.any_way) << c.name << ", swapped";
  }
}

// The match of a moved texture names its move (up to the pixel a line may
// lie off, and to the texture's repeat), measured exactly.
TEST(PieceTwinsTest, TheMatchNamesTheMoveAndTurn) {
  const TwinMatch moved = NearestTwinMatch(Verticals(1), Verticals(4), kMovesOnly);
  EXPECT_TRUE(moved.exact);
  EXPECT_EQ(moved.turn, Turn::kNone);
  EXPECT_LE(Mod(moved.dx + 3 + 1, 8), 2) << moved.dx;
  EXPECT_EQ(moved.differing, 0);
  EXPECT_GT(moved.lit, 0);

  const LitMap uneven = Drawn([](int x, int) { return Uneven(x); });
  const LitMap mirrored = Drawn([](int x, int) { return Uneven(kWidth - 1 - x); });
  const TwinMatch turned = NearestTwinMatch(uneven, mirrored, kEveryTurn);
  EXPECT_TRUE(turned.exact);
  EXPECT_TRUE(turned.turn == Turn::kMirror || turned.turn == Turn::kHalfRound);
  EXPECT_LE(std::abs(turned.dx), 1);
  EXPECT_EQ(turned.differing, 0);

  // Far from twins: a bound, counted up to its cap.
  const TwinMatch apart = NearestTwinMatch(Verticals(1), Verticals(1, 11), kEveryTurn);
  EXPECT_FALSE(apart.exact);
  EXPECT_GE(apart.differing * 100, apart.lit * kBoundCapPercent);
}

TEST(PieceTwinsTest, RefusesPiecesOfDifferentSizes) {
  EXPECT_THROW(
      NearestTwinMatch(Verticals(1), Drawn([](int, int) { return true; }, kWidth, 10), kEveryTurn),
      std::invalid_argument);
  EXPECT_THROW(NearestTwinMatch(Drawn([](int, int) { return true; }, 130, 4),
                                Drawn([](int, int) { return true; }, 130, 4), kEveryTurn),
               std::invalid_argument);
  // Two blank pieces have nothing in common to compare.
  const LitMap blank = Drawn([](int, int) { return false; });
  EXPECT_FALSE(AreTwins(NearestTwinMatch(blank, blank, kEveryTurn)));
}

TEST(PieceTwinsTest, TwinsOfListsEveryPiecesTwins) {
  const std::vector<LitMap> pieces{Verticals(1), Verticals(1, 11), Verticals(5),
                                   Drawn([](int x, int) { return Uneven(x); }),
                                   Drawn([](int x, int) { return Uneven(kWidth - 1 - x); })};
  EXPECT_EQ(TwinsOf(pieces, kEveryTurn), (std::vector<std::vector<int>>{{2}, {}, {0}, {4}, {3}}));
  EXPECT_EQ(TwinsOf(pieces, kMovesOnly), (std::vector<std::vector<int>>{{2}, {}, {0}, {}, {}}));
}

// The guess keeps the pieces without a twin, or all when none is left.
TEST(PieceTwinsTest, TheGuessPicksAmongThePiecesWithoutATwin) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> twins;
    std::vector<int> picked;
  };
  const std::vector<Case> cases{
      {"no twins", {{}, {}, {}, {}}, {0, 1, 2, 3}},
      {"two pairs", {{1}, {0}, {}, {4}, {3}, {}}, {2, 5}},
      {"one left", {{1, 2}, {0}, {0}, {}}, {3}},
      {"every piece has a twin", {{1}, {0}, {3}, {2}}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    const BaselinePick pick = TwinBaseline(c.twins);
    EXPECT_EQ(pick.best, c.picked) << c.name;
  }
  EXPECT_DOUBLE_EQ(TwinBaseline({{1}, {0}, {}, {4}, {3}, {}}).HitChance(2), 0.5);
  EXPECT_DOUBLE_EQ(TwinBaseline({{1}, {0}, {}, {4}, {3}, {}}).HitChance(0), 0.0);
}

}  // namespace
}  // namespace iq::mkq
