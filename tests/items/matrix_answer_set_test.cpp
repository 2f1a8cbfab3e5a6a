// The rules an answer set must follow so that it cannot be solved without
// the item's rules, on one small matrix: three shapes and three shadings
// paired alike, once in every row and column, and one to three figures
// along every row; every picture's figures of size 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mkquestions/answer_set.h"

namespace iq::mkq {
namespace {

Panel Figure(const char* shape, const char* shade, int count, int size = 2) {
  return {{"shape", CategoryIndex("shape", shape)},
          {"shade", CategoryIndex("shade", shade)},
          {"count", count},
          {"size", size}};
}

const std::vector<DeclaredRule> kRules{{"shape", "three-in-rows"},
                                       {"shape", "three-in-columns"},
                                       {"shade", "three-in-rows"},
                                       {"count", "step-in-rows"}};

// The matrix; the missing picture (position 9) is a solid square of three.
MatrixItem Item(std::vector<Panel> candidates) {
  MatrixItem item;
  item.number = 70;
  item.empty = 9;
  const char* shapes[] = {"circle", "square",   "triangle", "square", "triangle",
                          "circle", "triangle", "circle",   "square"};
  for (size_t i = 0; i < item.panels.size(); ++i) {
    const std::string shape = shapes[i];
    const char* shade = shape == "circle" ? "empty" : shape == "square" ? "solid" : "lines";
    item.panels[i] = Figure(shapes[i], shade, static_cast<int>(i % 3) + 1);
  }
  item.candidates = std::move(candidates);
  item.answer = 1;
  return item;
}

// The right answer first, then wrong ones: the shading broken alone, the
// shape broken alone, the count broken alone (a copy of position 2), and
// two that break shape and shading.
std::vector<Panel> SoundSet() {
  return {Figure("square", "solid", 3),   Figure("square", "empty", 3),
          Figure("circle", "solid", 3),   Figure("square", "solid", 2),
          Figure("triangle", "empty", 3), Figure("circle", "lines", 3)};
}

TEST(MatrixAnswerSet, FindsEveryWayASetFallsShort) {
  struct Case {
    const char* what;
    std::vector<Panel> candidates;
    std::vector<std::string> faults;
  };
  const auto with = [](std::vector<Panel> set, size_t index, Panel replacement) {
    set[index] = std::move(replacement);
    return set;
  };
  const auto plus = [](std::vector<Panel> set, const std::vector<Panel>& more) {
    set.insert(set.end(), more.begin(), more.end());
    return set;
  };
  const std::vector<Case> cases{
      {"a sound set", SoundSet(), {}},
      {"a shape no picture has",
       with(SoundSet(), 4, Figure("star", "empty", 3)),
       {"candidate 5 shows a shape the matrix does not"}},
      {"a count no picture has",
       with(SoundSet(), 5, Figure("circle", "lines", 4)),
       {"candidate 6 shows a count the matrix does not"}},
      {"three copies of pictures",
       plus(SoundSet(), {Figure("square", "solid", 1), Figure("circle", "empty", 1)}),
       {"3 candidates copy a picture of the matrix"}},
      {"a size the matrix keeps, changed on one candidate",
       plus(SoundSet(), {Figure("triangle", "empty", 3, 3)}),
       {"candidate 7 shows a size the matrix does not",
        "size changes on 1 of 7 candidates, though the matrix keeps it constant"}},
      {"a wrong candidate that is the right one again",
       plus(SoundSet(), {Figure("square", "solid", 3)}),
       {"candidate 7 breaks no rule"}},
      {"the shading never broken alone",
       with(SoundSet(), 1, Figure("triangle", "solid", 3)),
       {"no wrong candidate breaks the rule of shade alone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnswerSetFaults(Item(c.candidates), kRules), c.faults);
  }
}

TEST(MatrixAnswerSet, NamesTheRulesACandidateBreaks) {
  const MatrixItem item = Item(SoundSet());
  struct Case {
    Panel candidate;
    std::vector<std::string> broken;
  };
  const std::vector<Case> cases{
      {Figure("square", "solid", 3), {}},
      {Figure("square", "solid", 1), {"count"}},
      {Figure("triangle", "empty", 3), {"shape", "shade"}},
      {Figure("circle", "lines", 2), {"shape", "shade", "count"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatPanel(c.candidate));
    EXPECT_EQ(BrokenRules(item, kRules, c.candidate), c.broken);
  }
}

}  // namespace
}  // namespace iq::mkq
