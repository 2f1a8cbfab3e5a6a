// The one interface between the platform layer and whatever shows the
// picture and delivers input: the window host (SDL2), the web host
// (emscripten) and the headless host (tests, iqtest-replay, tools).
//
// The program never sees a host. The platform calls Advance() whenever
// virtual time has moved on by at least kAdvanceQuantum_us and at every poll
// of the keyboard or mouse; the host then delivers input into the machine
// (machine.h), presents the framebuffer when it is time, and sleeps or
// yields while virtual time runs ahead of wall time.
#pragma once

#include <cstdint>

namespace iq {

struct TimeOfDay {
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t hundredths = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // What DetectGraph reports (driver number; 0 = no adapter).
  virtual int16_t DetectedDriver() = 0;
  // The time of day at virtual time 0.
  virtual TimeOfDay StartTime() = 0;
  // Virtual time has reached `virtual_us`. `waiting` is true when the call
  // comes from a keyboard or mouse poll (the program is idle-looping).
  virtual void Advance(int64_t virtual_us, bool waiting) = 0;
  // The program entered or left graphics mode, or switched to text mode.
  virtual void GraphicsStarted(int width_px, int height_px) { (void)width_px, (void)height_px; }
  virtual void TextModeEntered() {}
};

// How often, in virtual time, the platform hands control to the host.
inline constexpr int64_t kAdvanceQuantum_us = 1000;

}  // namespace iq
