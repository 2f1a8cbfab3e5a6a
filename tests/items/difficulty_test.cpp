// The difficulty model (content/difficulty/README.md): the committed
// prediction is what the content gives, the features on small items, the
// equations on round parameters, the parameter file's errors, the adult
// median read from the norm file, and the committed items' agreement with
// the norms.
#include "mkquestions/difficulty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mkquestions/item_description.h"
#include "mkquestions/rules.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

// Whether the committed items agree with the norm table, by the model with
// its parameters (content/difficulty/parameters.txt). Each states what the
// model says; the test below fails as soon as the model's verdict and these
// differ.
constexpr bool kMeanWithinThreePoints = false;
constexpr bool kDifficultyRisesSetBySet = true;

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened gives an empty string rather than an error, so a missing report shows up below as a
// text that differs from its first line.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path Content() { return test::SourceDir() / "content"; }

// EXPECT_EQ records a wrong count but lets the helper go on; at(0) then throws when the text gave
// no item, which also ends the calling test as a failure.
ItemDescription OneItem(const std::string& text) {
  std::vector<ItemDescription> items = ParseItems(text, "fixture.txt");
  EXPECT_EQ(items.size(), 1u);
  return items.at(0);
}

// A matrix item of six candidates around the grids and rules given.
std::string Matrix(int number, const std::string& body) {
  // The body is appended last and must consist of whole lines. A case can therefore follow the six
  // candidates of the header with a candidates line of its own, as the union-in-rows case does.
  return "item " + std::to_string(number) +
         "\ntitle fixture\nlayout matrix\nempty 9\nanswer 1\ncandidates 6\n" + body;
}

// Round figures, so that the expected shares can be worked out by hand.
DifficultyParameters RoundParameters() {
  // Eight statements: a share for each of the five rule types, then R(1), R(2) and R(3), the
  // shares for items of one, two and three rules. There is no candidates line, so these count as
  // shares of answers generated, not chosen.
  return ParseDifficultyParameters(
      "rule constant 0.9\nrule distribution 0.8\nrule progression 0.6\n"
      "rule logic 0.5\nrule arithmetic 0.4\nrules 1 0.8\nrules 2 0.5\nrules 3 0.4\n");
}

using enum RuleType;

// getline drops the line ends, so texts that differ only in a final newline split into equal
// lists.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DifficultyModel, CommittedPredictionsAreWhatTheContentGives) {
  // The model's parameters (the default file), then the other documented sets.
  const std::vector<std::pair<std::string, std::string>> outputs{
      {"", "difficulty.txt"},
      {"webb-choice.txt", "difficulty-webb-choice.txt"},
      {"webb-generated.txt", "difficulty-webb-generated.txt"},
  };
  for (const auto& [parameters, output] : outputs) {
    SCOPED_TRACE(output);
    // An empty parameter name becomes an empty path, which selects the default parameter file.
    const std::string made = DifficultyReportOfContent(
        Content(), parameters.empty() ? "" : Content() / "difficulty" / parameters);
    const std::string committed = ReadText(test::SourceDir() / "docs" / output);
    // The whole texts decide the result; the split into lines below only serves to show the first
    // difference.
    if (made == committed) continue;
    const std::vector<std::string> a = Lines(made), b = Lines(committed);
    // Counted from 0 and printed from 1. When one text is the beginning of the other, the walk
    // stops at the end of the shorter one, and that side is shown as "(none)".
    size_t line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
    ADD_FAILURE() << "docs/" << output << " is out of date (run tools/make-questions); line "
                  << line + 1 << " is\n  " << (line < b.size() ? b[line] : "(none)")
                  << "\nand should be\n  " << (line < a.size() ? a[line] : "(none)");
  }
}

// The expected rules are compared as a vector, so both the attributes and the types within each
// must stand in the order ExtractFeatures gives them.
struct MatrixCase {
  std::string body;
  std::vector<RuleFeature> rules;
  int elements;
};

TEST(DifficultyModel, MatrixFeaturesAreTheRuleTypesEachGridFollows) {
  // The expected types follow from the grid's values, not only from the rule line. In the first
  // case the rule line names a step and a constant, but each row also holds the same three values
  // (distribution) and 1 + 2 = 3 (arithmetic). With size2 2 3 4 in the last case, 2 + 3 is not 4,
  // so arithmetic is absent.
  const std::vector<MatrixCase> cases{
      // A step along the rows that also keeps each column (and adds up): every
      // type it follows.
      {"base shape=circle size=2 shade=solid\ngrid count 1 2 3 / 1 2 3 / 1 2 3\n"
       "rule count step-in-rows same-in-columns\nvary count 3 2 4\nvary shade solid empty\n",
       {{"count", {kConstant, kDistribution, kProgression, kArithmetic}}},
       3},
      // A step along rows and columns only; the busiest panel has five circles.
      {"base shape=circle size=1 shade=solid\ngrid count 1 2 3 / 2 3 4 / 3 4 5\n"
       "rule count step-in-rows step-in-columns\nvary count 5 4 6\nvary shade solid empty\n",
       {{"count", {kProgression}}},
       5},
      // Counts that add up along each row.
      {"base shape=circle size=1 shade=solid\ngrid count 1 2 3 / 2 3 5 / 3 1 4\n"
       "rule count sum-in-rows\nvary count 4 3 5\nvary shade solid empty\n",
       {{"count", {kArithmetic}}},
       5},
      // A set made of the first two; one figure of strokes.
      {"grid lines top left top+left / slash backslash slash+backslash / right bottom "
       "right+bottom\nrule lines union-in-rows\ntoggle lines right\ntoggle lines slash\n"
       "toggle lines top\ncandidates 8\n",
       {{"lines", {kLogic}}},
       1},
      // Two attributes, in name order; a second group beside the first.
      {"base pair=beside count=1 size=3 shade=solid shape2=star count2=1 shade2=empty\n"
       "grid shape circle triangle square / triangle square circle / square circle triangle\n"
       "grid size2 2 3 4 / 2 3 4 / 2 3 4\nrule shape three-in-rows three-in-columns\n"
       "rule size2 step-in-rows same-in-columns\nvary shape square circle triangle\n"
       "vary size2 4 3\n",
       {{"shape", {kDistribution}}, {"size2", {kConstant, kDistribution, kProgression}}},
       2},
  };
  for (const MatrixCase& c : cases) {
    // Numbered as an item of set 2, whose answer sets are not yet held to the
    // rules of answer_set.h: these candidates vary a shade the matrix keeps.
    SCOPED_TRACE(c.body);
    const ItemFeatures f = ExtractFeatures(OneItem(Matrix(13, c.body)));
    EXPECT_FALSE(f.pattern);
    EXPECT_EQ(f.number, 13);
    EXPECT_EQ(f.rules, c.rules);
    // The busiest panel of the completed matrix counts, including the one left empty: in the
    // second case the 5 stands only in the ninth cell. Values that only wrong candidates have do
    // not count, such as the 6 in that case's vary line.
    EXPECT_EQ(f.elements, c.elements);
    EXPECT_TRUE(f.pattern_features.empty());
  }
}

// The background is the design of the whole pattern and right describes the piece that fills the
// hole. The kinds are expected in alphabetical order, each listed once.
struct PatternCase {
  int background;
  std::string right;
  std::vector<std::string> kinds;
};

TEST(DifficultyModel, PatternFeaturesAreThePartsTheRightPieceShows) {
  // Several cases keep the background and change only the right piece, and the kinds change with
  // it: on background 8, thickness=1 turns the thick lines into plain ones. The features are thus
  // read from the piece as drawn, not from the design number.
  const std::vector<PatternCase> cases{
      {1, "design 1", {"horizontal"}},
      {3, "design 3", {"vertical"}},
      {1, "design 1 dir=v", {"vertical"}},
      {2, "design 2", {"horizontal", "vertical"}},
      {2, "design 2 horizontals=0", {"vertical"}},
      {8, "design 8", {"thick horizontal", "thick vertical"}},
      {8, "design 8 thickness=1", {"horizontal", "vertical"}},
      {6, "design 6", {"fill 1", "horizontal", "vertical"}},
      {5, "design 5", {"falling", "rising", "round"}},
      {4, "design 4", {"falling", "rising"}},
      {4, "design 4 form=plus", {"horizontal", "vertical"}},
      // Rays that spread apart are a fan; rays that keep their distance are not.
      {10, "design 10", {"fan", "horizontal"}},
      {10, "design 10 spread=3", {"horizontal"}},
      // Waves drawn as many short segments are one curve, not their directions.
      {12, "design 12", {"curve"}},
      // Branches as curves, and as straight lines.
      {11, "design 11", {"curve", "horizontal"}},
      {11, "design 11 straight=1", {"falling", "fan", "horizontal", "rising"}},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.right);
    const ItemFeatures f = ExtractFeatures(
        OneItem("item 5\ntitle fixture\nlayout hole " + std::to_string(c.background) +
                "\nanswer 1\ncandidates 6\nright " + c.right + "\n"));
    EXPECT_TRUE(f.pattern);
    EXPECT_EQ(f.candidates, 6);
    EXPECT_EQ(f.pattern_features, c.kinds);
    // Only that something was counted is checked here; the exact number of elements in a piece is
    // left open.
    EXPECT_GT(f.elements, 0);
    EXPECT_TRUE(f.rules.empty());
  }
}

struct ShareCase {
  const char* what;
  ItemFeatures features;
  double solve;
};

TEST(DifficultyModel, SharesFollowTheEquations) {
  const DifficultyParameters params = RoundParameters();
  // Builds features directly, without parsing an item: one inner list per rule, holding the types
  // its values follow. The attribute names a0, a1 and so on are only placeholders.
  const auto matrix = [](std::vector<std::vector<RuleType>> types, int candidates) {
    ItemFeatures f;
    f.candidates = candidates;
    for (size_t i = 0; i < types.size(); ++i) {
      f.rules.push_back({"a" + std::to_string(i), std::move(types[i])});
    }
    return f;
  };
  const auto hole = [](std::vector<std::string> kinds) {
    ItemFeatures f;
    f.pattern = true;
    f.candidates = 6;
    f.pattern_features = std::move(kinds);
    return f;
  };
  // Worked with the round parameters: two rules give 0.5 * 0.54 / 0.64 = 0.421875, and three give
  // 0.4 * 0.16 / 0.512 = 0.125. Dividing by a power of R(1) = 0.8 keeps the type shares from
  // counting the basic difficulty twice. For four rules R(4) is extended as R(3) * R(3) / R(2) =
  // 0.32; the type factors 0.8^4 / 0.8^4 cancel. Each kind of part in a pattern multiplies by 0.9.
  const std::vector<ShareCase> cases{
      {"one rule: its type's share", matrix({{kProgression}}, 6), 0.6},
      {"the easiest type the values follow", matrix({{kDistribution, kConstant}}, 6), 0.9},
      {"two rules: R(2) r r' / R(1)^2", matrix({{kConstant}, {kProgression}}, 8),
       0.5 * 0.9 * 0.6 / 0.64},
      {"three rules", matrix({{kLogic}, {kDistribution}, {kArithmetic}}, 8),
       0.4 * 0.5 * 0.8 * 0.4 / 0.512},
      {"four rules: R(3) R(3) / R(2)",
       matrix({{kDistribution}, {kDistribution}, {kDistribution}, {kDistribution}}, 8),
       0.4 * 0.4 / 0.5},
      {"a pattern of one kind of part", hole({"horizontal"}), 0.9},
      {"three kinds of part", hole({"fill 1", "horizontal", "vertical"}), 0.9 * 0.9 * 0.9},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemPrediction p = Predict(c.features, params);
    EXPECT_NEAR(p.solve, c.solve, 1e-12);
    // Those who do not solve the item guess evenly among its candidates: a solve share of 0.6 with
    // six candidates gives 0.6 + 0.4 / 6, about 0.667 right.
    EXPECT_NEAR(p.right, c.solve + (1 - c.solve) / c.features.candidates, 1e-12);
  }
  // A matrix without rules, or with a rule that follows no type, has no share to start from and is
  // refused rather than given a default.
  EXPECT_THROW(Predict(matrix({}, 6), params), std::invalid_argument);
  EXPECT_THROW(Predict(matrix({{}}, 6), params), std::invalid_argument);
}

struct ChoiceCase {
  const char* what;
  std::vector<std::vector<RuleType>> rules;
  int candidates;
  double share;  // the equations' share among the source's 4 candidates
};

TEST(DifficultyModel, ChoiceSharesKeepTheirGuessesAndTheirMix) {
  // The round parameters as shares of choices among 4 candidates, with the
  // source's two-rule problems listed (in either order of their types) and
  // no list for three rules: E(2) = (0.9 * 0.6 + 3 * 0.8 * 0.8) / 4 = 0.615,
  // E(3) = 0.8^3.
  const DifficultyParameters params = ParseDifficultyParameters(
      "rule constant 0.9\nrule distribution 0.8\nrule progression 0.6\n"
      "rule logic 0.5\nrule arithmetic 0.4\nrules 1 0.8\nrules 2 0.5\nrules 3 0.4\n"
      "candidates 4\nmix 2 progression constant 1\nmix 2 distribution distribution 3\n");
  // c2 and c3 scale the product of the type shares so that the source's average problem comes out
  // at R(2) or R(3). The mix supplies that average for two rules; without a mix line for three,
  // R(1)^3 = 0.512 stands in for it.
  const double e2 = 0.615, c2 = 0.5 / e2, c3 = 0.4 / 0.512;
  // Two rules here give 0.54 * 0.5 / 0.615, about 0.439, where the same rules without a mix gave
  // 0.421875. The last case gives 0.08 * 0.78125 = 0.0625, less than the 0.25 that guessing among
  // four brings.
  const std::vector<ChoiceCase> cases{
      {"one rule among as many candidates as the source's: its share", {{kProgression}}, 4, 0.6},
      {"one rule among more candidates", {{kProgression}}, 8, 0.6},
      {"one rule among fewer candidates", {{kConstant}}, 3, 0.9},
      {"two rules: R(2) / E(2) of the listed mix",
       {{kConstant}, {kProgression}},
       8,
       0.9 * 0.6 * c2},
      {"three rules without a list: R(3) / R(1)^3",
       {{kLogic}, {kDistribution}, {kConstant}},
       8,
       0.5 * 0.8 * 0.9 * c3},
      {"four rules: c3 (c3 / c2)",
       {{kConstant}, {kConstant}, {kConstant}, {kConstant}},
       8,
       0.9 * 0.9 * 0.9 * 0.9 * c3 * c3 / c2},
      {"below the source's guess: nobody solves it",
       {{kArithmetic}, {kArithmetic}, {kLogic}},
       8,
       0.4 * 0.4 * 0.5 * c3},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    ItemFeatures f;
    f.candidates = c.candidates;
    for (size_t i = 0; i < c.rules.size(); ++i)
      f.rules.push_back({"a" + std::to_string(i), c.rules[i]});
    const ItemPrediction p = Predict(f, params);
    // Undoes the guessing among the source's four candidates: share = solve + (1 - solve) / 4,
    // solved for solve and held at 0 or above. A share of 0.6 gives 0.35 / 0.75, about 0.467;
    // guessing is then added back for the item's own number of candidates, so with eight the share
    // right is about 0.533.
    const double solve = std::max(0.0, (c.share - 0.25) / 0.75);
    EXPECT_NEAR(p.share, c.share, 1e-12);
    EXPECT_NEAR(p.solve, solve, 1e-12);
    EXPECT_NEAR(p.right, solve + (1 - solve) / c.candidates, 1e-12);
    // This holds only while the share is at least 0.25. Below that, solve is held at 0 and the
    // share right would be 0.25, so a case with four candidates must not fall under it.
    if (c.candidates == 4) {
      EXPECT_NEAR(p.right, c.share, 1e-12);  // the source's own guesses, kept
    }
  }
  // An empty list of items is accepted, which is enough to check the report's line about the
  // parameters.
  EXPECT_NE(DifficultyReport(CompareWithNorms({}, params, 0), params, "choice.txt")
                .find("\nparameters: choice.txt, shares of choices among 4 candidates\n"),
            std::string::npos);

  // Patterns do not use the mix or the rule-count factors: two kinds of part still give 0.81 with
  // a candidates line present.
  ItemFeatures hole;
  hole.pattern = true;
  hole.candidates = 6;
  hole.pattern_features = {"horizontal", "vertical"};
  EXPECT_NEAR(Predict(hole, params).share, 0.9 * 0.9, 1e-12);
}

TEST(DifficultyModel, EveryRuleOfTheVocabularyHasAType) {
  // A rule added to the vocabulary without a type fails here by name, before an item that uses it
  // reaches the model.
  for (const Rule& rule : Rules()) EXPECT_NO_THROW(RuleTypeOf(rule.name)) << rule.name;
  EXPECT_THROW(RuleTypeOf("two-in-rows"), std::invalid_argument);
}

TEST(DifficultyModel, ParameterFileErrorsNameTheLine) {
  const std::string good =
      "rule constant 0.9\nrule distribution 0.8\nrule progression 0.6\n"
      "rule logic 0.5\nrule arithmetic 0.4\nrules 1 0.8\nrules 2 0.5\nrules 3 0.4\n";
  // Each message is matched as a part of the error text. Comment lines count towards the line
  // number, the types of a mix are the same in either order, and a statement that is absent
  // altogether is reported without a line, since there is none to name.
  const std::vector<std::pair<std::string, std::string>> cases{
      {good + "rule constant 0.8\n", "line 9: given twice"},
      {good + "share 1 0.5\n", "line 9: unknown statement 'share'"},
      {"rule constant 1.5\n", "line 1: '1.5' is not a share"},
      {"# comment\nrule constant 0\n", "line 2: '0' is not a share"},
      {"rule constant high\n", "line 1: 'high' is not a share"},
      {"rule figural 0.5\n", "line 1: unknown rule type 'figural'"},
      {"rules 4 0.5\n", "line 1: rules takes 1, 2 or 3"},
      {"rule constant\n", "line 1: expected"},
      {"candidates 1\n", "line 1: '1' is not a number of candidates"},
      {"candidates 8.5\n", "line 1: '8.5' is not a number of candidates"},
      {"candidates\n", "line 1: expected: candidates K"},
      {"candidates 8\ncandidates 6\n", "line 2: given twice"},
      {"mix 1 constant 3\n", "line 1: mix takes 2 or 3"},
      {"mix\n", "line 1: expected: mix N TYPE ... COUNT"},
      {"mix 2 constant 3\n", "line 1: mix 2 takes 2 types and a count"},
      {"mix 3 constant constant constant constant 3\n", "line 1: mix 3 takes 3 types"},
      {"mix 2 constant figural 3\n", "line 1: unknown rule type 'figural'"},
      {"mix 2 constant constant 0\n", "line 1: '0' is not a count above 0"},
      {"mix 2 constant constant many\n", "line 1: 'many' is not a count"},
      {"mix 2 constant distribution 1\nmix 2 distribution constant 2\n", "line 2: given twice"},
      {"rule constant 0.9\n", "no 'rule distribution'"},
      {"rule constant 0.9\nrule distribution 0.8\nrule progression 0.6\n"
       "rule logic 0.5\nrule arithmetic 0.4\nrules 1 0.8\nrules 3 0.4\n",
       "no 'rules 2'"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      // ParseDifficultyParameters must throw a runtime_error; reaching the next line means the
      // text was accepted. Another type of exception passes the handler and fails the whole test.
      ParseDifficultyParameters(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(ParseDifficultyParameters(good));
  for (const char* file : {"parameters.txt", "webb-choice.txt", "webb-generated.txt"}) {
    EXPECT_NO_THROW(ParseDifficultyParameters(ReadText(Content() / "difficulty" / file))) << file;
  }
  EXPECT_EQ(
      ParseDifficultyParameters(ReadText(Content() / "difficulty" / "parameters.txt")).candidates,
      8);
}

TEST(DifficultyModel, AdultMedianIsTheAdultColumnsMiddlePoint) {
  const std::string norms = ReadText(Content() / "norms" / "percentiles.txt");
  EXPECT_DOUBLE_EQ(AdultMedian(norms), 48);
  std::string changed = norms;
  // Must match the row of the norm file exactly, spaces included. If that row is edited, the
  // ASSERT below stops the test before replace is called with npos, which would throw.
  const std::string adult = "points 12        31    38    44    48    52";
  const size_t at = changed.find(adult);
  ASSERT_NE(at, std::string::npos);
  // Changing the one figure from 48 to 46 shows that the median is read from the table and not
  // fixed in the code.
  changed.replace(at, adult.size(), "points 12        31    38    44    46    52");
  EXPECT_DOUBLE_EQ(AdultMedian(changed), 46);
  EXPECT_THROW(AdultMedian("points 12 1 2\n"), std::runtime_error);
}

// Design 1 shows one kind of part, so its solve share with the round parameters is 0.9.
ItemDescription PlainPattern(int number) {
  return OneItem("item " + std::to_string(number) +
                 "\ntitle fixture\nlayout hole 1\nanswer 1\ncandidates 6\nright design 1\n");
}

// The counts step along rows and columns and follow no other type, so the solve share with the
// round parameters is 0.6, the harder of the two fixtures.
ItemDescription OneProgression(int number) {
  return OneItem(Matrix(number,
                        "base shape=circle size=1 shade=solid\ngrid count 1 2 3 / 2 3 4 / 3 4 5\n"
                        "rule count step-in-rows step-in-columns\nvary count 5 4 6\n"
                        "vary shade solid empty\n"));
}

TEST(DifficultyModel, ComparisonSumsTheSharesAndOrdersTheSets) {
  const DifficultyParameters params = RoundParameters();
  const double plain = 0.9 + 0.1 / 6, step = 0.6 + 0.4 / 6;  // shares right

  // Set 1: the plain pattern, then the harder progression; set 2: a progression.
  const NormComparison rising =
      CompareWithNorms({PlainPattern(1), OneProgression(2), OneProgression(13)}, params, 5.12);
  // Item 13 belongs to the second set, so three items make two sets. The means are shares right:
  // about 0.792, then 0.667, and a falling share means rising difficulty.
  ASSERT_EQ(rising.set_means.size(), 2u);
  EXPECT_NEAR(rising.set_means[0], (plain + step) / 2, 1e-12);
  EXPECT_NEAR(rising.set_means[1], step, 1e-12);
  // 1.0 marks a set whose items get harder in order, 0.0 one whose items get easier, and a set
  // with a single item gets 0.5. These values are exact in binary, so they can be compared without
  // a tolerance.
  EXPECT_EQ(rising.set_order, (std::vector<double>{1.0, 0.5}));
  EXPECT_NEAR(rising.predicted_raw_score, plain + 2 * step, 1e-12);
  EXPECT_TRUE(rising.rises_set_by_set);
  EXPECT_TRUE(rising.within_tolerance);  // 2.25 is 2.87 from 5.12

  // The other way round: the second set is the easier, the first falls.
  const NormComparison falling =
      CompareWithNorms({OneProgression(1), PlainPattern(2), PlainPattern(13)}, params, 5.6);
  // The set means now go from about 0.792 to 0.917, so the second set is easier and the rise from
  // set to set fails as well as the order within set 1.
  EXPECT_EQ(falling.set_order, (std::vector<double>{0.0, 0.5}));
  EXPECT_FALSE(falling.rises_set_by_set);
  EXPECT_FALSE(falling.within_tolerance);  // 2.5 is 3.1 from 5.6

  // An item the model cannot read is named.
  try {
    // The matrix has a grid but no rule line. The handler takes only runtime_error, while Predict
    // reports an item without rules as invalid_argument, so CompareWithNorms has to report the
    // failure as a runtime_error that starts with the item's number.
    CompareWithNorms({PlainPattern(1), OneItem(Matrix(14, "grid count 1 2 3 / 1 2 3 / 1 2 3\n"))},
                     params, 2);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("item 14: ", 0), 0u) << e.what();
  }

  const std::string report = DifficultyReport(rising, params, "fixture.txt");
  EXPECT_NE(report.find("\nparameters: fixture.txt, shares of answers generated\n"),
            std::string::npos)
      << report;
  // Items 2 and 13 have the same share, so this also fixes the order of a tie: the lower number
  // comes first.
  EXPECT_NE(report.find("items from the hardest: 2 13 1\n"), std::string::npos) << report;
  // The difference is the prediction minus the median, 2.25 - 5.12 = -2.87, printed to one
  // decimal.
  EXPECT_NE(report.find("difference: -2.9; within 3 points: yes\n"), std::string::npos) << report;
  EXPECT_NE(report.find("count progression"), std::string::npos) << report;
}

TEST(DifficultyModel, CommittedItemsAgreeWithTheNormsAsExpected) {
  const DifficultyParameters params =
      ParseDifficultyParameters(ReadText(Content() / "difficulty" / "parameters.txt"));
  // The committed content goes through the same path as the fixtures above: parameters, items and
  // adult median are all read from content, so an edit to any of them can change the verdicts.
  const NormComparison c =
      CompareWithNorms(ReadItemFolder(Content() / "questions"), params,
                       AdultMedian(ReadText(Content() / "norms" / "percentiles.txt")));
  // Collected only for the failure message, so that the set breaking the rise can be found from
  // the test output.
  std::string sets;
  for (const double mean : c.set_means) sets += " " + std::to_string(mean);
  EXPECT_EQ(c.within_tolerance, kMeanWithinThreePoints)
      << "predicted adult mean " << c.predicted_raw_score << ", adult median " << c.adult_median
      << ": set kMeanWithinThreePoints to " << c.within_tolerance;
  EXPECT_EQ(c.rises_set_by_set, kDifficultyRisesSetBySet)
      << "set means" << sets << ": set kDifficultyRisesSetBySet to " << c.rises_set_by_set;
}

}  // namespace
}  // namespace iq::mkq
