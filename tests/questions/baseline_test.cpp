// The context-blind baseline over the whole item set: a guesser that sees
// only the candidates (matrices: the one sharing the most attribute values
// with the others; pictures: the one most like the rest, pixel by pixel)
// finds the right answer in at most a fifth of all described items.
#include "mkquestions/baseline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mkquestions/item_description.h"
#include "mkquestions/matrix_item.h"
#include "mkquestions/question_build.h"
#include "mkquestions/question_render.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

constexpr double kMostHitRate = 0.20;
constexpr int kSetSize = 12;

// The candidates as the committed question file draws them.
std::vector<CellPixels> DrawnCandidates(HeadlessHost& host, int number) {
  std::ifstream in(test::SourceDir() / "data" / (std::to_string(number) + ".iqc"),
                   std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (bytes.size() < 2) return {};
  const ScreenImage screen =
      DrawQuestionScreen(host, bytes, std::to_string(number), Rendition::kColor);
  std::vector<CellPixels> cells;
  for (int answer = 1; answer <= bytes[1] && answer <= 8; ++answer) {
    cells.push_back(CellOf(screen.indices, answer + 8));
  }
  return cells;
}

// The expected hits of the baseline (a tie counts as a random pick among the
// tied candidates), per item.
std::vector<double> BaselineHits(HeadlessHost& host, const std::vector<ItemDescription>& items) {
  std::vector<double> hits;
  for (const ItemDescription& desc : items) {
    if (const auto* matrix = std::get_if<MatrixDescription>(&desc)) {
      const MatrixItem item = BuildMatrixItem(*matrix);
      hits.push_back(AttributeBaseline(item.candidates).HitChance(item.answer - 1));
    } else {
      const auto& pattern = std::get<PatternDescription>(desc);
      const std::vector<CellPixels> cells = DrawnCandidates(host, pattern.number);
      hits.push_back(cells.empty() ? 1.0 : PictureBaseline(cells).HitChance(pattern.answer - 1));
    }
  }
  return hits;
}

TEST(BaselineTest, FindsTheRightAnswerInAtMostAFifthOfAllItems) {
  const std::vector<ItemDescription> items = ReadItemFolder(test::SourceDir() / "content" / "questions");
  ASSERT_FALSE(items.empty());
  RenderSession session(test::SourceDir() / "data");
  const std::vector<double> hits = BaselineHits(session.host(), items);
  double total = 0;
  std::vector<double> per_set(5, 0.0);
  for (size_t i = 0; i < items.size(); ++i) {
    total += hits[i];
    const int set = (Number(items[i]) - 1) / kSetSize;
    if (set >= 0 && set < 5) per_set[static_cast<size_t>(set)] += hits[i];
  }
  const double rate = total / static_cast<double>(items.size());
  for (size_t s = 0; s < per_set.size(); ++s) {
    std::printf("baseline, items %zu-%zu: %.2f expected hits\n", s * kSetSize + 1,
                (s + 1) * kSetSize, per_set[s]);
  }
  std::printf("baseline over %zu items: %.2f expected hits, rate %.3f\n", items.size(), total,
              rate);
  RecordProperty("baseline_rate", std::to_string(rate));
  EXPECT_LE(rate, kMostHitRate);
}

// The picture baseline is not blind to its task: of a set where one picture
// lies between all the others, it picks that one.
TEST(BaselineTest, PictureBaselinePicksThePictureNearestTheRest) {
  const CellPixels blank(16, 0);
  std::vector<CellPixels> pictures(4, blank);
  for (size_t k = 0; k < 4; ++k) pictures[1][k] = 15;      // the middle: 4 pixels lit
  for (size_t k = 0; k < 8; ++k) pictures[0][k] = 15;      // 4 more
  for (size_t k = 0; k < 4; ++k) pictures[2][k + 8] = 15;  // others elsewhere
  for (size_t k = 0; k < 4; ++k) pictures[3][k] = 15, pictures[3][k + 12] = 15;
  const BaselinePick pick = PictureBaseline(pictures);
  EXPECT_EQ(pick.best, std::vector<int>{1});
  EXPECT_DOUBLE_EQ(pick.HitChance(1), 1.0);
  EXPECT_DOUBLE_EQ(pick.HitChance(0), 0.0);
}

}  // namespace
}  // namespace iq::mkq
