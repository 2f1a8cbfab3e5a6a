// The adapters the kernel knows, their modes with screen size and colour
// count, and the mode DetectGraph reports for each adapter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/graphics.h"

namespace iq {

struct GraphMode {
  int16_t driver = 0;
  int16_t mode = 0;
  int width_px = 0;
  int height_px = 0;
  int colors = 0;
};

// Every mode of every adapter, by driver and mode number.
inline constexpr std::array kGraphModes = {
    GraphMode{kCga, 0, 320, 200, 4},       GraphMode{kCga, 1, 320, 200, 4},
    GraphMode{kCga, 2, 320, 200, 4},       GraphMode{kCga, 3, 320, 200, 4},
    GraphMode{kCga, 4, 640, 200, 2},       GraphMode{kMcga, 0, 320, 200, 4},
    GraphMode{kMcga, 1, 320, 200, 4},      GraphMode{kMcga, 2, 320, 200, 4},
    GraphMode{kMcga, 3, 320, 200, 4},      GraphMode{kMcga, 4, 640, 200, 2},
    GraphMode{kMcga, 5, 640, 480, 2},      GraphMode{kEga, 0, 640, 200, 16},
    GraphMode{kEga, 1, 640, 350, 16},      GraphMode{kEga64, 0, 640, 200, 16},
    GraphMode{kEga64, 1, 640, 350, 4},     GraphMode{kEgaMono, 3, 640, 350, 2},
    GraphMode{kIbm8514, 0, 640, 480, 256}, GraphMode{kIbm8514, 1, 1024, 768, 256},
    GraphMode{kHercMono, 0, 720, 348, 2},  GraphMode{kAtt400, 0, 320, 200, 4},
    GraphMode{kAtt400, 1, 320, 200, 4},    GraphMode{kAtt400, 2, 320, 200, 4},
    GraphMode{kAtt400, 3, 320, 200, 4},    GraphMode{kAtt400, 4, 640, 200, 2},
    GraphMode{kAtt400, 5, 640, 400, 2},    GraphMode{kVga, 0, 640, 200, 16},
    GraphMode{kVga, 1, 640, 350, 16},      GraphMode{kVga, 2, 640, 480, 16},
    GraphMode{kPc3270, 0, 720, 350, 2},
};

// The mode DetectGraph reports for each adapter (its highest resolution).
struct DetectedMode {
  int16_t driver = 0;
  int16_t mode = 0;
};
inline constexpr std::array kDetectedModes = {
    DetectedMode{kCga, 4},      DetectedMode{kMcga, 5},    DetectedMode{kEga, 1},
    DetectedMode{kEga64, 1},    DetectedMode{kEgaMono, 3}, DetectedMode{kIbm8514, 0},
    DetectedMode{kHercMono, 0}, DetectedMode{kAtt400, 5},  DetectedMode{kVga, 2},
    DetectedMode{kPc3270, 0},
};

constexpr std::optional<GraphMode> FindGraphMode(int driver, int mode) {
  for (const GraphMode& m : kGraphModes) {
    if (m.driver == driver && m.mode == mode) return m;
  }
  return std::nullopt;
}

constexpr std::optional<int16_t> DetectedModeOf(int driver) {
  for (const DetectedMode& d : kDetectedModes) {
    if (d.driver == driver) return d.mode;
  }
  return std::nullopt;
}

}  // namespace iq
