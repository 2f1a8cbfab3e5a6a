// mkquestions write refuses, writing nothing, a pattern item whose pieces
// leave one of them the centre of the others' changes, and writes one whose
// changes are balanced.
#include <gtest/gtest.h>

#include <string>

#include "items/write_folder.h"

namespace iq::mkq {
namespace {

std::string Item(const std::string& pieces) {
  return "item 1\ntitle fixture\nlayout hole 1\nanswer 1\ncandidates 6\nwindow 0,7\n" + pieces;
}

TEST(PatternWriteTest, RefusesPiecesThatLeaveOneTheCentreOfTheChanges) {
  if (test::ToolPath("mkquestions").empty()) GTEST_SKIP() << "mkquestions not built";
  struct Case {
    const char* what;
    std::string pieces;
    int exit_code;
  };
  const Case cases[] = {
      {"one change each",
       "right design 1\nwrong design 3\nwrong design 1 period=20\nwrong design 1 lines=1\n"
       "wrong design 1 lines=5\nwrong design 1 mirror\n",
       1},
      {"none, Z, Y, X+Z, X+Y, X+Y+Z",
       "right design 1\nwrong design 3\nwrong design 1 lines=1\nwrong design 3 period=20\n"
       "wrong design 1 period=20 lines=1\nwrong design 3 period=20 lines=1\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::WriteFolder folder;
    const test::ToolRun run = folder.Write(Item(c.pieces));
    EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
    EXPECT_EQ(folder.Wrote(1), c.exit_code == 0);
    if (c.exit_code != 0) {
      EXPECT_NE(run.errors.find("item 1: the pieces differ from the others in unequal numbers of "
                                "changes: 5 9 9 8 8 9"),
                std::string::npos)
          << run.errors;
    }
  }
}

}  // namespace
}  // namespace iq::mkq
