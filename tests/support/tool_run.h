// For tests that run the project's tools as programs: reading files, a
// temporary folder, and running a command with its output captured.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace iq::test {

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "iq-test-") {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            (prefix + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

struct ToolRun {
  int exit_code = -1;
  std::string output;
  std::string errors;
};

// Runs `command` (arguments single-quoted for the shell) with `environment`
// assignments before it, capturing its output streams in `dir`.
inline ToolRun RunCommand(const std::vector<std::string>& command, const TempDir& dir,
                          const std::vector<std::string>& environment = {}) {
  std::string line = "env";
  for (const std::string& assignment : environment) line += " '" + assignment + "'";
  for (const std::string& word : command) line += " '" + word + "'";
  line += " >'" + (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(line.c_str());
  ToolRun run;
  run.exit_code = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  run.output = ReadText(dir / "stdout.txt");
  run.errors = ReadText(dir / "stderr.txt");
  return run;
}

// A run of a real binary that has not ended after this long hangs: the alarm
// that EnterChild sets ends it, so the test fails instead of waiting for ever
// (whole runs take well under a second).
inline constexpr unsigned kChildHang_s = 60;

// In a child just forked to run a binary: standard output and error go to
// `out` and `err`, `dir` becomes the current directory and the hang alarm is
// set. False when any of it failed (the child then ends with 127).
inline bool EnterChild(const std::filesystem::path& dir, const std::filesystem::path& out,
                       const std::filesystem::path& err) {
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 ||
      ::chdir(dir.c_str()) != 0) {
    return false;
  }
  ::close(out_fd);
  ::close(err_fd);
  ::alarm(kChildHang_s);
  return true;
}

// How a run of a real binary ended and what it wrote.
struct ProcessResult {
  int exit_code = -1;  // -1: killed by a signal or could not start
  int signal = 0;      // the signal that ended it (SIGALRM: it hung)
  std::string out;     // standard output
  std::string err;     // standard error
};

// Waits for `child` (from fork; negative when the fork failed) and reads the
// captures of its output streams it wrote to `out` and `err`.
inline ProcessResult WaitForChild(pid_t child, const std::filesystem::path& out,
                                  const std::filesystem::path& err) {
  ProcessResult result;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return result;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = ReadText(out);
  result.err = ReadText(err);
  return result;
}

}  // namespace iq::test
