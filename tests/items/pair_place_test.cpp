// Pictures of two parts: where each part stands depends only on the part
// and its side, with the room the item keeps for each; laid out as a pair
// centred on its own extents, a part moves with the other part's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mkquestions/attributes.h"
#include "mkquestions/pair_checks.h"
#include "mkquestions/panel_render.h"

namespace iq::mkq {
namespace {

int Shape(const char* name) { return CategoryIndex("shape", name); }

Panel SpokesBesideSquare(const char* rays, int size) {
  return {
      {"rays", ParseValue(Attribute("rays"), rays)}, {"shape", Shape("square")}, {"size", size}};
}

Panel CirclesBesideSquare(int count, bool swap) {
  return {{"pair", CategoryIndex("pair", "beside")},
          {"shape", Shape("circle")},
          {"size", 1},
          {"count", count},
          {"shape2", Shape("square")},
          {"size2", 2},
          {"swap", swap ? 1 : 0}};
}

Panel CircleOverArrow(int size) {
  return {{"pair", CategoryIndex("pair", "above")},   {"shape", Shape("circle")}, {"size", size},
          {"shade", CategoryIndex("shade", "solid")}, {"shape2", Shape("arrow")}, {"size2", 2},
          {"shade2", CategoryIndex("shade", "solid")}};
}

std::vector<NamedPanel> Named(const std::vector<Panel>& panels) {
  std::vector<NamedPanel> named;
  for (size_t i = 0; i < panels.size(); ++i) {
    named.emplace_back(std::string(1, static_cast<char>('A' + i)), panels[i]);
  }
  return named;
}

struct PlaceCase {
  const char* what;
  std::vector<Panel> panels;
  // The faults when each picture centres its two parts as a pair.
  std::vector<std::string> centred_as_a_pair;
};

TEST(PairPlaces, EachPartStandsByItselfAndItsSide) {
  const std::vector<PlaceCase> cases{
      {"spokes beside squares of two sizes",
       {SpokesBesideSquare("n+s", 1), SpokesBesideSquare("e+w", 3), SpokesBesideSquare("n+s", 3)},
       {"A: the left part stands elsewhere beside the other part of B",
        "B: the left part stands elsewhere beside the other part of A",
        "C: the left part stands elsewhere beside the other part of A"}},
      {"one or three circles beside a square, on either side",
       {CirclesBesideSquare(1, false), CirclesBesideSquare(3, false), CirclesBesideSquare(1, true),
        CirclesBesideSquare(3, true)},
       {"A: the right part stands elsewhere beside the other part of B",
        "B: the right part stands elsewhere beside the other part of A",
        "C: the left part stands elsewhere beside the other part of D",
        "D: the left part stands elsewhere beside the other part of C"}},
      {"a small or a large circle over an arrow",
       {CircleOverArrow(1), CircleOverArrow(2)},
       {"A: the bottom part stands elsewhere beside the other part of B",
        "B: the bottom part stands elsewhere beside the other part of A"}},
      {"parts of one width", {SpokesBesideSquare("n+s", 2), SpokesBesideSquare("e+w", 2)}, {}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<NamedPanel> named = Named(c.panels);
    EXPECT_EQ(PairPlaceFaults(named, ItemPairRoom(c.panels)), std::vector<std::string>{});
    EXPECT_EQ(PairPlaceFaults(named, PairRoom{}), c.centred_as_a_pair);
  }
}

// The room holds the widest part on each side: a narrower part stands
// against the gap, and the gap between the parts stays kPartGap.
TEST(PairPlaces, PartsStandAgainstTheGap) {
  const std::vector<Panel> panels{SpokesBesideSquare("n+s", 1), SpokesBesideSquare("n+s", 3)};
  const PairRoom room = ItemPairRoom(panels);
  std::vector<int> square_left;
  for (const Panel& panel : panels) {
    const auto parts = PanelParts(panel, room);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ((*parts)[1].Extent().x0 - (*parts)[0].Extent().x1 - 1, kPartGap);
    square_left.push_back((*parts)[1].Extent().x0);
  }
  EXPECT_EQ(square_left[0], square_left[1]);
  EXPECT_FALSE(PanelParts({{"shape", Shape("square")}}, room).has_value());
}

}  // namespace
}  // namespace iq::mkq
