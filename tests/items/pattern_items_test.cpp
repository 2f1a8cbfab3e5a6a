// Checks of the pattern items 1-12 from their committed question files: the
// right candidate is what the background shows under the hole in the
// item's window, cut the way content/questions/README.md states (116 x 74
// pixels at the picture's own scale), and every wrong one is clearly
// different from the picture wherever a person slides it over the hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/draw_cells.h"
#include "mkquestions/item_description.h"
#include "mkquestions/pattern_check.h"
#include "mkquestions/piece.h"
#include "mkquestions/piece_changes.h"
#include "mkquestions/piece_twins.h"
#include "mkquestions/question_build.h"
#include "mkquestions/question_render.h"
#include "question/backgrounds.h"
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

const HoleViewport& ViewportOf(int design) {
  return *std::find_if(kHoleViewports.begin(), kHoleViewports.end(),
                       [&](const HoleViewport& h) { return h.design == design; });
}

struct Compared {
  int number = 0;
  int answer = 0;
  int background = 0;
  Pixel window;                        // the right piece's corner in the hole
  std::vector<CellPixels> candidates;  // as the committed file draws them
  std::vector<int> distances;          // differing pixels to the hole's content there
  std::vector<Placement> fits;         // best places over the hole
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
      const Pixel window{desc.window[0], desc.window[1]};
      Compared c{desc.number, bytes[0], desc.background, window, {}, {}, {}};
      const HoleViewport& hole = ViewportOf(desc.background);
      const Framebuffer background = DrawBackgroundOnly(session.host(), desc.background);
      const LitMap picture(background.width_px, background.height_px, background.pixels);
      const CellPixels under_window =
          WindowOf(background, hole.x1 + window.x, hole.y1 + window.row);
      const ScreenImage screen =
          DrawQuestionScreen(session.host(), bytes, std::to_string(desc.number), Rendition::kColor);
      for (int answer = 1; answer <= bytes[1]; ++answer) {
        c.candidates.push_back(CellOf(screen.indices, answer + 8));
        c.distances.push_back(DifferingPixels(c.candidates.back(), under_window));
        c.fits.push_back(BestFitInHole(c.candidates.back(), desc.background, picture));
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

TEST_F(PatternItemsTest, PatternFilesExist) {
  EXPECT_EQ(compared_->size(), PatternDescriptions().size());
}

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

// Slid over the hole by eye, up to a few pixels past its edges and with
// every line allowed to lie a pixel off, no wrong piece comes near the
// picture anywhere; the right one matches it exactly at its window.
TEST_F(PatternItemsTest, EveryWrongPieceMissesThePictureWhereverItIsSlidOverTheHole) {
  for (const Compared& c : *compared_) {
    for (size_t i = 0; i < c.fits.size(); ++i) {
      const Placement& fit = c.fits[i];
      SCOPED_TRACE("item " + std::to_string(c.number) + ", candidate " + std::to_string(i + 1) +
                   ", best at " + std::to_string(fit.x0) + "," + std::to_string(fit.y0));
      if (static_cast<int>(i) + 1 == c.answer) {
        EXPECT_EQ(fit.distance, 0);
      } else {
        EXPECT_GE(fit.distance, kFitMargin);
      }
    }
  }
}

// The slide covers the hole's outline and what it encloses, four pixels
// past every edge: for design 1 (viewport corner 190, 137; outline
// 115 x 87) the window corners 186..194 by 133..155.
TEST(HoleSlideTest, CoversTheHoleAndFourPixelsPastItsEdges) {
  const SlideArea area = HoleSlideArea(1);
  EXPECT_EQ(area.x_low, 186);
  EXPECT_EQ(area.x_high, 194);
  EXPECT_EQ(area.y_low, 133);
  EXPECT_EQ(area.y_high, 155);
}

// The typicality baseline (the picture most like the others) finds the
// right piece as often as a blind pick, within a quarter of its rate.
TEST_F(PatternItemsTest, TheMostTypicalPieceIsRightAsOftenAsABlindPick) {
  double hits = 0, chance = 0;
  for (const Compared& c : *compared_) {
    const double hit = PictureBaseline(c.candidates).HitChance(c.answer - 1);
    std::printf("item %d: typical piece right with chance %.3f\n", c.number, hit);
    hits += hit;
    chance += 1.0 / static_cast<double>(c.candidates.size());
  }
  EXPECT_NEAR(hits, chance, chance / 4);
}

// Someone who throws out every piece that looks like another one moved,
// mirrored or flipped (or, not seeing mirror images as alike, moved only)
// and picks among the rest finds the right piece as often as a blind pick
// over the twelve items, within a quarter of its rate, and in no item for
// certain.
TEST_F(PatternItemsTest, TheOneOffPiecesAreRightAsOftenAsABlindPick) {
  struct Way {
    const char* name;
    const std::vector<Turn>& turns;
  };
  for (const Way& way : {Way{"moved or turned", kEveryTurn}, Way{"moved", kMovesOnly}}) {
    double hits = 0, chance = 0;
    for (const Compared& c : *compared_) {
      const BaselinePick pick = TwinBaseline(TwinsOf(CandidateMaps(c.candidates), way.turns));
      const double hit = pick.HitChance(c.answer - 1);
      std::printf("item %d: a piece without a twin (%s) right with chance %.3f\n", c.number,
                  way.name, hit);
      EXPECT_LT(hit, 1.0) << "item " << c.number << ", twins " << way.name;
      hits += hit;
      chance += 1.0 / static_cast<double>(c.candidates.size());
    }
    EXPECT_NEAR(hits, chance, chance / 4) << way.name;
  }
}

// The edges of a piece along which it draws a line: a run of lit pixels at
// least half the edge long in one of the three rows or columns next to it.
std::set<std::string> EdgesWithLines(const CellPixels& piece) {
  const auto lit = [&](int x, int y) {
    return piece[static_cast<size_t>(y * kCellWidth + x)] != 0;
  };
  const auto longest = [](int length, const auto& at) {
    int best = 0, run = 0;
    for (int i = 0; i < length; ++i) best = std::max(best, run = at(i) ? run + 1 : 0);
    return best;
  };
  std::set<std::string> edges;
  for (int k = 0; k < 3; ++k) {
    const int top = k, bottom = kCellHeight - 1 - k, left = k, right = kCellWidth - 1 - k;
    if (longest(kCellWidth, [&](int x) { return lit(x, top); }) >= kCellWidth / 2)
      edges.insert("top");
    if (longest(kCellWidth, [&](int x) { return lit(x, bottom); }) >= kCellWidth / 2) {
      edges.insert("bottom");
    }
    if (longest(kCellHeight, [&](int y) { return lit(left, y); }) >= kCellHeight / 2) {
      edges.insert("left");
    }
    if (longest(kCellHeight, [&](int y) { return lit(right, y); }) >= kCellHeight / 2) {
      edges.insert("right");
    }
  }
  return edges;
}

// A line along a piece's edge reads as the frame of its answer cell. A wrong
// piece draws one only along an edge where the right piece does too (where
// the background has a line under the window's edge).
TEST_F(PatternItemsTest, AWrongPieceDrawsALineAlongItsEdgeOnlyWhereTheRightOneDoes) {
  for (const Compared& c : *compared_) {
    const std::set<std::string> right =
        EdgesWithLines(c.candidates[static_cast<size_t>(c.answer - 1)]);
    for (size_t i = 0; i < c.candidates.size(); ++i) {
      for (const std::string& edge : EdgesWithLines(c.candidates[i])) {
        EXPECT_TRUE(right.contains(edge)) << "item " << c.number << ", candidate " << i + 1
                                          << ": a line along its " << edge << " edge";
      }
    }
  }
}

// Read as changes of the right piece (another design, parameter or edit),
// no piece has fewer changes to the others than another: the guess of the
// piece the others have most in common with is a blind pick in every item.
TEST(PatternChangesTest, NoPieceIsTheCentreOfTheOthersChanges) {
  double hits = 0;
  const std::vector<PatternDescription> descs = PatternDescriptions();
  for (const PatternDescription& desc : descs) {
    const PatternItem item = BuildPatternItem(desc);
    const double chance = 1.0 / static_cast<double>(item.candidates.size());
    const double hit = ChangeBaseline(item.candidates).HitChance(item.answer - 1);
    EXPECT_NEAR(hit, chance, chance / 20) << "item " << desc.number;
    EXPECT_EQ(ChangeImbalance(item.candidates), "") << "item " << desc.number;
    hits += hit;
  }
  EXPECT_NEAR(hits, static_cast<double>(descs.size()) / 6, 0.1);
}

// The window is exact: the same window one pixel to the right or one lower
// (whichever the design does not repeat along) no longer matches the right
// candidate of any item.
TEST_F(PatternItemsTest, TheRightPieceIsTheWindowExactly) {
  RenderSession session(test::SourceDir() / "data");
  for (const Compared& c : *compared_) {
    const HoleViewport& hole = ViewportOf(c.background);
    const Framebuffer background = DrawBackgroundOnly(session.host(), c.background);
    const CellPixels& right = c.candidates[static_cast<size_t>(c.answer - 1)];
    const int x0 = hole.x1 + c.window.x, y0 = hole.y1 + c.window.row;
    const int moved_right = DifferingPixels(right, WindowOf(background, x0 + 1, y0));
    const int moved_down = DifferingPixels(right, WindowOf(background, x0, y0 + 1));
    EXPECT_GT(moved_right + moved_down, 0) << "item " << c.number;
  }
}

// `window X,Y` is read as two numbers; anything else stops the generator
// at that line.
TEST(PatternWindowTest, IsReadAsTwoNumbers) {
  const auto parse = [](const std::string& line) {
    return ParseItems("item 1\nlayout hole 2\n" + line + "\n", "pictures.txt");
  };
  const auto items = parse("window 3,9");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::get<PatternDescription>(items[0]).window, (std::array<int, 2>{3, 9}));
  for (const std::string bad : {"window 3", "window 3,x", "window 3,9 1", "window"}) {
    SCOPED_TRACE(bad);
    try {
      parse(bad);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("pictures.txt:3"), std::string::npos) << e.what();
    }
  }
}

// The window must lie within the hole's outline: for design 1 (116 x 88
// pixels) the corners 0..0 by 0..14.
TEST(PatternWindowTest, LiesWithinTheHole) {
  struct Case {
    std::array<int, 2> window;
    bool accepted;
  };
  const std::vector<Case> cases{
      {{0, 0}, true},  {{0, 14}, true},  {{0, 15}, false},
      {{1, 0}, false}, {{-1, 0}, false}, {{0, -1}, false},
  };
  for (const Case& c : cases) {
    PatternDescription desc;
    desc.number = 1;
    desc.background = 1;
    desc.right.design = 1;
    desc.wrong.assign(5, PieceDescription{});
    desc.window = c.window;
    SCOPED_TRACE(std::to_string(c.window[0]) + "," + std::to_string(c.window[1]));
    if (c.accepted) {
      EXPECT_EQ(BuildPatternItem(desc).window, (Pixel{c.window[0], c.window[1]}));
    } else {
      EXPECT_THROW(BuildPatternItem(desc), std::runtime_error);
    }
  }
}

}  // namespace
}  // namespace iq::mkq
