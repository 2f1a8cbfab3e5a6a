// The web host's pacing: when it presents, sleeps and yields, and that a
// program of any speed gives the page its turn at least every 20 ms of wall
// time while virtual time keeps in step with wall time.
#include "platform/hosts/web_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace iq {

std::ostream& operator<<(std::ostream& out, const PaceStep& s) {
  return out << "{present " << s.present << ", sleep " << s.sleep_ms << "}";
}

namespace {

// One hand-over of a scripted sequence, both times in microseconds.
struct Handover {
  int64_t wall_us, virtual_us;
  PaceStep expected;
  bool resumed_after = false;  // the host slept or yielded: Resumed(wall_us)
};

void RunScript(const Handover* begin, const Handover* end) {
  WebPacer pacer;
  for (const Handover* h = begin; h != end; ++h) {
    SCOPED_TRACE(testing::Message()
                 << "hand-over at wall " << h->wall_us << ", virtual " << h->virtual_us);
    EXPECT_EQ(pacer.Step(h->wall_us, h->virtual_us), h->expected);
    if (h->resumed_after) pacer.Resumed(h->wall_us);
  }
}

TEST(WebPacer, PresentsTheFirstFrameAtOnceAndThenAtMost60Times) {
  const Handover script[] = {
      {1'000'000, 0, {true, -1}},
      {1'005'000, 5'000, {false, -1}},  // 5 ms later: no present yet
      // 16 ms: still inside the frame period (and, 15 ms after the page
      // last ran, a bare yield).
      {1'016'000, 16'000, {false, 0}, true},
      {1'016'700, 16'700, {true, -1}},  // 16.7 ms: the next frame
      {1'020'000, 20'000, {false, -1}},
  };
  RunScript(std::begin(script), std::end(script));
}

TEST(WebPacer, SleepsWhileVirtualTimeRunsAhead) {
  const Handover script[] = {
      {0, 0, {true, -1}},
      {1'000, 15'000, {false, -1}},  // 14 ms ahead: below the threshold
      // 15 ms ahead: sleeps that long, since the next frame is due later
      // (in 15.7 ms).
      {1'000, 16'000, {false, 15}, true},
      {9'000, 100'000, {false, 7}, true},   // far ahead: wakes for the frame at 16.7 ms
      {16'700, 200'000, {true, 16}, true},  // a frame, then the next frame's 16.7 ms
      {33'400, 300'000, {true, 16}, true},  // never beyond one frame
  };
  RunScript(std::begin(script), std::end(script));
}

TEST(WebPacer, OneSleepLastsAtMost20Ms) {
  // Presents are due every 16.7 ms, so a sleep only reaches its cap when the
  // frame is nearer than that: check the cap with the longest wait possible.
  WebPacer pacer;
  pacer.Step(0, 0);
  const PaceStep step = pacer.Step(16'700, 10'000'000);
  EXPECT_TRUE(step.present);
  EXPECT_GE(step.sleep_ms, 1);
  EXPECT_LE(step.sleep_ms, kWebMaxSleep_us / 1000);
}

TEST(WebPacer, YieldsWhenTheProgramRunsBehindFor15Ms) {
  const Handover script[] = {
      {0, 0, {true, -1}},
      {10'000, 5'000, {false, -1}},       // behind, 10 ms since the page ran
      {15'000, 7'000, {false, 0}, true},  // 15 ms: a bare yield
      {20'000, 9'000, {true, -1}},        // 5 ms since the yield
      {29'999, 12'000, {false, -1}},
      {30'000, 13'000, {false, 0}, true},
  };
  RunScript(std::begin(script), std::end(script));
}

TEST(WebPacer, FallingFarBehindMovesTheAnchorSoNoBurstFollows) {
  WebPacer pacer;
  pacer.Step(0, 0);
  // Half a second behind (a tab in the background): the anchor moves here.
  pacer.Step(500'000, 1'000);
  // From the new anchor on, running 15 ms ahead of wall time means sleeping
  // again, although virtual time is still far behind the first anchor.
  pacer.Resumed(500'000);
  EXPECT_EQ(pacer.Step(500'000, 16'000).sleep_ms, 15);
}

TEST(WebPacer, AResetMachineStartsANewAnchor) {
  WebPacer pacer;
  pacer.Step(0, 5'000'000);
  pacer.Step(1'000, 5'001'000);
  // Virtual time starts again from 0: judged against the new anchor, 0 ms
  // ahead, not 5 s behind. 16 ms ahead then sleeps until the next frame.
  EXPECT_EQ(pacer.Step(2'000, 0).sleep_ms, -1);
  EXPECT_EQ(pacer.Step(2'000, 16'000).sleep_ms, 14);
}

TEST(WebPacer, LooksAtTheClockOncePerMillisecondOfVirtualTime) {
  WebPacer pacer;
  EXPECT_TRUE(pacer.NeedsStep(500'000)) << "before the first step";
  pacer.Step(0, 500'000);
  const struct {
    int64_t virtual_us;
    bool expected;
  } cases[] = {
      {500'000, false},  // the same instant
      {500'950, false},  // a waiting program's polls, 50 us apart
      {501'000, true},   // a millisecond on
      {499'000, true},   // earlier: the machine was reset
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pacer.NeedsStep(c.virtual_us), c.expected) << c.virtual_us;
  }
}

// A program that hands over every 1 ms of virtual time and needs
// `wall_per_handover_us` of wall time to get from one hand-over to the next;
// sleeping takes the time asked for, a bare yield 100 us.
struct Simulation {
  int64_t max_gap_us = 0;    // the longest wall time without a return to the page
  int64_t max_ahead_us = 0;  // virtual ahead of wall time, from the start
  int64_t presents = 0;
  int64_t min_present_gap_us = INT64_MAX;
  int64_t wall_us = 0;
  int64_t virtual_us = 0;
};

Simulation Simulate(int64_t wall_per_handover_us, int64_t wall_end_us) {
  Simulation sim;
  WebPacer pacer;
  int64_t last_return_us = 0;
  int64_t last_present_us = -1;
  while (sim.wall_us < wall_end_us) {
    const PaceStep step = pacer.Step(sim.wall_us, sim.virtual_us);
    if (step.present) {
      ++sim.presents;
      if (last_present_us >= 0) {
        sim.min_present_gap_us = std::min(sim.min_present_gap_us, sim.wall_us - last_present_us);
      }
      last_present_us = sim.wall_us;
    }
    if (step.sleep_ms >= 0) {
      sim.max_gap_us = std::max(sim.max_gap_us, sim.wall_us - last_return_us);
      sim.wall_us += step.sleep_ms > 0 ? step.sleep_ms * 1000 : 100;
      last_return_us = sim.wall_us;
      pacer.Resumed(sim.wall_us);
    }
    sim.max_ahead_us = std::max(sim.max_ahead_us, sim.virtual_us - sim.wall_us);
    sim.wall_us += wall_per_handover_us;
    sim.virtual_us += 1000;
  }
  return sim;
}

TEST(WebPacer, ProgramsOfAnySpeedReturnToThePageWithin20Ms) {
  // From a program 20 times faster than the period machine to one 3 times
  // slower, for 3 s of wall time each.
  for (const int64_t per_handover_us : {50, 200, 900, 1000, 1100, 2000, 3000}) {
    SCOPED_TRACE(testing::Message() << per_handover_us << " us of wall time per virtual ms");
    const Simulation sim = Simulate(per_handover_us, 3'000'000);
    EXPECT_LE(sim.max_gap_us, 20'000);
    // Never more than a sleep's threshold plus one hand-over ahead.
    EXPECT_LE(sim.max_ahead_us, kWebSleepThreshold_us + 1000);
    EXPECT_GE(sim.min_present_gap_us, kWebFramePeriod_us);
    // About 60 presents a second: at least 50 in each of the 3 seconds.
    EXPECT_GE(sim.presents, 150);
    EXPECT_LE(sim.presents, 181);
  }
}

TEST(WebPacer, AFastProgramKeepsVirtualTimeInStepWithWallTime) {
  const Simulation sim = Simulate(50, 2'000'000);
  // Virtual time may lag by at most a sleep's granularity plus a frame.
  EXPECT_GE(sim.virtual_us, sim.wall_us - 40'000);
  EXPECT_LE(sim.virtual_us, sim.wall_us + kWebSleepThreshold_us + 1000);
}

}  // namespace
}  // namespace iq
