// The real iqtest binary: without a display it says so in one line and ends
// at once; on SDL's dummy driver (asked for by name) a FIFO among the data
// files does not block it, and each ending signal ends it in order with
// 128 + the signal, even one that arrives while it starts.
// Each run has a scratch folder with the data files, and writes nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/end_signals.h"
#include "support/harness.h"
#include "support/tool_paths.h"
#include "support/tool_run.h"

namespace iq {
namespace {

namespace fs = std::filesystem;

using test::ProcessResult;
using test::ReadText;

// Scratch folders: run/ with the data files (the current directory),
// out/ with the captures, xdg/ as an empty runtime directory.
class WindowBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"run", "out", "xdg"}) fs::create_directories(root_ / sub);
    for (const fs::directory_entry& entry : fs::directory_iterator(test::SourceDir() / "data")) {
      fs::copy_file(entry.path(), root_ / "run" / entry.path().filename());
    }
  }

  // Runs iqtest with `environment` changes (no value: unset); with
  // `signal_number`, sends it at once, while the ending signals are still
  // blocked in the new process (they wait until the program unblocks them).
  ProcessResult Run(const std::map<std::string, std::optional<std::string>>& environment,
                    int signal_number = 0) {
    const fs::path out = root_ / "out" / "stdout.txt";
    const fs::path err = root_ / "out" / "stderr.txt";
    sigset_t end_set, old_set;
    sigemptyset(&end_set);
    for (const int s : EndSignals::kSignals) sigaddset(&end_set, s);
    sigprocmask(SIG_BLOCK, &end_set, &old_set);
    const std::string program = test::ToolPath("iqtest");
    const pid_t child = ::fork();
    if (child == 0) {
      if (!test::EnterChild(root_ / "run", out, err)) ::_exit(127);
      for (const auto& [name, value] : environment) {
        if (value) {
          ::setenv(name.c_str(), value->c_str(), 1);
        } else {
          ::unsetenv(name.c_str());
        }
      }
      // As a program started from a terminal gets them (a test run in the
      // background may have inherited some as ignored).
      for (const int s : EndSignals::kSignals) std::signal(s, SIG_DFL);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (child > 0 && signal_number != 0) ::kill(child, signal_number);
    sigprocmask(SIG_SETMASK, &old_set, nullptr);
    return test::WaitForChild(child, out, err);
  }

  std::string Xdg() const { return (root_ / "xdg").string(); }

  // The names in run/ with their bytes (only regular files are read).
  std::map<std::string, std::string> RunFolder() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "run")) {
      files[entry.path().filename().string()] =
          entry.is_regular_file() ? ReadText(entry.path()) : "not a regular file";
    }
    return files;
  }

 protected:
  test::TempDir root_{"iqtest-window-"};
};

TEST_F(WindowBinaryTest, WithoutADisplayItSaysSoInOneLineAndEnds) {
  const std::string kReport = "iqtest: cannot open the window: no display to show it on (tried ";
  const struct {
    const char* what;
    std::map<std::string, std::optional<std::string>> environment;
  } kCases[] = {
      {"no display named",
       {{"DISPLAY", {}},
        {"WAYLAND_DISPLAY", {}},
        {"SDL_VIDEODRIVER", {}},
        {"XDG_RUNTIME_DIR", Xdg()}}},
      {"no display named, no runtime directory",
       {{"DISPLAY", {}},
        {"WAYLAND_DISPLAY", {}},
        {"SDL_VIDEODRIVER", {}},
        {"XDG_RUNTIME_DIR", {}}}},
      {"a display without a server",
       {{"DISPLAY", ":4093"},
        {"WAYLAND_DISPLAY", "iqtest-none"},
        {"SDL_VIDEODRIVER", {}},
        {"XDG_RUNTIME_DIR", Xdg()}}},
  };
  const auto before = RunFolder();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = Run(c.environment);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err.rfind(kReport, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(RunFolder(), before);
}

// A FIFO in place of a data file no longer blocks the window in its open:
// the driver file's makes the graphics start fail (the first drawing ends
// the program), the title picture's is a file that cannot be opened.
TEST_F(WindowBinaryTest, AFifoForADataFileDoesNotBlockTheWindow) {
  const struct {
    const char* file;
    int exit_code;
    const char* out;
    const char* err;
  } kCases[] = {
      {"IQVGA.DRV", 1, "BGI Error: Graphics not initialized (use InitGraph)\n", ""},
      {"OBR1.OBR", 5, "", "Runtime error 005 at open OBR1.OBR.\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const fs::path path = root_ / "run" / c.file;
    const std::string bytes = ReadText(path);
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const ProcessResult run = Run({{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
  }
}

TEST_F(WindowBinaryTest, EndingSignalsEndItInOrder) {
  const auto before = RunFolder();
  for (const int signal_number : EndSignals::kSignals) {
    SCOPED_TRACE(signal_number);
    const ProcessResult run = Run({{"SDL_VIDEODRIVER", "dummy"}}, signal_number);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_code, 128 + signal_number);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(RunFolder(), before);
}

}  // namespace
}  // namespace iq
