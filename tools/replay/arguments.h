// The command line of iqtest-replay.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/host.h"

namespace iq::replay {

struct Arguments {
  int16_t driver = 9;  // what DetectGraph reports; 0 = no adapter
  TimeOfDay start{9, 0, 0, 0};
  bool mouse_present = true;
  std::string script_path;
};

inline constexpr const char* kUsage =
    "usage: iqtest-replay [--driver N] [--time HH:MM:SS] [--no-mouse] SCRIPT";

struct ArgumentsOrError {
  std::optional<Arguments> arguments;
  std::string error;  // when there are none
};

// `args` without the program's name.
ArgumentsOrError ParseArguments(std::span<const std::string> args);

// "HH:MM:SS", 00:00:00 to 23:59:59.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text);

}  // namespace iq::replay
