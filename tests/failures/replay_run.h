// Runs iqtest-replay as a separate process in a scratch directory that
// holds a copy of the program's data files, and captures how it ended.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace iq::test {

// Every file below `dir` (relative path -> bytes); directories appear with
// a trailing slash and no bytes.
using DirectoryContents = std::map<std::string, std::string>;
DirectoryContents ReadDirectory(const std::filesystem::path& dir);

// A scratch area: run/ is the program's current directory, home/ and tmp/
// are its HOME and TMPDIR (both empty), out/ holds the script and captures.
class ReplayRun {
 public:
  ReplayRun();
  ~ReplayRun();
  ReplayRun(const ReplayRun&) = delete;
  ReplayRun& operator=(const ReplayRun&) = delete;

  const std::filesystem::path& run_dir() const { return run_; }
  std::filesystem::path home_dir() const { return root_ / "home"; }
  std::filesystem::path tmp_dir() const { return root_ / "tmp"; }

  // Runs iqtest-replay with `options` (such as --driver 0) and `script` in run/.
  ProcessResult Run(const std::string& script, const std::vector<std::string>& options = {});
  // The same with whatever is at `script_path` as the script (a FIFO, say).
  ProcessResult RunScriptAt(const std::filesystem::path& script_path,
                            const std::vector<std::string>& options = {});
  // Where Run writes its script.
  std::filesystem::path script_path() const { return root_ / "out" / "script.txt"; }
  // Later runs get at most this much address space (ulimit -v); 0: no limit.
  void LimitAddressSpace(std::size_t bytes) { address_space_bytes_ = bytes; }

 private:
  std::size_t address_space_bytes_ = 0;
  TempDir root_;  // removed when the run goes
  std::filesystem::path run_;
};

}  // namespace iq::test
