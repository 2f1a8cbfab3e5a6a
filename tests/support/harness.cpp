#include "support/harness.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "program/start_graphics.h"

namespace iq::test {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("IQTEST_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::filesystem::path BinaryDir() {
  const char* dir = std::getenv("IQTEST_BINARY_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

void MachineTest::SetUp() {
  old_dir_ = std::filesystem::current_path();
  std::random_device random;
  temp_dir = std::filesystem::temp_directory_path() /
             ("iqtest-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(temp_dir);
  std::filesystem::current_path(temp_dir);
  for (const char* name : {kDriverFileName, kTriplexFileName}) {
    if (std::filesystem::exists(SourceDir() / "data" / name)) CopyDataFile(name);
  }
  session_.emplace(host);
  state = ProgramState{};
}

void MachineTest::TearDown() {
  session_.reset();
  std::filesystem::current_path(old_dir_);
  std::error_code ignored;
  std::filesystem::remove_all(temp_dir, ignored);
}

void MachineTest::CopyDataFile(const std::string& name) {
  std::filesystem::copy_file(SourceDir() / "data" / name, temp_dir / name,
                             std::filesystem::copy_options::overwrite_existing);
}

void MachineTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(temp_dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void MachineTest::WriteFile(const std::string& name, const std::string& bytes) {
  WriteFile(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void MachineTest::StartGraphics(int16_t driver) {
  host.options().driver = driver;
  ASSERT_TRUE(iq::StartGraphics())
      << "graphics did not start (is data/" << kDriverFileName << " there?)";
}

RunResult MachineTest::Run(const std::function<void()>& fn, int64_t limit_ms) {
  RunResult result;
  host.SetLimit(VirtualNow_us() + limit_ms * 1000);
  try {
    fn();
    result.returned = true;
  } catch (const ProgramEnd& end) {
    result.ended = end;
  } catch (const VirtualTimeLimit&) {
    result.timed_out = true;
  }
  host.SetLimit(HeadlessHost::Options{}.limit_us + VirtualNow_us());
  result.virtual_us = VirtualNow_us();
  return result;
}

void MachineTest::KeyAt(int64_t ms, uint8_t byte) {
  host.At(VirtualNow_us() + ms * 1000, [byte] { PushKeyByte(byte); });
}

void MachineTest::ExtendedKeyAt(int64_t ms, uint8_t scan_code) {
  host.At(VirtualNow_us() + ms * 1000, [scan_code] { PushExtendedKey(scan_code); });
}

void MachineTest::MouseAt(int64_t ms, int x, int y, uint16_t buttons) {
  host.At(VirtualNow_us() + ms * 1000, [x, y, buttons] {
    SetMousePosition(x, y);
    SetMouseButtons(buttons);
  });
}

int MachineTest::Pixel(int x, int y) const { return GetPixel(x, y); }

int MachineTest::CountColor(int x1, int y1, int x2, int y2, int color) const {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += GetPixel(x, y) == color;
  return count;
}

std::vector<uint8_t> MachineTest::Snapshot() const { return Screen().pixels; }

}  // namespace iq::test
