// Pieces of a pattern item read as changes of one another, and the guess
// that picks the piece the others have most in common with.
#include "mkquestions/piece_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace iq::mkq {
namespace {

// The pieces as an item file writes them ("design N ..."), the first the
// right one.
std::vector<PieceDescription> Pieces(const std::vector<std::string>& lines) {
  std::string text = "item 1\nlayout hole 1\n";
  for (size_t i = 0; i < lines.size(); ++i)
    text += (i == 0 ? "right " : "wrong ") + lines[i] + "\n";
  const auto desc = std::get<PatternDescription>(ParseItems(text, "pieces.txt").at(0));
  std::vector<PieceDescription> pieces{desc.right};
  pieces.insert(pieces.end(), desc.wrong.begin(), desc.wrong.end());
  return pieces;
}

TEST(PieceChangesTest, NamesEveryAttributeInWhichAPieceDiffers) {
  struct Case {
    std::string right, piece;
    std::vector<std::string> changes;
  };
  const std::vector<Case> cases{
      {"design 1", "design 1", {}},
      {"design 1", "design 3 period=20", {"design=3", "period=20"}},
      {"design 10 spread=5", "design 10", {"spread="}},
      {"design 10 spread=5", "design 10 spread=3", {"spread=3"}},
      {"design 5", "design 5 mirror shift=30,0", {"mirror=yes", "shift=30,0"}},
      {"design 5 flip", "design 5", {"flip="}},
      // Edits of one kind are one attribute, their values in order.
      {"design 1 drop=1,2", "design 1 drop=1,2 drop=3,4", {"drop=1,2 3,4"}},
      {"design 1 drop=1,2 drop=3,4", "design 1 drop=3,4 drop=1,2", {"drop=3,4 1,2"}},
  };
  for (const Case& c : cases) {
    const std::vector<PieceDescription> pieces = Pieces({c.right, c.piece});
    EXPECT_EQ(ChangesFrom(pieces[0], pieces[1]), c.changes) << c.right << " -> " << c.piece;
    EXPECT_EQ(ChangeDistance(pieces[1], pieces[0]), static_cast<int>(c.changes.size()));
  }
}

// Wrong pieces made from the right one by one change each leave the right
// one the centre; the combinations none, Z, Y, X+Z, X+Y, X+Y+Z put every
// change on three pieces and leave none; a set built around a wrong piece
// makes that one the centre.
TEST(PieceChangesTest, TheGuessPicksTheCentreOfTheChanges) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // the right one first
    std::vector<int> totals;
    std::vector<int> picked;
  };
  const std::vector<Case> cases{
      {"one change each",
       {"design 1", "design 3", "design 1 period=20", "design 1 lines=1", "design 1 lines=5",
        "design 1 drop=58,37"},
       // lines=1 and lines=5 differ in one attribute, not two.
       {5, 9, 9, 8, 8, 9},
       {0}},
      {"every change on three pieces",
       {"design 1", "design 3", "design 1 lines=1", "design 3 period=20",
        "design 1 period=20 lines=1", "design 3 period=20 lines=1"},
       {9, 9, 9, 9, 9, 9},
       {0, 1, 2, 3, 4, 5}},
      {"around a wrong piece",
       {"design 1", "design 1 lines=1", "design 3 lines=1", "design 1 lines=1 period=20",
        "design 1 lines=1 mirror", "design 1 lines=1 shift=0,9"},
       {9, 5, 9, 9, 9, 9},
       {1}},
  };
  for (const Case& c : cases) {
    const std::vector<PieceDescription> pieces = Pieces(c.pieces);
    EXPECT_EQ(ChangeTotals(pieces), c.totals) << c.name;
    const BaselinePick pick = ChangeBaseline(pieces);
    EXPECT_EQ(pick.best, c.picked) << c.name;
    EXPECT_EQ(ChangeImbalance(pieces).empty(), c.picked.size() == c.pieces.size()) << c.name;
  }
}

TEST(PieceChangesTest, TheImbalanceNamesEachPiecesTotal) {
  EXPECT_EQ(ChangeImbalance(Pieces({"design 1", "design 3", "design 1 lines=1"})),
            "the pieces differ from the others in unequal numbers of changes: 2 3 3");
}

}  // namespace
}  // namespace iq::mkq
