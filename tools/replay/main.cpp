// iqtest-replay: runs the program headless in the current directory, fed by
// a script of keys, mouse moves and waits on the virtual clock, writing
// screenshots and the program's state on request.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/data_file.h"
#include "platform/hosts/headless_host.h"
#include "platform/program_end.h"
#include "program/main_program.h"
#include "replay/arguments.h"
#include "replay/runner.h"
#include "replay/script.h"

namespace {

constexpr int kScriptRanOut = 124;
constexpr int kScriptError = 125;

int Fail(const std::string& message) {
  std::fprintf(stderr, "iqtest-replay: %s\n", message.c_str());
  return kScriptError;
}

int FailAt(const std::string& path, int line, const std::string& message) {
  using iq::replay::Printable;
  return Fail(Printable(path) + ":" + std::to_string(line) + ": " + Printable(message));
}

// The script's text, or why there is none. Only a regular file of at most
// kMaxScriptSize_bytes is read: a FIFO would block, a device never end.
struct ScriptText {
  std::optional<std::string> text;
  std::string error;
};

ScriptText ReadScript(const std::string& path) {
  using iq::replay::kMaxScriptSize_bytes;
  const std::string shown = iq::replay::Printable(path);
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return {std::nullopt, shown + " is not a regular file"};
  }
  const std::optional<std::vector<uint8_t>> bytes = iq::ReadDataFile(path, kMaxScriptSize_bytes);
  if (!bytes) return {std::nullopt, "cannot read " + shown};
  if (bytes->size() > kMaxScriptSize_bytes) {
    return {std::nullopt, shown + " is longer than a script may be (" +
                              std::to_string(kMaxScriptSize_bytes) + " bytes)"};
  }
  return {std::string(bytes->begin(), bytes->end()), ""};
}

int Replay(int argc, char** argv) {
  using namespace iq::replay;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ArgumentsOrError parsed = ParseArguments(args);
  if (!parsed.arguments) return Fail(Printable(parsed.error) + "\n" + kUsage);
  const Arguments& arguments = *parsed.arguments;

  const ScriptText text = ReadScript(arguments.script_path);
  if (!text.text) return Fail(text.error);
  ParsedScript script = ParseScript(*text.text);
  if (script.error) return FailAt(arguments.script_path, script.error->line, script.error->message);

  iq::HeadlessHost host(iq::HeadlessHost::Options{arguments.driver, arguments.start,
                                                  std::numeric_limits<int64_t>::max()});
  ScriptRunner runner(std::move(script.commands), {.mouse_present = arguments.mouse_present});
  host.SetWatcher([&runner](int64_t now_us, bool) { runner.OnHandOver(now_us); });
  try {
    const int code = iq::RunProgram(host);
    std::fflush(stdout);
    return code;
  } catch (const ScriptExhausted&) {
    std::fflush(stdout);
    return kScriptRanOut;
  } catch (const ScriptFailure& failure) {
    std::fflush(stdout);
    return FailAt(arguments.script_path, failure.line, failure.message);
  }
}

}  // namespace

// Constructed before every other static object of the program.
[[maybe_unused]] const iq::HeapExhaustionEnds heap_exhaustion_ends
    __attribute__((init_priority(101)));

int main(int argc, char** argv) { return Replay(argc, argv); }
