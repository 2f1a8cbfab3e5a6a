// What the tools that draw a picture with the kernel off screen share: their
// command line "--data DIR -o OUT" and graphics started on a headless machine.
#pragma once

#include <optional>
#include <string>

#include "platform/hosts/headless_host.h"

namespace iq {

struct DataAndOutput {
  std::string data_dir;  // holds the driver file
  std::string out;       // the picture to write
};

// Reads "--data DIR -o OUT" in either order; nothing on any other argument.
std::optional<DataAndOutput> ParseDataAndOutput(int argc, char** argv);

// Makes `host` the machine's host and starts VGA 640 x 350 with the driver
// file of `data_dir`. On failure says so on stderr, naming `tool`.
bool StartOffscreenGraphics(HeadlessHost& host, const std::string& data_dir, const char* tool);

}  // namespace iq
