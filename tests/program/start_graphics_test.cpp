// Graphics started as the program starts them: alone, StartGraphics leaves
// the same driver, mode and rendition as a whole run leaves when its
// graphics have started, for every adapter a headless host can report; and
// it reads the driver file from the directory it is given.
#include "program/start_graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "fixtures/run/run_files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

struct Started {
  int16_t graphDriver = -99;
  int16_t graphMode = -99;
  int16_t colorDisplay = -99;
  bool active = false;
  bool operator==(const Started&) const = default;
};

Started Now() { return {state.graphDriver, state.graphMode, state.colorDisplay, GraphicsActive()}; }

void PrintTo(const Started& s, std::ostream* out) {
  *out << "driver " << s.graphDriver << " mode " << s.graphMode << " colorDisplay "
       << s.colorDisplay << (s.active ? " active" : " inactive");
}

// The tests name iq::StartGraphics in full: the fixture has a StartGraphics
// of its own, which also sets the adapter the host reports.
class StartGraphicsTest : public test::MachineTest {
 protected:
  // What a whole run has set at its first hand-over with graphics active,
  // or, where graphics never start, when the run has ended.
  Started AsAWholeRunStarts() {
    Started seen;
    bool caught = false;
    host.SetWatcher([&](int64_t, bool) {
      if (caught || !GraphicsActive()) return;
      caught = true;
      seen = Now();
      throw ProgramEnd{0, "", ProgramEnd::Stream::kNone};
    });
    testing::internal::CaptureStdout();  // where graphics fail, the run says so
    const test::RunResult run = Run([&] { RunProgram(host); }, 30'000);
    testing::internal::GetCapturedStdout();
    host.SetWatcher(nullptr);
    EXPECT_TRUE(run.returned);
    return caught ? seen : Now();
  }
};

// Every number the host may report, from one below "none" (kDetect) to one
// above the last adapter: the adapters 1..10 start graphics, the rest not.
TEST_F(StartGraphicsTest, SetsWhatAWholeRunSetsForEveryAdapter) {
  test::WriteRunFiles();
  for (int16_t driver = kDetect - 1; driver <= kPc3270 + 1; ++driver) {
    SCOPED_TRACE("driver " + std::to_string(driver));
    const bool adapter = driver >= kCga && driver <= kPc3270;
    host.options().driver = driver;
    ResetMachine();
    state = ProgramState{};
    const bool started = iq::StartGraphics();
    const Started alone = Now();
    EXPECT_EQ(started, adapter);
    EXPECT_EQ(alone.active, adapter);
    EXPECT_EQ(alone, AsAWholeRunStarts());
  }
}

TEST_F(StartGraphicsTest, ReadsTheDriverFileFromTheDirectoryItIsGiven) {
  std::filesystem::create_directory(temp_dir / "kernel");
  std::filesystem::rename(temp_dir / kDriverFileName, temp_dir / "kernel" / kDriverFileName);
  EXPECT_FALSE(iq::StartGraphics());
  EXPECT_EQ(GraphResult(), kGrFileNotFound);
  EXPECT_TRUE(iq::StartGraphics("kernel"));
  EXPECT_EQ(Screen().width_px, 640);
  EXPECT_EQ(Screen().height_px, 350);
}

}  // namespace
}  // namespace iq
