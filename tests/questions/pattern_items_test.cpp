// Checks of the pattern items 1-12 from their committed question files: the
// right candidate is what the background shows under the hole, cut the way
// content/README.md states (the hole's top-left 116 x 74 pixels at the
// picture's own scale), and every wrong one is clearly different from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mkquestions/item_description.h"
#include "mkquestions/question_render.h"
#include "question/backgrounds.h"
#include "question/draw_cells.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

constexpr int kPatternItems = 12;
// Every wrong candidate differs from the hole's content in at least this
// many of the cell's 8584 pixels (1.2 %), while the right one differs in none.
constexpr int kClearMargin = 100;

std::vector<PatternDescription> PatternDescriptions() {
  std::vector<PatternDescription> descs;
  for (const ItemDescription& desc : ReadItemFolder(test::SourceDir() / "content" / "questions")) {
    if (const auto* pattern = std::get_if<PatternDescription>(&desc)) descs.push_back(*pattern);
  }
  return descs;
}

std::vector<uint8_t> ReadDataFile(int number) {
  std::ifstream in(test::SourceDir() / "data" / (std::to_string(number) + ".iqc"),
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const HoleViewport& HoleOf(int design) {
  return *std::find_if(kHoleViewports.begin(), kHoleViewports.end(),
                       [&](const HoleViewport& h) { return h.design == design; });
}

struct Compared {
  int number = 0;
  int answer = 0;
  int background = 0;
  std::vector<CellPixels> candidates;  // as the committed file draws them
  std::vector<int> distances;          // differing pixels to the hole's content
};

// Each item compared once for all tests.
class PatternItemsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    compared_ = new std::vector<Compared>;
    RenderSession session(test::SourceDir() / "data");
    for (const PatternDescription& desc : PatternDescriptions()) {
      const std::vector<uint8_t> bytes = ReadDataFile(desc.number);
      if (bytes.empty()) continue;  // PatternFilesExist reports it
      Compared c{desc.number, bytes[0], desc.background, {}, {}};
      const HoleViewport& hole = HoleOf(desc.background);
      const CellPixels under_hole = WindowOf(DrawBackgroundOnly(desc.background), hole.x1, hole.y1);
      const ScreenImage screen =
          DrawQuestionScreen(session.host(), bytes, std::to_string(desc.number), Rendition::kColor);
      for (int answer = 1; answer <= bytes[1]; ++answer) {
        c.candidates.push_back(CellOf(screen.indices, answer + 8));
        c.distances.push_back(DifferingPixels(c.candidates.back(), under_hole));
      }
      compared_->push_back(std::move(c));
    }
  }
  static void TearDownTestSuite() { delete compared_; }

  static std::vector<Compared>* compared_;
};

std::vector<Compared>* PatternItemsTest::compared_ = nullptr;

TEST_F(PatternItemsTest, ItemsOneToTwelveUseEachBackgroundOnceWithSixCandidates) {
  const std::vector<PatternDescription> descs = PatternDescriptions();
  ASSERT_EQ(descs.size(), static_cast<size_t>(kPatternItems));
  std::set<int> backgrounds;
  for (size_t i = 0; i < descs.size(); ++i) {
    EXPECT_EQ(descs[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(descs[i].candidates, 6) << "item " << descs[i].number;
    backgrounds.insert(descs[i].background);
  }
  EXPECT_EQ(backgrounds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(PatternItemsTest, PatternFilesExist) { EXPECT_EQ(compared_->size(), PatternDescriptions().size()); }

TEST_F(PatternItemsTest, RightCandidateIsTheHolesContentAndEveryOtherClearlyDiffers) {
  for (const Compared& c : *compared_) {
    ASSERT_GE(c.answer, 1) << "item " << c.number;
    ASSERT_LE(c.answer, static_cast<int>(c.distances.size())) << "item " << c.number;
    const int right = c.distances[static_cast<size_t>(c.answer - 1)];
    EXPECT_EQ(right, 0) << "item " << c.number;
    for (size_t i = 0; i < c.distances.size(); ++i) {
      if (static_cast<int>(i) + 1 == c.answer) continue;
      EXPECT_GE(c.distances[i], right + kClearMargin)
          << "item " << c.number << ", candidate " << i + 1;
    }
  }
}

TEST_F(PatternItemsTest, NoTwoCandidatesDrawAlike) {
  for (const Compared& c : *compared_) {
    for (size_t i = 0; i < c.candidates.size(); ++i) {
      for (size_t j = i + 1; j < c.candidates.size(); ++j) {
        EXPECT_GE(DifferingPixels(c.candidates[i], c.candidates[j]), kClearMargin)
            << "item " << c.number << ", candidates " << i + 1 << " and " << j + 1;
      }
    }
  }
}

TEST_F(PatternItemsTest, EveryCandidateShowsSomething) {
  for (const Compared& c : *compared_) {
    for (size_t i = 0; i < c.candidates.size(); ++i) {
      const auto lit = std::count_if(c.candidates[i].begin(), c.candidates[i].end(),
                                     [](uint8_t p) { return p != 0; });
      EXPECT_GT(lit, kClearMargin) << "item " << c.number << ", candidate " << i + 1;
    }
  }
}

TEST_F(PatternItemsTest, RightAnswersSpreadOverThePositions) {
  std::map<int, int> per_position;
  for (const Compared& c : *compared_) ++per_position[c.answer];
  for (const auto& [position, count] : per_position) {
    EXPECT_LE(count, kPatternItems / 4) << "position " << position;
  }
}

// The fit is exact: the same window one pixel to the right or one lower
// (whichever the design does not repeat along) no longer matches the right
// candidate of any item.
TEST_F(PatternItemsTest, TheFitIsTheHolesTopLeftCornerExactly) {
  RenderSession session(test::SourceDir() / "data");
  for (const Compared& c : *compared_) {
    const HoleViewport& hole = HoleOf(c.background);
    const Framebuffer background = DrawBackgroundOnly(c.background);
    const CellPixels& right = c.candidates[static_cast<size_t>(c.answer - 1)];
    const int moved_right = DifferingPixels(right, WindowOf(background, hole.x1 + 1, hole.y1));
    const int moved_down = DifferingPixels(right, WindowOf(background, hole.x1, hole.y1 + 1));
    EXPECT_GT(moved_right + moved_down, 0) << "item " << c.number;
  }
}

}  // namespace
}  // namespace iq::mkq
