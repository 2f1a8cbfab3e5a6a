// Graphics started as the program starts them at the top of each run: the
// adapter detected, the mode the program sets for it, whether it shows
// colour, then InitGraph. Tests, fuzz targets, benchmarks and tools call it
// too, so that they run on the screen the program would have.
#pragma once

#include <string>

namespace iq {

// Sets state.graphDriver, graphMode and colorDisplay from the detected
// adapter and enters that mode with the driver file of `driver_dir` (empty,
// as the program has it: the current directory). Returns whether graphics
// is active; the program does not look (a failed start ends it at its
// first drawing).
bool StartGraphics(const std::string& driver_dir = "");

}  // namespace iq
