// The graphics kernel's state: the screen, whether graphics is active, the
// loaded driver and font files and every setting. One part of the machine
// (machine_state.h); a value-initialised State is the power-on state, whose
// settings are also those every successful InitGraph starts from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/kernel_files.h"
#include "platform/host.h"

namespace iq::kernel {

struct Viewport {
  int x1 = 0, y1 = 0, x2 = 639, y2 = 349;
  bool clip = true;
};

struct LineSettings {
  int style = 0;              // 0 solid, 1 dotted, 2 center, 3 dashed, 4 user
  uint16_t pattern = 0xFFFF;  // MSB at the start of each line
  int thickness = 1;          // 1 or 3
};

struct FillSettings {
  int pattern = 1;  // 0..11
  uint8_t color = 15;
};

struct TextSettings {
  int font = 0;
  int direction = 0;
  int size = 1;
};

struct State {
  Framebuffer screen;  // its colour count 2 means "every index but 0 shows white"
  bool active = false;
  int16_t result = 0;  // GraphResult, cleared when read
  std::string dir;     // where InitGraph found the driver file; fonts come from there too
  DriverFile driver;
  std::optional<StrokedFont> triplex;  // loaded at the first SetTextStyle(1, ...)
  Viewport viewport;
  uint8_t color = 15;
  uint8_t bk_color = 0;
  LineSettings line;
  FillSettings fill;
  TextSettings text;
};

}  // namespace iq::kernel
