// Graphics started on a headless machine, for the tools that draw a picture
// with the kernel off screen.
#pragma once

#include <string>

#include "platform/hosts/headless_host.h"

namespace iq {

// Makes `host` the machine's host and starts VGA 640 x 350 with the driver
// file of `data_dir`. On failure says so on stderr, naming `tool`.
bool StartOffscreenGraphics(HeadlessHost& host, const std::string& data_dir, const char* tool);

}  // namespace iq
