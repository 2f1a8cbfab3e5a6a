#include "platform/hosts/web_pacing.h"

#include <algorithm>

namespace iq {

void WebPacer::Anchor(int64_t wall_us, int64_t virtual_us) {
  wall_anchor_us_ = wall_us;
  virtual_anchor_us_ = virtual_us;
  anchored_ = true;
}

PaceStep WebPacer::Step(int64_t wall_us, int64_t virtual_us) {
  if (!anchored_) {
    Anchor(wall_us, virtual_us);
    last_frame_us_ = wall_us - kWebFramePeriod_us;  // the first frame is due at once
    last_return_us_ = wall_us;
  } else if (virtual_us < last_virtual_us_) {
    Anchor(wall_us, virtual_us);
  }
  last_virtual_us_ = virtual_us;

  PaceStep step;
  if (wall_us - last_frame_us_ >= kWebFramePeriod_us) {
    step.present = true;
    last_frame_us_ = wall_us;
  }

  const int64_t ahead_us = (virtual_us - virtual_anchor_us_) - (wall_us - wall_anchor_us_);
  if (ahead_us < -kWebMaxLag_us) Anchor(wall_us, virtual_us);

  if (ahead_us >= kWebSleepThreshold_us) {
    // Wake in time for the next frame, so that what was drawn before the
    // sleep shows when it is due.
    const int64_t until_frame_us = last_frame_us_ + kWebFramePeriod_us - wall_us;
    const int64_t sleep_us =
        std::min({ahead_us, kWebMaxSleep_us, std::max<int64_t>(until_frame_us, 1'000)});
    step.sleep_ms = static_cast<int>(std::max<int64_t>(sleep_us / 1'000, 1));
  } else if (wall_us - last_return_us_ >= kWebMaxRun_us) {
    step.sleep_ms = 0;
  }
  return step;
}

}  // namespace iq
