// Runs a parsed script against the program on the headless host. The runner
// is the host's watcher: at every hand-over it first checks the condition it
// is waiting for (`wait`, `until`), then carries out the commands that
// follow up to the next one that waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/script.h"

namespace iq::replay {

// Thrown out of the program when the script has run out while the program
// still runs. Deliberately no std::exception, so nothing in the program
// catches it on the way out.
struct ScriptExhausted {
  int64_t at_us = 0;
};

// Thrown out of the program when a command cannot be carried out (an
// `until` past its limit, a file that cannot be written).
struct ScriptFailure {
  int line = 0;
  std::string message;
};

class ScriptRunner {
 public:
  struct Options {
    bool mouse_present = true;  // false: the program finds no mouse driver
  };

  ScriptRunner(std::vector<Command> commands, Options options);

  // Install as HeadlessHost::SetWatcher: [&](int64_t now, bool) { runner.OnHandOver(now); }
  void OnHandOver(int64_t now_us);

 private:
  // What the script is waiting for.
  struct Pending {
    const Command* command = nullptr;
    int64_t deadline_us = 0;  // `wait`: the end; `until`: the limit
  };

  bool PendingDone(int64_t now_us);
  void Execute(const Command& command, int64_t now_us);

  std::vector<Command> commands_;
  Options options_;
  std::size_t next_ = 0;
  std::optional<Pending> pending_;
  uint16_t buttons_ = 0;  // the script's buttons, as the mouse holds them
};

}  // namespace iq::replay
