// The guesses that need no rule. The typicality baseline over the whole item
// set: a guesser that sees only the candidates (matrices: the one sharing the
// most attribute values with the others; pictures: the one most like the
// rest, pixel by pixel) finds the right answer in at most a fifth of all
// described items. Over every set of matrices, the typicality baseline, the
// twin baseline (the candidate with the most others one change away) and
// both elimination baselines (copies of a picture dropped, and candidates
// with a value, or a whole part or two values together, the matrix shows
// nowhere) hit no more and no less often than a blind pick.
#include "mkquestions/baseline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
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
// How far a baseline's rate over a set may lie from a blind pick's, as a
// share of the blind pick's.
constexpr double kChanceTolerance = 0.25;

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
  const std::vector<ItemDescription> items =
      ReadItemFolder(test::SourceDir() / "content" / "questions");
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

struct SetRates {
  double typical = 0;
  double elimination = 0;
  double whole = 0;
  double twins = 0;
  double novelty = 0;
  double chance = 0;
};

// The baselines' mean hits over each set of matrices, keyed by its first item.
std::map<int, SetRates> MatrixSetRates() {
  std::map<int, SetRates> rates;
  std::map<int, int> items;
  for (const ItemDescription& desc : ReadItemFolder(test::SourceDir() / "content" / "questions")) {
    const auto* matrix = std::get_if<MatrixDescription>(&desc);
    if (matrix == nullptr) continue;
    const MatrixItem item = BuildMatrixItem(*matrix);
    const int first = 1 + (item.number - 1) / kSetSize * kSetSize;
    SetRates& set = rates[first];
    set.typical += AttributeBaseline(item.candidates).HitChance(item.answer - 1);
    set.elimination +=
        EliminationBaseline(Context(item), item.candidates).HitChance(item.answer - 1);
    set.whole += WholeFigureBaseline(Context(item), item.candidates).HitChance(item.answer - 1);
    set.twins += TwinBaseline(item.candidates).HitChance(item.answer - 1);
    set.novelty += NoveltyBaseline(Context(item), item.candidates).HitChance(item.answer - 1);
    set.chance += 1.0 / static_cast<double>(item.candidates.size());
    ++items[first];
  }
  for (auto& [first, set] : rates) {
    const double n = items[first];
    set = {set.typical / n, set.elimination / n, set.whole / n,
           set.twins / n,   set.novelty / n,     set.chance / n};
  }
  return rates;
}

TEST(BaselineTest, EveryBaselineHitsMatrixSetsAtChance) {
  const std::map<int, SetRates> rates = MatrixSetRates();
  ASSERT_EQ(rates.size(), 4U);  // items 13-24, 25-36, 37-48, 49-60
  for (const auto& [first, set] : rates) {
    SCOPED_TRACE("items " + std::to_string(first) + "-" + std::to_string(first + kSetSize - 1));
    std::printf(
        "items %d-%d: chance %.3f, typical %.3f, elimination %.3f, whole figures %.3f, twins "
        "%.3f, novelty %.3f\n",
        first, first + kSetSize - 1, set.chance, set.typical, set.elimination, set.whole, set.twins,
        set.novelty);
    const double tolerance = kChanceTolerance * set.chance;
    EXPECT_NEAR(set.typical, set.chance, tolerance);
    EXPECT_NEAR(set.elimination, set.chance, tolerance);
    EXPECT_NEAR(set.whole, set.chance, tolerance);
    EXPECT_NEAR(set.twins, set.chance, tolerance);
    EXPECT_NEAR(set.novelty, set.chance, tolerance);
  }
}

// A matrix whose pictures show circles and squares, sizes 2 and 3 and the
// strokes top and left; one position is empty.
Matrix SmallMatrix() {
  const int circle = CategoryIndex("shape", "circle");
  const int square = CategoryIndex("shape", "square");
  const int top = ParseValue(Attribute("lines"), "top");
  const int left = ParseValue(Attribute("lines"), "left");
  Matrix context;
  for (size_t i = 0; i + 1 < context.size(); ++i) {
    context[i] = Panel{{"shape", i % 2 == 0 ? circle : square},
                       {"size", i < 4 ? 2 : 3},
                       {"lines", i % 3 == 0 ? top : left}};
  }
  return context;
}

TEST(BaselineTest, EliminationDropsCopiesAndForeignValues) {
  const Matrix context = SmallMatrix();
  const auto panel = [](const char* shape, int size, const char* lines) {
    return Panel{{"shape", CategoryIndex("shape", shape)},
                 {"size", size},
                 {"lines", ParseValue(Attribute("lines"), lines)}};
  };
  struct Case {
    const char* what;
    std::vector<Panel> candidates;
    std::vector<int> left;
  };
  const std::vector<Case> cases{
      {"a copy of the first picture goes",
       {panel("circle", 2, "top"), panel("square", 3, "top"), panel("circle", 2, "top+left")},
       {1, 2}},
      {"a shape, a size and a stroke the matrix never shows go",
       {panel("triangle", 3, "top"), panel("square", 4, "left"), panel("square", 3, "top+right"),
        panel("circle", 3, "top+left")},
       {3}},
      {"when only copies and foreign values are there, the copies stay",
       {panel("circle", 2, "top"), panel("square", 5, "left"), panel("square", 2, "left")},
       {0, 2}},
      {"when every candidate has a foreign value, the pick is blind",
       {panel("star", 2, "top"), panel("square", 2, "bottom")},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BaselinePick pick = EliminationBaseline(context, c.candidates);
    EXPECT_EQ(pick.best, c.left);
    EXPECT_DOUBLE_EQ(pick.HitChance(c.left.back()), 1.0 / static_cast<double>(c.left.size()));
  }
}

// Pictures of two parts: a dot set beside a figure, which trade sides when
// `swap` says so.
Panel DotsBeside(const char* dots, const char* shape, int size, const char* swap = "no") {
  return {{"dots", ParseValue(Attribute("dots"), dots)},
          {"shape", CategoryIndex("shape", shape)},
          {"size", size},
          {"swap", CategoryIndex("swap", swap)}};
}

TEST(BaselineTest, WholePartsNameEachPartWithItsSide) {
  struct Case {
    Panel panel;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases{
      {DotsBeside("nw+c", "circle", 2), {"dots=nw+c at left", "shape=circle size=2 at right"}},
      {DotsBeside("nw+c", "circle", 2, "yes"),
       {"dots=nw+c at right", "shape=circle size=2 at left"}},
      {Panel{{"shape", CategoryIndex("shape", "square")}, {"count", 3}}, {"count=3 shape=square"}},
      // A second group is named as the first is: the same figure on the
      // same side is the same part.
      {Panel{{"pair", CategoryIndex("pair", "above")},
             {"shape", CategoryIndex("shape", "circle")},
             {"shape2", CategoryIndex("shape", "arrow")},
             {"turn2", 2}},
       {"shape=circle at top", "shape=arrow turn=2 at bottom"}},
      {Panel{{"pair", CategoryIndex("pair", "inside")},
             {"shape", CategoryIndex("shape", "square")},
             {"shape2", CategoryIndex("shape", "cross")}},
       {"shape=square at outer", "shape=cross at inner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatPanel(c.panel));
    EXPECT_EQ(WholeParts(c.panel), c.parts);
  }
}

// The matrix shows the dot layouts nw+c and ne+s beside circles and
// squares; squares stand on the right only, circles on either side, and
// circles of size 3 on the left only.
Matrix TwoPartMatrix() {
  Matrix context;
  context[0] = DotsBeside("nw+c", "circle", 2);
  context[1] = DotsBeside("ne+s", "square", 2);
  context[2] = DotsBeside("nw+c", "circle", 3, "yes");
  context[3] = DotsBeside("ne+s", "circle", 2);
  context[4] = DotsBeside("nw+c", "square", 3);
  return context;
}

TEST(BaselineTest, WholeFigureEliminationJudgesWholeParts) {
  const Matrix context = TwoPartMatrix();
  struct Case {
    const char* what;
    std::vector<Panel> candidates;
    std::vector<int> whole_left;  // the whole-figure view keeps these
    std::vector<int> value_left;  // the view value by value keeps these
  };
  const std::vector<Case> cases{
      {"a layout never shown whole goes, though each of its dots is shown",
       {DotsBeside("nw+c", "square", 2), DotsBeside("nw+s", "square", 2)},
       {0},
       {0, 1}},
      {"a square on the left goes: the matrix shows squares on the right only",
       {DotsBeside("nw+c", "square", 2), DotsBeside("nw+c", "square", 2, "yes")},
       {0},
       {0, 1}},
      {"a circle of size 3 on the right goes: the matrix shows it on the left only",
       {DotsBeside("ne+s", "circle", 3), DotsBeside("nw+c", "square", 2)},
       {1},
       {0, 1}},
      {"copies go while something else stays",
       {DotsBeside("nw+c", "circle", 2), DotsBeside("nw+c", "square", 2)},
       {1},
       {1}},
      {"when only copies and unseen parts are there, the copies stay",
       {DotsBeside("nw+c", "circle", 2), DotsBeside("c", "circle", 2),
        DotsBeside("ne+s", "square", 2)},
       {0, 2},
       {1}},
      {"when every candidate has an unseen part, the pick is blind",
       {DotsBeside("nw+s", "circle", 2), DotsBeside("nw+c", "square", 3, "yes")},
       {0, 1},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WholeFigureBaseline(context, c.candidates).best, c.whole_left);
    EXPECT_EQ(EliminationBaseline(context, c.candidates).best, c.value_left);
  }
}

TEST(BaselineTest, PairingsNameTwoLooksWithTheirSides) {
  struct Case {
    Panel panel;
    std::vector<std::string> pairings;
  };
  const std::vector<Case> cases{
      // Count, turn and place say how many and where, not what a figure
      // looks like.
      {Panel{{"shape", CategoryIndex("shape", "arrow")},
             {"size", 2},
             {"shade", CategoryIndex("shade", "grey")},
             {"count", 2},
             {"turn", 3}},
       {"shade=grey with shape=arrow", "shade=grey with size=2", "shape=arrow with size=2"}},
      {DotsBeside("nw+c", "circle", 2, "yes"),
       {"dots=nw+c at right with shape=circle at left", "dots=nw+c at right with size=2 at left",
        "shape=circle at left with size=2 at left"}},
      // A frame with the shading of the figure inside it.
      {Panel{{"pair", CategoryIndex("pair", "inside")},
             {"shape", CategoryIndex("shape", "square")},
             {"shade2", CategoryIndex("shade", "solid")},
             {"place", 3}},
       {"shape=square at outer with shade=solid at inner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatPanel(c.panel));
    EXPECT_EQ(Pairings(c.panel), c.pairings);
  }
}

// Every picture of this matrix shows its figure somewhere new: circles of
// size 1 and squares of size 3 go round the places. Every candidate stands
// somewhere the matrix shows no figure of its kind, so whole parts leave
// nothing; the pairings of shape and size still give wrong ones away.
TEST(BaselineTest, WholeFigureEliminationSeesAShapeAtASizeNeverShown) {
  const auto placed = [](const char* shape, int size, int place) {
    return Panel{{"shape", CategoryIndex("shape", shape)}, {"size", size}, {"place", place}};
  };
  Matrix context;
  for (size_t i = 0; i < 8; ++i) {
    context[i] =
        placed(i % 2 == 0 ? "circle" : "square", i % 2 == 0 ? 1 : 3, static_cast<int>(i % 4));
  }
  struct Case {
    const char* what;
    std::vector<Panel> candidates;
    std::vector<int> left;
  };
  const std::vector<Case> cases{
      {"a circle of size 3 and a square of size 1 go",
       {placed("circle", 1, 5), placed("circle", 3, 5), placed("square", 1, 6),
        placed("square", 3, 7)},
       {0, 3}},
      {"when every candidate shows a pairing never drawn, the pick is blind",
       {placed("circle", 3, 5), placed("square", 1, 6)},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WholeFigureBaseline(context, c.candidates).best, c.left);
    // Value by value, every shape and size is one the matrix shows.
    EXPECT_EQ(EliminationBaseline(context, c.candidates).best.size(), c.candidates.size());
  }
}

TEST(BaselineTest, TwinBaselinePicksTheCandidateWithTheMostOneChangeTwins) {
  const auto figure = [](const char* shape, int size, const char* shade) {
    return Panel{{"shape", CategoryIndex("shape", shape)},
                 {"size", size},
                 {"shade", CategoryIndex("shade", shade)}};
  };
  struct Case {
    const char* what;
    std::vector<Panel> candidates;
    std::vector<int> most;
  };
  const std::vector<Case> cases{
      {"every wrong candidate the first with one change: the first",
       {figure("circle", 2, "solid"), figure("square", 2, "solid"), figure("circle", 3, "solid"),
        figure("circle", 2, "empty")},
       {0}},
      {"all eight of two shapes, sizes and shadings: a tie",
       {figure("circle", 2, "solid"), figure("circle", 2, "empty"), figure("circle", 3, "solid"),
        figure("circle", 3, "empty"), figure("square", 2, "solid"), figure("square", 2, "empty"),
        figure("square", 3, "solid"), figure("square", 3, "empty")},
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a set without the solid square of size 2: the four not next to the gap",
       {figure("circle", 2, "solid"), figure("circle", 2, "empty"), figure("circle", 3, "solid"),
        figure("circle", 3, "empty"), figure("square", 2, "empty"), figure("square", 3, "solid"),
        figure("square", 3, "empty")},
       {1, 2, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BaselinePick pick = TwinBaseline(c.candidates);
    EXPECT_EQ(pick.best, c.most);
    EXPECT_DOUBLE_EQ(pick.HitChance(c.most.front()), 1.0 / static_cast<double>(c.most.size()));
  }
}

TEST(BaselineTest, NoveltyBaselinePicksTheCandidateWithTheMostPairingsNeverShown) {
  // The matrix of TwoPartMatrix: dot layouts beside circles and squares.
  const Matrix context = TwoPartMatrix();
  struct Case {
    const char* what;
    std::vector<Panel> candidates;
    std::vector<int> unseen;  // pairings no picture shows, per candidate
    std::vector<int> most;
  };
  const std::vector<Case> cases{
      // A square of size 2 on the left: its dots, shape and size each meet
      // the others on sides the matrix never shows them on; a square of
      // size 3 beside ne+s shows one pairing never drawn, ne+s with size 3.
      {"a copy shows nothing new; a figure on the other side the most",
       {DotsBeside("nw+c", "circle", 2), DotsBeside("ne+s", "square", 2, "yes"),
        DotsBeside("ne+s", "square", 3)},
       {0, 3, 1},
       {1}},
      {"two as new as each other split the pick",
       {DotsBeside("ne+s", "square", 3), DotsBeside("nw+c", "square", 2),
        DotsBeside("nw+c", "circle", 3)},
       {1, 0, 1},
       {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> unseen;
    for (const Panel& candidate : c.candidates) unseen.push_back(NovelPairings(context, candidate));
    EXPECT_EQ(unseen, c.unseen);
    const BaselinePick pick = NoveltyBaseline(context, c.candidates);
    EXPECT_EQ(pick.best, c.most);
    EXPECT_DOUBLE_EQ(pick.HitChance(c.most.back()), 1.0 / static_cast<double>(c.most.size()));
  }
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
