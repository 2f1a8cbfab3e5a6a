// Test fixture for everything that runs on the machine: a fresh machine with
// a headless host, a fresh ProgramState, and a temporary current directory
// holding the kernel's data files (driver and font) from data/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/headless_host.h"
#include "platform/hosts/headless_session.h"
#include "platform/program_end.h"
#include "state/program_state.h"

namespace iq::test {

// The repository's root (from IQTEST_SOURCE_DIR, set by CTest).
std::filesystem::path SourceDir();
// The build directory (from IQTEST_BINARY_DIR).
std::filesystem::path BinaryDir();

// How a run ended.
struct RunResult {
  bool returned = false;            // the function returned normally
  std::optional<ProgramEnd> ended;  // the program ended (exit code, message)
  bool timed_out = false;           // virtual time limit reached
  int64_t virtual_us = 0;           // virtual time at the end
};

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies a file of data/ into the current (temporary) directory.
  void CopyDataFile(const std::string& name);
  // Writes a file into the current directory.
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
  void WriteFile(const std::string& name, const std::string& bytes);

  // Has the host report adapter `driver` and starts graphics as the program
  // does (StartGraphics), setting state.graphDriver, graphMode and colorDisplay.
  void StartGraphics(int16_t driver = 9);

  // Runs `fn` on the machine until it returns, the program ends, or
  // `limit_ms` of virtual time pass (counted from now).
  RunResult Run(const std::function<void()>& fn, int64_t limit_ms = 600'000);

  // Schedules input at a virtual time in ms from now.
  void KeyAt(int64_t ms, uint8_t byte);
  void ExtendedKeyAt(int64_t ms, uint8_t scan_code);
  void MouseAt(int64_t ms, int x, int y, uint16_t buttons);

  // Colour index at absolute screen (x, y).
  int Pixel(int x, int y) const;
  // Counts the pixels of `color` in the screen rectangle (x1, y1)-(x2, y2).
  int CountColor(int x1, int y1, int x2, int y2, int color) const;
  // A copy of the whole framebuffer.
  std::vector<uint8_t> Snapshot() const;

  HeadlessHost host;
  std::filesystem::path temp_dir;

 private:
  std::filesystem::path old_dir_;
  std::optional<HeadlessSession> session_;  // the machine on `host`, SetUp to TearDown
};

}  // namespace iq::test
