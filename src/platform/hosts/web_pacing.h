// How the web host keeps virtual time in step with wall time: a pure
// decision taken at every hand-over, kept apart from the browser so that a
// table test can hold it to its rules.
//
// The program's loops never return to the browser by themselves, so the host
// must give the page back its event loop often: it sleeps (a timer that
// resumes the program) whenever virtual time runs ahead of wall time, and
// yields for a moment when the program has run behind for a while, so that
// input, painting and the tab stay alive. Virtual time is tied to wall time
// through an anchor pair (wall, virtual); when virtual time falls far behind
// (a slow machine, a tab in the background) the anchor moves, so no burst of
// catching up follows.
#pragma once

#include <cstdint>

namespace iq {

inline constexpr int64_t kWebFramePeriod_us = 1'000'000 / 60;  // at most 60 presents a second
inline constexpr int64_t kWebSleepThreshold_us = 15'000;  // sleep once virtual is this far ahead
inline constexpr int64_t kWebMaxSleep_us = 20'000;        // one sleep at most
inline constexpr int64_t kWebMaxRun_us = 15'000;       // wall time between two returns to the page
inline constexpr int64_t kWebMaxLag_us = 100'000;      // re-anchor when virtual is this far behind
inline constexpr int64_t kWebCheckQuantum_us = 1'000;  // virtual time between looks at the clock

// What the host does at one hand-over.
struct PaceStep {
  bool present = false;  // compose and show the frame if it changed
  // Return to the page: -1 not now; 0 a bare yield; n > 0 sleep n ms.
  int sleep_ms = -1;
  bool operator==(const PaceStep&) const = default;
};

class WebPacer {
 public:
  // Whether a hand-over at `virtual_us` needs a Step: a waiting program
  // polls every few tens of microseconds of virtual time, and looking at the
  // wall clock each time would cost more than the wait itself.
  bool NeedsStep(int64_t virtual_us) const {
    return !anchored_ || virtual_us < last_virtual_us_ ||
           virtual_us - last_virtual_us_ >= kWebCheckQuantum_us;
  }
  // One hand-over: virtual time has reached `virtual_us` at wall time
  // `wall_us` (both in microseconds, from any origin).
  PaceStep Step(int64_t wall_us, int64_t virtual_us);
  // The page has run (the host slept or yielded); `wall_us` is the wall
  // time at which the program resumed.
  void Resumed(int64_t wall_us) { last_return_us_ = wall_us; }

 private:
  void Anchor(int64_t wall_us, int64_t virtual_us);

  bool anchored_ = false;
  int64_t wall_anchor_us_ = 0;
  int64_t virtual_anchor_us_ = 0;
  int64_t last_virtual_us_ = 0;  // a smaller value means the machine was reset
  int64_t last_frame_us_ = 0;    // wall time of the last present decision
  int64_t last_return_us_ = 0;   // wall time the page last ran
};

}  // namespace iq
