// What the machine tells a host at each hand-over (the kind of work charged
// since the last one, whether the program polls, where a busy wait ends),
// and how it takes the time a host reports having waited: as whole polls at
// a poll, up to the end in a busy wait, and nowhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/costs.h"
#include "platform/graphics.h"
#include "platform/host_in_use.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace iq {
namespace {

// Records every hand-over and answers each with what `waited` says.
class RecordingHost final : public Host {
 public:
  int16_t DetectedDriver() override { return 9; }
  TimeOfDay StartTime() override { return {}; }
  int64_t Advance(MachineView& machine, const Handover& handover) override {
    EXPECT_EQ(machine.VirtualNow_us(), handover.virtual_us);
    seen.push_back(handover);
    return waited ? waited(handover) : 0;
  }

  std::vector<Handover> seen;
  std::function<int64_t(const Handover&)> waited;
};

class HandoverTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }

  RecordingHost host;
  const HostInUse in_use_{host};
};

TEST_F(HandoverTest, TellsWhatWasChargedSinceTheLastHandover) {
  KeyPressed();
  Charge(300);  // drawing, below a quantum: no hand-over
  KeyPressed();
  KeyPressed();
  MouseX();
  ASSERT_EQ(host.seen.size(), 4u);
  const struct {
    uint8_t work;
    int64_t charged_us;
  } expected[] = {
      {kPollWork, cost::kKeyPoll_us},
      {kPollWork | kOtherWork, 300 + cost::kKeyPoll_us},
      {kPollWork, cost::kKeyPoll_us},
      {kPollWork, cost::kMouseCall_us},
  };
  for (std::size_t i = 0; i < host.seen.size(); ++i) {
    const Handover& h = host.seen[i];
    EXPECT_TRUE(h.poll) << i;
    EXPECT_TRUE(h.reads_input) << i;
    EXPECT_EQ(h.work, expected[i].work) << i;
    EXPECT_EQ(h.charged_us, expected[i].charged_us) << i;
    EXPECT_EQ(h.idle_until_us, h.virtual_us) << i;
  }
}

TEST_F(HandoverTest, ShowingOrHidingThePointerIsACallThatReadsNothing) {
  host.waited = [](const Handover&) { return int64_t{5'000}; };
  MouseShow();
  MouseHide();
  ASSERT_EQ(host.seen.size(), 2u);
  for (const Handover& h : host.seen) {
    EXPECT_TRUE(h.poll);
    EXPECT_FALSE(h.reads_input);
  }
  EXPECT_EQ(VirtualNow_us(), 2 * cost::kMouseCall_us) << "no waiting there";
}

TEST_F(HandoverTest, DrawingHandsOverEveryQuantumAndTakesNoWaitedTime) {
  host.waited = [](const Handover&) { return int64_t{5'000}; };
  Charge(kAdvanceQuantum_us - 1);
  EXPECT_TRUE(host.seen.empty());
  Charge(1);
  ASSERT_EQ(host.seen.size(), 1u);
  EXPECT_FALSE(host.seen[0].poll);
  EXPECT_EQ(host.seen[0].work, kOtherWork);
  EXPECT_EQ(VirtualNow_us(), kAdvanceQuantum_us) << "a drawing's hand-over cannot wait";
}

TEST_F(HandoverTest, TimeWaitedAtAPollCountsAsWholePolls) {
  const struct {
    int64_t waited_us;
    int64_t added_us;
  } cases[] = {
      {0, 0},  {-500, 0},  // nonsense from a host changes nothing
      {49, 0}, {50, 50},  {1234, 1200}, {10'000'000, 10'000'000},
  };
  for (const auto& c : cases) {
    ResetMachine();
    host.waited = [&](const Handover&) { return c.waited_us; };
    KeyPressed();
    EXPECT_EQ(VirtualNow_us(), cost::kKeyPoll_us + c.added_us) << c.waited_us;
  }
}

TEST_F(HandoverTest, ABusyWaitIsAnnouncedAtItsStartWithItsEnd) {
  const int64_t wait_us = 9999 * cost::kBusyDecrement_us;
  const struct {
    const char* what;
    int64_t waited_us;  // at the start
    std::size_t handovers;
  } cases[] = {
      {"the host lets it all pass", wait_us, 1},
      {"the host says more than the wait", 10 * wait_us, 1},
      // A hand-over after each whole quantum; the rest goes with the next one.
      {"the host lets half pass, the rest is charged in slices", wait_us / 2,
       1 + static_cast<std::size_t>((wait_us - wait_us / 2) / kAdvanceQuantum_us)},
      {"a host that never waits", 0, 1 + static_cast<std::size_t>(wait_us / kAdvanceQuantum_us)},
  };
  for (const auto& c : cases) {
    ResetMachine();
    host.seen.clear();
    host.waited = [&](const Handover& h) { return h.virtual_us == 0 ? c.waited_us : 0; };
    BusyWait(9999);
    EXPECT_EQ(VirtualNow_us(), wait_us) << c.what;
    ASSERT_FALSE(host.seen.empty()) << c.what;
    EXPECT_EQ(host.seen.size(), c.handovers) << c.what;
    for (const Handover& h : host.seen) {
      EXPECT_FALSE(h.poll) << c.what;
      EXPECT_EQ(h.idle_until_us, wait_us) << c.what;
      EXPECT_NE(h.work & kBusyWaitWork, 0) << c.what;
    }
  }
}

TEST_F(HandoverTest, TheHostSeesTheMachineThroughItsView) {
  MachineView view;
  view.PushExtendedKey(72);
  view.PushKeyByte('a');
  EXPECT_EQ(view.PendingKeyBytes(), 3u);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 'a');
  view.SetMousePosition(10'000, -5);  // clamped to the screen
  view.SetMouseButtons(1);
  EXPECT_EQ(view.Pointer().x, 639);
  EXPECT_EQ(view.Pointer().y, 0);
  EXPECT_EQ(MouseButtons(), 1);
  EXPECT_EQ(&view.Screen(), &Screen());
}

}  // namespace
}  // namespace iq
