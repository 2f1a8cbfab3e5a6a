// The window host on SDL's dummy video driver (no display): closing the
// window and SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program from every
// kind of hand-over, a hand-over ahead of wall time is waited for,
// returning the polls or the busy wait it stood for, and the time of day is
// the wall clock's.
#include "platform/hosts/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/clock.h"
#include "platform/host_in_use.h"
#include "platform/hosts/end_signals.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace iq {
namespace {

// Hand-overs of each kind that make the host wait: a poll and a drawing
// far enough ahead of wall time, and a busy wait.
enum class Kind { kPoll, kDrawing, kBusyWait };

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host.emplace();
  }
  void TearDown() override { host.reset(); }

  // A hand-over `ahead_us` of virtual time after the last one.
  int64_t Advance(Kind kind, int64_t ahead_us) {
    const int64_t from_us = virtual_us;
    virtual_us += kind == Kind::kBusyWait ? 0 : ahead_us;
    Handover handover{virtual_us, kOtherWork, virtual_us - from_us, false, false, virtual_us};
    if (kind == Kind::kPoll)
      handover.poll = handover.reads_input = true, handover.work |= kPollWork;
    if (kind == Kind::kBusyWait) handover.idle_until_us = virtual_us + ahead_us;
    return host->Advance(machine, handover);
  }

  // The exit code a hand-over of `kind` ends the program with, if it does.
  std::optional<int> EndCodeOf(Kind kind) {
    try {
      Advance(Kind::kDrawing, 0);  // the first hand-over anchors the clocks
      Advance(kind, 300'000);
    } catch (const ProgramEnd& end) {
      EXPECT_TRUE(end.message.empty());
      return end.code;
    }
    return std::nullopt;
  }

  MachineView machine;
  std::optional<SdlHost> host;
  int64_t virtual_us = 0;
};

constexpr Kind kKinds[] = {Kind::kPoll, Kind::kDrawing, Kind::kBusyWait};

TEST_F(SdlHostTest, WaitsForAHandoverAheadAndReturnsWhatTheWaitStoodFor) {
  Advance(Kind::kDrawing, 0);
  EXPECT_EQ(Advance(Kind::kPoll, 3'000), 0) << "a poll of a drawing loop lets no time pass";
  // A busy wait of 20 ms: waited for as a whole.
  EXPECT_EQ(Advance(Kind::kBusyWait, 20'000), 20'000);
}

TEST_F(SdlHostTest, ClosingTheWindowEndsWithZeroFromEveryHandover) {
  for (const Kind kind : kKinds) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(EndCodeOf(kind), 0) << static_cast<int>(kind);
  }
}

TEST_F(SdlHostTest, SignalsEndWith128PlusTheSignal) {
  for (const int signal_number : EndSignals::kSignals) {
    for (const Kind kind : kKinds) {
      ASSERT_EQ(std::raise(signal_number), 0);  // the host's handler, not the default
      EXPECT_EQ(EndCodeOf(kind), 128 + signal_number) << signal_number;
      host.reset();
      host.emplace();  // each host starts with no signal pending
      virtual_us = 0;
    }
  }
}

// GetTime in the window reads the wall clock, whatever the virtual time: a
// wall clock that jumps half a minute (the process was stopped, the laptop
// slept) shows at once, and virtual time alone does not move the clock.
TEST_F(SdlHostTest, TheTimeOfDayIsTheWallClocks) {
  TimeOfDay wall{10, 0, 0, 0};
  host.emplace([&wall] { return wall; });
  const HostInUse in_use(*host);
  const auto get_time = [] {
    TimeOfDay t;
    GetTime(t.hour, t.minute, t.second, t.hundredths);
    return std::array{t.hour, t.minute, t.second, t.hundredths};
  };
  EXPECT_EQ(get_time(), (std::array<uint16_t, 4>{10, 0, 0, 0}));
  wall = TimeOfDay{10, 0, 30, 25};
  EXPECT_EQ(get_time(), (std::array<uint16_t, 4>{10, 0, 30, 25}));
  const TimeOfDay later = host->TimeOfDayAt(3'600'000'000);
  EXPECT_EQ(later.second, 30);
  EXPECT_EQ(later.hour, 10);
}

}  // namespace
}  // namespace iq
