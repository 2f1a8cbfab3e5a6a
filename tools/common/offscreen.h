// Graphics started on a headless machine, for the tools that draw a picture
// with the kernel off screen.
#pragma once

#include <string>

namespace iq {

// Starts graphics as the program does (VGA on a headless host that reports
// it: 640 x 350), with the driver file of `data_dir`. Needs a HeadlessSession
// in place. On failure says so on stderr, naming `tool`.
bool StartOffscreenGraphics(const std::string& data_dir, const char* tool);

}  // namespace iq
