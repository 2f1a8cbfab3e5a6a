// No two matrix items show one sequence: an attribute of one kind taking the
// same values at the same positions around the same empty position, with
// the same right answer. On small items of arrows that turn an eighth along
// a row and a quarter down a column, and on every described item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mkquestions/item_description.h"
#include "mkquestions/repeat_check.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

// An item whose attribute `name` takes turn + 1 * column + 2 * row (mod 8),
// the empty position's included; `shade` the same in every picture.
MatrixItem Turning(int number, const std::string& name, int turn, int empty = 9) {
  MatrixItem item;
  item.number = number;
  item.empty = empty;
  for (int p = 0; p < 9; ++p) {
    item.panels[static_cast<size_t>(p)] = {{name, (turn + p % 3 + 2 * (p / 3)) % 8},
                                           {"shade", CategoryIndex("shade", "solid")}};
  }
  return item;
}

TEST(RepeatCheckTest, FindsTwoItemsThatShowOneSequence) {
  struct Case {
    const char* what;
    MatrixItem second;
    bool repeated;
  };
  MatrixItem one_picture_changed = Turning(2, "turn", 0);
  one_picture_changed.panels[4]["turn"] = 7;
  const Case cases[] = {
      {"the same turns around the same empty position", Turning(2, "turn", 0), true},
      {"the same turns of the second group", Turning(2, "turn2", 0), true},
      {"turns that start a quarter on", Turning(2, "turn", 2), false},
      {"the same turns around another empty position", Turning(2, "turn", 0, 7), false},
      {"one picture turned otherwise", one_picture_changed, false},
      {"another attribute with the same values", Turning(2, "place", 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults = RepeatedSequences({Turning(1, "turn", 0), c.second});
    // The shading both keep in all nine pictures is no sequence.
    if (!c.repeated) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_NE(faults[0].find("items 1 and 2 show the same turn sequence"), std::string::npos)
        << faults[0];
  }
}

TEST(RepeatCheckTest, NamesEveryItemThatRepeatsAnEarlierOne) {
  const std::vector<std::string> faults =
      RepeatedSequences({Turning(1, "turn", 0), Turning(2, "turn", 0), Turning(3, "turn2", 0)});
  ASSERT_EQ(faults.size(), 2U);
  EXPECT_NE(faults[0].find("items 1 and 2"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("items 1 and 3"), std::string::npos) << faults[1];
}

TEST(RepeatCheckTest, NoTwoDescribedItemsShowOneSequence) {
  std::vector<MatrixItem> items;
  for (const ItemDescription& desc : ReadItemFolder(test::SourceDir() / "content" / "questions")) {
    if (const auto* matrix = std::get_if<MatrixDescription>(&desc)) {
      items.push_back(BuildMatrixItem(*matrix));
    }
  }
  ASSERT_EQ(items.size(), 48U);
  for (const std::string& fault : RepeatedSequences(items)) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace iq::mkq
