// The time of day on the virtual clock and the busy wait.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/costs.h"
#include "platform/machine.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;

class ClockTest : public MachineTest {};

TEST_F(ClockTest, TimeOfDayFollowsVirtualTimeAndWrapsAtMidnight) {
  host.options().start = TimeOfDay{23, 59, 58, 0};
  uint16_t h = 0, m = 0, s = 0, cs = 0;
  GetTime(h, m, s, cs);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(s, 58);
  BusyWait(200'000);  // 3 s of virtual time
  GetTime(h, m, s, cs);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(s, 1);
}

TEST_F(ClockTest, BusyWaitChargesEveryDecrement) {
  const int64_t before = VirtualNow_us();
  BusyWait(9999);
  EXPECT_EQ(VirtualNow_us() - before, 9999 * cost::kBusyDecrement_us);
}

}  // namespace
}  // namespace iq
