// mkquestions write as a program: it writes the question files of sound
// matrix items and refuses, writing nothing, when an item's answer set or
// its drawn pixels fail their checks, or two items show one sequence,
// naming the fault.
#include <gtest/gtest.h>

#include <string>

#include "items/write_folder.h"

namespace iq::mkq {
namespace {

// The disc goes round the eight places; six candidates, each a place.
constexpr const char* kSound = R"(item 15
title fixture
layout matrix
empty 9
answer 3
candidates 6
base shape=circle count=1 size=1 shade=solid
grid place 0 1 2 / 3 4 5 / 6 7 0
rule place step-in-rows step-in-columns
vary place 0 1 2 4 6 7
)";

class MatrixWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::ToolPath("mkquestions").empty()) GTEST_SKIP() << "mkquestions not built";
  }

  test::WriteFolder folder_;
};

TEST_F(MatrixWriteTest, WritesASoundItem) {
  const test::ToolRun run = folder_.Write(kSound);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(folder_.Wrote(15));
}

TEST_F(MatrixWriteTest, RefusesAnItemThatFailsItsChecks) {
  struct Case {
    const char* what;
    std::string description;
    const char* fault;
  };
  std::string constant_changed = kSound;
  constant_changed.replace(constant_changed.find("vary place 0 1 2 4 6 7"), 22,
                           "vary place 0 1 2\nvary size 1 2");
  // Three arrows side by side, turning an eighth at every step: those that
  // point sideways reach the cell's edge.
  const std::string crowded = R"(item 15
title fixture
layout matrix
empty 9
answer 3
candidates 6
base shape=arrow count=3 size=3 shade=solid
grid turn 0 1 2 / 3 4 5 / 6 7 0
rule turn step-in-rows step-in-columns
vary turn 0 1 2 4 6 7
)";
  // The same item again under another number.
  std::string repeated = kSound;
  repeated.replace(repeated.find("item 15"), 7, "item 16");
  std::string small_arrow = kSound;
  small_arrow.replace(small_arrow.find("shape=circle"), 12, "shape=arrow");
  const Case cases[] = {
      {"a size the matrix keeps, changed on half the candidates", constant_changed,
       "item 15: size changes on 3 of 6 candidates, though the matrix keeps it constant"},
      {"arrows that come close to the frame", crowded, "blank pixels to its frame"},
      {"an arrow too small to show where it points", small_arrow,
       "item 15: an arrow of size 1 is too small to read"},
      {"two items that show one sequence", std::string(kSound) + "\n" + repeated,
       "items 15 and 16 show the same place sequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ToolRun run = folder_.Write(c.description);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find(c.fault), std::string::npos) << run.errors;
    EXPECT_FALSE(folder_.Wrote(15));
  }
}

}  // namespace
}  // namespace iq::mkq
