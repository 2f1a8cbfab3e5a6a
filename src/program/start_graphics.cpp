#include "program/start_graphics.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace iq {
namespace {

constexpr int16_t kKeepDetectedMode = -1;

// The mode set for each detected adapter. Every screen is laid out for
// 640 x 350; taller modes show it in their upper 350 lines, CGA clips it.
struct AdapterMode {
  int16_t graphDriver;
  const char* adapter;
  int16_t graphMode;
  int16_t colorDisplay;
};
constexpr std::array<AdapterMode, 10> kAdapterModes = {{
    {kCga, "CGA", kKeepDetectedMode, 0},
    {kMcga, "MCGA", 5, 0},
    {kEga, "EGA", 1, 1},
    {kEga64, "EGA with 64 KB", 1, 0},
    {kEgaMono, "EGA monochrome", 3, 0},
    {kIbm8514, "IBM 8514", 0, 0},
    {kHercMono, "Hercules monochrome", 0, 0},
    {kAtt400, "AT&T 400-line", 5, 0},
    {kVga, "VGA", 1, 1},
    {kPc3270, "IBM 3270 PC", 0, 0},
}};

std::optional<AdapterMode> AdapterModeOf(int16_t driver) {
  for (const AdapterMode& row : kAdapterModes) {
    if (row.graphDriver == driver) return row;
  }
  return std::nullopt;
}

}  // namespace

bool StartGraphics(const std::string& driver_dir) {
  // 2. - 4. of a run.
  DetectGraph(state.graphDriver, state.graphMode);
  const std::optional<AdapterMode> adapter = AdapterModeOf(state.graphDriver);
  if (adapter && adapter->graphMode != kKeepDetectedMode) state.graphMode = adapter->graphMode;
  state.colorDisplay = adapter ? adapter->colorDisplay : int16_t{0};
  // 5.
  InitGraph(state.graphDriver, state.graphMode, driver_dir);
  return GraphicsActive();
}

}  // namespace iq
