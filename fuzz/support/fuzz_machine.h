// What every fuzz target shares: a temporary working directory with the
// kernel's data files, a fresh machine on the headless host per input with
// a bound on virtual time and on hand-overs, and a way to report a finding
// so that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hosts/headless_host.h"
#include "platform/hosts/headless_session.h"
#include "platform/program_end.h"

namespace iq::fuzz {

// Creates a fresh temporary directory, copies the driver and font files of
// data/ into it and makes it the current directory: the program reads its
// files by bare name from there. Call once, from LLVMFuzzerInitialize with
// its arguments: relative paths among them (corpus directories, inputs,
// -artifact_prefix, -exact_artifact_path, -dict) are made absolute first,
// and crash files go to the directory the target was started in unless
// -artifact_prefix says otherwise. libFuzzer forbids changing the program's
// own path, so start a target by an absolute path where it starts itself
// again (-merge, -jobs).
void EnterWorkDirectory(int* argc, char*** argv);

// Copies the file `name` of data/ into the current directory again.
void RestoreDataFile(const char* name);

// Writes `bytes` to `name` in the current directory.
void WriteFile(const std::string& name, std::string_view bytes);

// Prints `what` and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] void Finding(const std::string& what);

#define IQ_FUZZ_CHECK(condition)                                                                 \
  do {                                                                                           \
    if (!(condition))                                                                            \
      ::iq::fuzz::Finding(std::string("check failed: ") + #condition + " at " + __FILE__ + ":" + \
                          std::to_string(__LINE__));                                             \
  } while (false)

// Bounds of one input's run.
struct Limits {
  int64_t virtual_us = 600'000'000;  // ten virtual minutes
  int64_t hand_overs = 20'000'000;   // calls of Host::Advance
};

// Thrown out of the program when the hand-over bound is reached. Not a
// std::exception, so nothing on the way out catches it.
struct StepLimitReached {
  int64_t hand_overs = 0;
};

// Thrown by a target's watcher when its input has run out while the program
// still runs: the end of that input, not a finding.
struct InputEnded {};

enum class Outcome { kReturned, kEnded, kTimeLimit, kStepLimit, kInputEnded };

struct RunResult {
  Outcome outcome = Outcome::kReturned;
  std::optional<ProgramEnd> end;  // when kEnded
};

// A power-on machine with a fresh ProgramState on its own headless host,
// for one input. Only one exists at a time.
class FuzzMachine {
 public:
  explicit FuzzMachine(Limits limits = {});
  FuzzMachine(const FuzzMachine&) = delete;
  FuzzMachine& operator=(const FuzzMachine&) = delete;

  HeadlessHost& host() { return host_; }

  // Called at every hand-over, after the host's scheduled actions.
  void OnHandOver(std::function<void(int64_t now_us, bool waiting)> watcher) {
    watcher_ = std::move(watcher);
  }

  // Has the host report adapter `driver` and starts graphics as the program
  // does (StartGraphics). False when graphics did not start.
  bool StartGraphics(int16_t driver);

  // Runs `fn` until it returns, the program ends or a bound is reached.
  RunResult Run(const std::function<void()>& fn);

  int64_t hand_overs() const { return hand_overs_; }

 private:
  HeadlessHost host_;
  Limits limits_;
  std::function<void(int64_t, bool)> watcher_;
  int64_t hand_overs_ = 0;
  HeadlessSession session_;  // installs host_; the last member, so it goes first
};

// The framebuffer is as large as its mode and holds colour indices 0..15 only.
void CheckScreen();

// A run that must come to an end by itself: a bound reached is a finding.
void RequireFinished(const RunResult& result, const char* what);

}  // namespace iq::fuzz
