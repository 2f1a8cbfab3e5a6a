// The question file linter: a clean question passes, and each rule fires on a
// small fixture that breaks only that rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iqc/question_code.h"

namespace iq::qcode {
namespace {

std::vector<uint8_t> Bytes(const std::string& source) {
  const AssembleResult result = Assemble(source);
  EXPECT_TRUE(result.ok()) << source;
  return result.bytes;
}

std::string AllFindings(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) text += FormatFinding("q.iqc", finding) + "\n";
  return text;
}

constexpr const char* kHeader = "answer 2\ncount 6\n";

TEST(QuestionLint, CleanQuestionsHaveNoFindings) {
  const std::vector<std::string> clean = {
      std::string(kHeader) +
          "layout matrix marked 9\ncell 1\ncircle 57 36 20\nline 0 0 115 73 3\n"
          "rect 0 0 115 73\nfill 57 36 11\narc 10 20 100 20 10\nellipse 57 36 50 30 0 254\n"
          "cell 8\ncircle 57 36 36\ncell 14\ncircle 57 36 20\nend\n",
      "answer 8\ncount 8\nlayout hole 12\ncell 16\nrect 0 0 115 73\nend\n",
      "answer 1\ncount 6\nlayout matrix marked 1\ncell 0\narc 60 30 10 30 10\n"
      "circle 50 66 10\ncircle 10 30 10\nend\n",
  };
  for (const std::string& source : clean) {
    const std::vector<Finding> findings = Lint(Bytes(source));
    EXPECT_TRUE(findings.empty()) << source << "\n" << AllFindings(findings);
  }
}

TEST(QuestionLint, EachRuleReportsItsFault) {
  struct Case {
    std::string source;
    const char* expected;  // a fragment of one formatted finding
  };
  const std::string matrix = std::string(kHeader) + "layout matrix marked 9\n";
  const std::vector<Case> cases = {
      {"answer 0\ncount 6\nlayout hole 1\nend\n", "answer 0 is outside 1..6"},
      {"answer 7\ncount 6\nlayout hole 1\nend\n", "answer 7 is outside 1..6"},
      {"answer 1\ncount 7\nlayout hole 1\nend\n", "count 7: the count must be 6 or 8"},
      {std::string(kHeader) + "byte 7 2 227\nend\n", "layout matrix marked 27: a stored 227"},
      {matrix + "cell 1\ncircle 50 30 255\nend\n",
       "circle 50 30 255: operand 255 ends the commands here"},
      {matrix + "cell 1\nend\nbyte 1 2\n", "q.iqc: 2 bytes after the end are never read"},
      {std::string(kHeader) + "cell 1\ncircle 50 30 10\nend\n", "q.iqc: no layout command"},
      {std::string(kHeader) + "cell 1\nlayout hole 2\nend\n",
       "offset 2, cell 1: command before the layout command"},
      {matrix + "layout hole 2\nend\n", "a second layout command"},
      {std::string(kHeader) + "layout 3\nend\n", "layout 3 draws no screen"},
      {std::string(kHeader) + "layout hole 13\nend\n", "background 13 selects no design"},
      {std::string(kHeader) + "layout matrix marked 0\nend\n", "marked cell 0 is no matrix"},
      {std::string(kHeader) + "layout matrix marked 5\nend\n",
       "warning: marked cell 5 gets no dotted frame"},
      {matrix + "cell 1\ncircle 116 30 0\nend\n", "the centre (116, 30) is outside the cell"},
      {matrix + "cell 1\ncircle 10 30 11\nend\n", "the circle reaches x -1..21"},
      {matrix + "cell 1\ncircle 50 67 10\nend\n", "the circle reaches x 40..60, y 60..74"},
      {matrix + "cell 1\nellipse 50 30 10 44 0 180\nend\n", "the ellipse reaches"},
      {matrix + "cell 1\nline 0 74 10 10 1\nend\n", "the first end (0, 74) is outside"},
      {matrix + "cell 1\nrect 0 0 10 200\nend\n", "the second corner (10, 200) is outside"},
      {matrix + "cell 1\nfill 120 5 1\nend\n", "the seed (120, 5) is outside"},
      {matrix + "cell 1\narc 10 20 100 20 60\nend\n", "the arc reaches"},
      {matrix + "cell 1\narc 10 20 10 20 5\nend\n", "an arc needs two different ends"},
      {matrix + "cell 1\narc 10 20 30 20 0\nend\n", "an arc needs two different ends"},
      {matrix + "cell 17\nend\n", "cell 17 does not exist"},
      {matrix + "cell 15\nend\n", "cell 15 is answer 7, which a question of 6 answers"},
      {matrix + "cell 1\nfill 5 5 12\nend\n", "fill pattern 12 is refused"},
      {matrix + "cell 1\nline 1 1 5 5 4\nend\n", "thickness 4 is refused"},
      {matrix + "cell 0\ncircle 50 30 10\nend\n", "draws into cell 0, the empty matrix position"},
      {std::string(kHeader) + "layout matrix marked 1\ncell 1\nline 1 1 5 5 1\nend\n",
       "draws into cell 1, the empty matrix position"},
      {std::string(kHeader) + "layout matrix marked 7\ncell 7\nrect 1 1 5 5\nend\n",
       "draws into cell 7, the empty"},
      {std::string(kHeader) + "layout hole 4\nrect 1 1 5 5\nend\n", "draws into the hole"},
      {matrix + "rect 1 1 5 5\nend\n", "draws on the whole screen before any cell command"},
      {matrix + "cell 1\nbyte 0\nend\n", "warning: no command"},
      {matrix + "cell 1\n", "the file ends without its 255"},
      {matrix + "byte 1 2\n", "circle 2 26 26: the file ends inside this command"},
      {"answer 2\n", "the file ends before its two header bytes"},
  };
  for (const Case& c : cases) {
    const std::string findings = AllFindings(Lint(Bytes(c.source)));
    EXPECT_NE(findings.find(c.expected), std::string::npos)
        << c.source << "\nexpected: " << c.expected << "\ngot:\n"
        << findings;
  }
}

TEST(QuestionLint, WarningsAloneAreNotErrors) {
  const std::vector<Finding> findings =
      Lint(Bytes(std::string(kHeader) + "layout matrix marked 5\ncell 1\nbyte 9\nend\n"));
  ASSERT_EQ(findings.size(), 2u) << AllFindings(findings);
  for (const Finding& finding : findings) EXPECT_EQ(finding.severity, Severity::kWarning);
}

}  // namespace
}  // namespace iq::qcode
