#include "replay/arguments.h"

#include <charconv>

namespace iq::replay {
namespace {

constexpr int kLastDriver = 10;  // IBM 3270 PC, the last adapter the kernel knows

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<uint16_t> TwoDigits(std::string_view text, int most) {
  if (text.size() != 2) return std::nullopt;
  const std::optional<int> value = WholeNumber(text);
  if (!value || *value < 0 || *value > most) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

}  // namespace

std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const std::string_view view = text;
  const auto hour = TwoDigits(view.substr(0, 2), 23);
  const auto minute = TwoDigits(view.substr(3, 2), 59);
  const auto second = TwoDigits(view.substr(6, 2), 59);
  if (!hour || !minute || !second) return std::nullopt;
  return TimeOfDay{*hour, *minute, *second, 0};
}

ArgumentsOrError ParseArguments(std::span<const std::string> args) {
  Arguments parsed;
  bool have_script = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--no-mouse") {
      parsed.mouse_present = false;
    } else if (arg == "--driver") {
      const std::optional<int> driver = has_value ? WholeNumber(args[++i]) : std::nullopt;
      if (!driver || *driver < 0 || *driver > kLastDriver) {
        return {std::nullopt, "--driver takes an adapter number from 0 to 10"};
      }
      parsed.driver = static_cast<int16_t>(*driver);
    } else if (arg == "--time") {
      const std::optional<TimeOfDay> start = has_value ? ParseTimeOfDay(args[++i]) : std::nullopt;
      if (!start) return {std::nullopt, "--time takes a time of day as HH:MM:SS"};
      parsed.start = *start;
    } else if (arg.starts_with("--") || have_script) {
      return {std::nullopt, "unexpected argument '" + arg + "'"};
    } else {
      parsed.script_path = arg;
      have_script = true;
    }
  }
  if (!have_script) return {std::nullopt, "no script given"};
  return {parsed, ""};
}

}  // namespace iq::replay
