// Checks of the matrix items 13-60 as content/questions describes them: the
// solver's view, the rendered cells, the spread of the answers and the
// context-blind baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "mkquestions/answer_set.h"
#include "mkquestions/baseline.h"
#include "mkquestions/item_description.h"
#include "mkquestions/matrix_item.h"
#include "mkquestions/panel_checks.h"
#include "mkquestions/panel_render.h"
#include "mkquestions/question_build.h"
#include "mkquestions/question_render.h"
#include "mkquestions/solver.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

constexpr int kFirstMatrix = 13;
constexpr int kLastMatrix = 60;
constexpr int kSetSize = 12;
// Two candidates that differ in fewer pixels than this are too alike to
// tell apart at a glance.
constexpr int kClearlyDifferent = 20;

std::vector<MatrixItem> LoadMatrixItems() {
  std::vector<MatrixItem> items;
  for (const ItemDescription& desc : ReadItemFolder(test::SourceDir() / "content" / "questions")) {
    if (const auto* matrix = std::get_if<MatrixDescription>(&desc)) {
      items.push_back(BuildMatrixItem(*matrix));
    }
  }
  return items;
}

// The items' screens and missing pictures, drawn once for all tests.
struct Drawn {
  Framebuffer question;
  CellPixels missing;  // the empty position's picture, drawn in its own cell
};

class MatrixItemsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    items_ = new std::vector<MatrixItem>(LoadMatrixItems());
    drawn_ = new std::map<int, Drawn>;
    RenderSession session(test::SourceDir() / "data");
    for (const MatrixItem& item : *items_) {
      Drawn d;
      d.question = DrawQuestion(session.host(), MatrixQuestion(item).Bytes(), item.number);
      const int cell = MatrixDrawCell(item.empty);
      std::vector<Command> commands;
      AppendCell(
          cell,
          PanelInCell(item.panels[static_cast<size_t>(item.empty - 1)], cell, MatrixPairRoom(item)),
          commands);
      d.missing = CellOf(DrawCommands(session.host(), commands), cell);
      (*drawn_)[item.number] = std::move(d);
    }
  }
  static void TearDownTestSuite() {
    delete items_;
    delete drawn_;
  }

  static const std::vector<MatrixItem>& Items() { return *items_; }
  static const Drawn& DrawnItem(int number) { return drawn_->at(number); }
  static CellPixels Candidate(const MatrixItem& item, size_t index) {
    return CellOf(DrawnItem(item.number).question, 9 + static_cast<int>(index));
  }

 private:
  static std::vector<MatrixItem>* items_;
  static std::map<int, Drawn>* drawn_;
};

std::vector<MatrixItem>* MatrixItemsTest::items_ = nullptr;
std::map<int, Drawn>* MatrixItemsTest::drawn_ = nullptr;

int CountLit(const CellPixels& pixels) {
  return static_cast<int>(
      std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p != 0; }));
}

int DifferingAttributes(const Panel& a, const Panel& b) {
  int differing = 0;
  for (const auto& [name, value] : a) differing += b.at(name) != value;
  return differing;
}

TEST_F(MatrixItemsTest, EveryMatrixItemIsThereWithItsCandidateCount) {
  std::vector<int> numbers;
  for (const MatrixItem& item : Items()) {
    numbers.push_back(item.number);
    SCOPED_TRACE("item " + std::to_string(item.number));
    EXPECT_EQ(item.candidates.size(), item.number <= 24 ? 6U : 8U);
    EXPECT_TRUE(IsFramedPosition(item.empty));
  }
  std::vector<int> expected;
  for (int n = kFirstMatrix; n <= kLastMatrix; ++n) expected.push_back(n);
  EXPECT_EQ(numbers, expected);
}

TEST_F(MatrixItemsTest, SolverFindsOnlyTheRightCandidate) {
  for (const MatrixItem& item : Items()) {
    SCOPED_TRACE("item " + std::to_string(item.number));
    const Solution solution = Solve(Context(item), item.candidates);
    EXPECT_EQ(solution.consistent, std::vector<int>{item.answer - 1});
  }
}

// Every answer set follows the rules of answer_set.h: only the matrix's
// values, few copies, constant attributes kept, every rule broken alone.
TEST(MatrixAnswerSets, ResistGuessingWithoutTheRules) {
  for (const ItemDescription& desc : ReadItemFolder(test::SourceDir() / "content" / "questions")) {
    const auto* matrix = std::get_if<MatrixDescription>(&desc);
    if (matrix == nullptr) continue;
    SCOPED_TRACE("item " + std::to_string(matrix->number));
    EXPECT_EQ(AnswerSetFaults(BuildMatrixItem(*matrix), matrix->rules), std::vector<std::string>{});
  }
}

// In some items the right answer is itself a picture of the matrix while
// other candidates are not, so that dropping the copies of pictures is no
// safe way to a right answer either.
TEST_F(MatrixItemsTest, SomeRightAnswersArePicturesOfTheMatrix) {
  int items = 0;
  for (const MatrixItem& item : Items()) {
    const Matrix context = Context(item);
    const auto copies = [&](const Panel& c) { return CopiesAPicture(context, c); };
    items += copies(item.candidates[static_cast<size_t>(item.answer - 1)]) &&
             !std::all_of(item.candidates.begin(), item.candidates.end(), copies);
  }
  EXPECT_GE(items, 2);
}

// The right candidate shows the missing picture: the same figures, each at
// most two pixels from where the missing picture has it (the alignment of
// its fill pattern to the cell), drawn alike; where no figure moved, the
// two cells are the same pixel for pixel.
TEST_F(MatrixItemsTest, RightCandidateIsDrawnLikeTheMissingPicture) {
  RenderSession session(test::SourceDir() / "data");
  for (const MatrixItem& item : Items()) {
    SCOPED_TRACE("item " + std::to_string(item.number));
    const CellPixels right = Candidate(item, static_cast<size_t>(item.answer - 1));
    EXPECT_GT(CountLit(right), 0);
    const int missing_cell = MatrixDrawCell(item.empty);
    const int right_cell = 8 + item.answer;
    const Panel& panel = item.panels[static_cast<size_t>(item.empty - 1)];
    const CellDrawing missing = PanelInCell(panel, missing_cell, MatrixPairRoom(item));
    const CellDrawing candidate = PanelInCell(panel, right_cell, MatrixPairRoom(item));
    ASSERT_EQ(missing.Figures().size(), candidate.Figures().size());
    bool moved = false;
    for (size_t i = 0; i < missing.Figures().size(); ++i) {
      const FigureMark& a = missing.Figures()[i];
      const FigureMark& b = candidate.Figures()[i];
      EXPECT_EQ(a.key, b.key);
      EXPECT_LE(std::abs(a.origin.x - b.origin.x), 2);
      EXPECT_LE(std::abs(a.origin.row - b.origin.row), 2);
      moved = moved || !(a.origin == b.origin);
    }
    EXPECT_EQ(LikenessFaults(session.host(), {{missing_cell, "the missing picture", missing},
                                              {right_cell, "the right candidate", candidate}}),
              std::vector<std::string>{});
    if (!moved) {
      EXPECT_EQ(DifferingPixels(right, DrawnItem(item.number).missing), 0);
    }
  }
}

TEST_F(MatrixItemsTest, NoTwoCandidatesLookAlike) {
  for (const MatrixItem& item : Items()) {
    for (size_t i = 0; i < item.candidates.size(); ++i) {
      for (size_t j = i + 1; j < item.candidates.size(); ++j) {
        SCOPED_TRACE("item " + std::to_string(item.number) + ", candidates " +
                     std::to_string(i + 1) + " and " + std::to_string(j + 1));
        EXPECT_GE(DifferingPixels(Candidate(item, i), Candidate(item, j)), kClearlyDifferent);
      }
    }
  }
}

// Drawn as the question file draws them, with the answer in its place:
// every picture's figures keep together against its neighbours', every
// candidate keeps clear of its frame, and every figure looks like every
// other figure described alike.
TEST_F(MatrixItemsTest, EveryItemPassesItsPixelChecks) {
  RenderSession session(test::SourceDir() / "data");
  for (const MatrixItem& item : Items()) {
    SCOPED_TRACE("item " + std::to_string(item.number));
    EXPECT_EQ(PixelFaults(session.host(), item), std::vector<std::string>{});
  }
}

// The pictures of the matrix draw what the panels say: the empty position
// is blank and every other matrix cell holds a picture.
TEST_F(MatrixItemsTest, OnlyTheEmptyPositionIsBlank) {
  for (const MatrixItem& item : Items()) {
    SCOPED_TRACE("item " + std::to_string(item.number));
    for (int position = 1; position <= 9; ++position) {
      const int lit = CountLit(CellOf(DrawnItem(item.number).question, MatrixDrawCell(position)));
      if (position == item.empty) {
        EXPECT_EQ(lit, 0) << "position " << position;
      } else {
        EXPECT_GT(lit, 0) << "position " << position;
      }
    }
  }
}

// Near misses: every wrong candidate differs from the right one in one to
// three attributes (three rules in every combination of two values), and
// every item has wrong candidates that differ in one only.
TEST_F(MatrixItemsTest, WrongCandidatesDifferInOneToThreeAttributes) {
  for (const MatrixItem& item : Items()) {
    const Panel& right = item.candidates[static_cast<size_t>(item.answer - 1)];
    int near_misses = 0;
    for (size_t i = 0; i < item.candidates.size(); ++i) {
      if (static_cast<int>(i) == item.answer - 1) continue;
      SCOPED_TRACE("item " + std::to_string(item.number) + ", candidate " + std::to_string(i + 1));
      const int differing = DifferingAttributes(item.candidates[i], right);
      EXPECT_GE(differing, 1);
      EXPECT_LE(differing, 3);
      near_misses += differing == 1;
    }
    EXPECT_GE(near_misses, 1) << "item " << item.number;
  }
}

// Balance: for every attribute that varies over the candidates, some value
// the right answer lacks is at least as common as the right answer's value,
// so picking the most typical value does not lead to it.
TEST_F(MatrixItemsTest, NoValueIsTypicalOnlyOfTheRightAnswer) {
  for (const MatrixItem& item : Items()) {
    const Panel& right = item.candidates[static_cast<size_t>(item.answer - 1)];
    for (const auto& [name, right_value] : right) {
      std::map<int, int> frequency;
      for (const Panel& c : item.candidates) ++frequency[c.at(name)];
      if (frequency.size() == 1) continue;  // the same on every candidate
      int others_best = 0;
      for (const auto& [value, times] : frequency) {
        if (value != right_value) others_best = std::max(others_best, times);
      }
      SCOPED_TRACE("item " + std::to_string(item.number) + ", " + name);
      EXPECT_LE(frequency[right_value], others_best);
    }
  }
}

TEST_F(MatrixItemsTest, NoAnswerPositionHoldsMoreThanAQuarterOfItsSet) {
  std::map<int, std::map<int, int>> per_set;  // first item of the set -> position -> items
  for (const MatrixItem& item : Items()) {
    const int first = 1 + (item.number - 1) / kSetSize * kSetSize;
    ++per_set[first][item.answer];
  }
  ASSERT_EQ(per_set.size(), 4U);
  for (const auto& [first, positions] : per_set) {
    for (const auto& [position, items] : positions) {
      SCOPED_TRACE("items from " + std::to_string(first) + ", position " +
                   std::to_string(position));
      EXPECT_LE(items, kSetSize / 4);
    }
  }
}

// Most items leave the bottom-right position empty, a few another framed one.
TEST_F(MatrixItemsTest, EmptyPositionIsMostlyTheLastOne) {
  std::map<int, std::map<bool, int>> per_set;
  for (const MatrixItem& item : Items()) {
    ++per_set[(item.number - 1) / kSetSize][item.empty == 9];
  }
  for (const auto& [set, counts] : per_set) {
    SCOPED_TRACE("set " + std::to_string(set + 1));
    EXPECT_GT(counts.at(true), kSetSize / 2);
    EXPECT_GE(counts.at(false), 2);
  }
}

// The baseline that sees only the candidates: over the matrices its expected
// hits stay within a fifth, so it does not lift the whole test above that.
TEST_F(MatrixItemsTest, ContextBlindBaselineHitsAtMostAFifth) {
  double hits = 0;
  for (const MatrixItem& item : Items()) {
    hits += AttributeBaseline(item.candidates).HitChance(item.answer - 1);
  }
  const double rate = hits / static_cast<double>(Items().size());
  RecordProperty("matrix_baseline_rate", std::to_string(rate));
  EXPECT_LE(rate, 0.20);
}

// The same guess made on the drawn candidates: the one whose pixels differ
// least from the others'. Its hits over the matrices stay within a fifth
// too, so the drawing gives the right answer away no more than the values.
TEST_F(MatrixItemsTest, PictureBaselineOnTheCandidatesHitsAtMostAFifth) {
  double hits = 0;
  for (const MatrixItem& item : Items()) {
    std::vector<std::vector<uint8_t>> pictures;
    for (size_t i = 0; i < item.candidates.size(); ++i) pictures.push_back(Candidate(item, i));
    hits += PictureBaseline(pictures).HitChance(item.answer - 1);
  }
  const double rate = hits / static_cast<double>(Items().size());
  RecordProperty("matrix_picture_baseline_rate", std::to_string(rate));
  EXPECT_LE(rate, 0.20);
}

}  // namespace
}  // namespace iq::mkq
