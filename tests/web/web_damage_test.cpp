// The damaged rectangle that the web host hands to the page with each frame.
#include "platform/hosts/web_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace iq {

std::ostream& operator<<(std::ostream& out, const DamageRect& r) {
  return out << "{" << r.x_px << ", " << r.y_px << ", " << r.w_px << " x " << r.h_px << "}";
}

namespace {

constexpr int kW = 640, kH = 350;

struct DamageCase {
  const char* what;
  std::vector<std::pair<int, int>> changed;  // pixels (x, y) that differ
  DamageRect expected;
};

TEST(ChangedRect, BoundsExactlyThePixelsThatDiffer) {
  const DamageCase cases[] = {
      {"nothing changed", {}, {}},
      {"one pixel", {{100, 200}}, {100, 200, 1, 1}},
      {"the top-left corner", {{0, 0}}, {0, 0, 1, 1}},
      {"the bottom-right corner", {{639, 349}}, {639, 349, 1, 1}},
      {"two pixels on one row", {{10, 5}, {20, 5}}, {10, 5, 11, 1}},
      // Left and right come from different rows.
      {"a diagonal", {{300, 10}, {250, 11}, {400, 40}}, {250, 10, 151, 31}},
      {"both ends of the frame", {{0, 0}, {639, 349}}, {0, 0, 640, 350}},
  };
  const std::vector<uint32_t> before(kW * kH, 0xFF0000AAu);
  for (const DamageCase& c : cases) {
    std::vector<uint32_t> now = before;
    for (const auto& [x, y] : c.changed) now[static_cast<std::size_t>(y * kW + x)] = 0xFFFFFFFFu;
    EXPECT_EQ(ChangedRect(now, before, kW, kH), c.expected) << c.what;
  }
}

TEST(ChangedRect, FramesOfAnotherSizeDifferEverywhere) {
  const std::vector<uint32_t> now(kW * kH, 1);
  EXPECT_EQ(ChangedRect(now, {}, kW, kH), (DamageRect{0, 0, kW, kH})) << "nothing shown yet";
  EXPECT_EQ(ChangedRect(now, std::vector<uint32_t>(720 * 348, 1), kW, kH),
            (DamageRect{0, 0, kW, kH}));
  EXPECT_TRUE(ChangedRect({}, {}, 0, 0).Empty());
}

}  // namespace
}  // namespace iq
