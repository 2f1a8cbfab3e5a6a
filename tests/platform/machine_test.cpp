// The power-on reset: whatever a run left in the machine, ResetMachine puts
// back the state machine.h describes, keeps what ties it to its host, and
// raises nothing, not even for a channel whose close would fail.
#include "platform/machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/kernel_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/program_end.h"
#include "platform/screen_kind.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;
using test::RunResult;

static_assert(noexcept(ResetMachine()));

int screens_heard = 0;  // changes the screen observer was told of

class MachineResetTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    screens_heard = 0;
    SetScreenObserver([](ScreenKind) { ++screens_heard; });
  }
  void TearDown() override {
    SetScreenObserver(nullptr);
    MachineTest::TearDown();
  }

  // Opens `name` on `channel` and closes its descriptor behind the
  // channel's back, so that closing the channel fails as a vanished disk
  // would make it fail.
  void OpenWithLostDescriptor(FileChannel& channel, const std::string& name) {
    WriteFile(name, std::string("xyz"));
    channel.Open(name);
    const std::filesystem::path file = std::filesystem::canonical(temp_dir / name);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path(), error) == file) {
        ASSERT_EQ(::close(std::stoi(entry.path().filename().string())), 0);
        return;
      }
    }
    FAIL() << "no descriptor open on " << file;
  }
};

TEST_F(MachineResetTest, EveryPartReturnsToPowerOnAndTheHostsPartStays) {
  // A run in the middle of things, each part checked to be away from its
  // power-on state.
  host.options().driver = kHercMono;
  int16_t driver = kDetect, mode = 0;
  InitGraph(driver, mode, "");
  ASSERT_TRUE(GraphicsActive());
  ASSERT_EQ(Screen().width_px, 720);
  ASSERT_EQ(DisplayColor(kBlue), (Rgb{0xFF, 0xFF, 0xFF}));
  SetColor(kRed);
  SetBkColor(kBlue);
  SetTextStyle(kTriplexFont, 0, 4);
  ASSERT_NE(TextWidth("ab"), 16);
  Bar(0, 0, 50, 50);
  SetViewPort(5, 5, 1, 1, true);  // refused: GraphResult has an error to tell
  WriteFile("q.iqc", std::string("abc"));
  QuestionChannel().Open("q.iqc");
  QuestionChannel().ReadByte();
  OpenWithLostDescriptor(PictureChannel(), "p.obr");
  PushKeyByte('x');
  PushExtendedKey(kScanUp);
  PushExtendedKey(kScanDown);
  ReadKey();
  ReadKey();  // the 0 of the up arrow: its scan code is kept
  ASSERT_EQ(PendingKeyBytes(), 3u);
  MouseShow();
  ASSERT_TRUE(Pointer().Visible());
  SetMousePosition(600, 300);
  SetMouseButtons(3);
  SetMousePresent(false);
  ShowingScreen(ScreenKind::kQuestion);
  ASSERT_EQ(screens_heard, 1);
  BusyWait(1000);
  const uint64_t generation = Drawn().Generation();
  ClearDrawn();

  ResetMachine();

  EXPECT_EQ(VirtualNow_us(), 0);
  EXPECT_EQ(&CurrentHost(), &host);
  EXPECT_FALSE(GraphicsActive());
  EXPECT_TRUE(InTextMode());
  EXPECT_EQ(Screen().width_px, 640);
  EXPECT_EQ(Screen().height_px, 350);
  EXPECT_EQ(Screen().colors, 16);
  EXPECT_TRUE(std::all_of(Screen().pixels.begin(), Screen().pixels.end(),
                          [](uint8_t pixel) { return pixel == 0; }));
  EXPECT_GT(Drawn().Generation(), generation) << "the generation counts on";
  EXPECT_EQ(std::vector<PictureArea>(Drawn().Areas().begin(), Drawn().Areas().end()),
            (std::vector<PictureArea>{{0, 0, 639, 349}}))
      << "the cleared screen is there to be shown";
  const PaletteColour blue = kStandardPalette[kBlue];
  EXPECT_EQ(DisplayColor(kBlue), (Rgb{blue.r, blue.g, blue.b}));
  EXPECT_EQ(PendingKeyBytes(), 0u);
  EXPECT_TRUE(MousePresent());
  EXPECT_EQ(Pointer().x, 320);
  EXPECT_EQ(Pointer().y, 175);
  EXPECT_EQ(Pointer().buttons, 0);
  EXPECT_EQ(Pointer().visibility, -1);
  EXPECT_FALSE(QuestionChannel().IsOpen());
  EXPECT_FALSE(PictureChannel().IsOpen());
  EXPECT_EQ(CurrentScreen(), ScreenKind::kNone);
  EXPECT_EQ(screens_heard, 1) << "a reset tells no one";
  // The kernel's settings, read without graphics (these calls charge time).
  EXPECT_EQ(GraphResult(), kGrOk);
  EXPECT_EQ(GetColor(), kWhite);
  EXPECT_EQ(GetBkColor(), kBlack);
  EXPECT_EQ(TextWidth("ab"), 16);
  EXPECT_EQ(TextHeight("ab"), 8);
  ShowingScreen(ScreenKind::kTitle);
  EXPECT_EQ(screens_heard, 2) << "the observer stays installed";
}

// The lost descriptor makes a close fail: the program's own close reports
// it, a reset closes without a word.
TEST_F(MachineResetTest, AFailingCloseRaisesOnlyWhenTheProgramCloses) {
  const struct {
    const char* what;
    void (*close)();
    const char* message;  // of the run-time error, or none
  } kCases[] = {
      {"the program's close", [] { PictureChannel().Close(); },
       "Runtime error 100 at close p.obr."},
      {"a reset", [] { ResetMachine(); }, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    OpenWithLostDescriptor(PictureChannel(), "p.obr");
    const RunResult run = Run(c.close);
    EXPECT_FALSE(PictureChannel().IsOpen());
    if (c.message == nullptr) {
      EXPECT_TRUE(run.returned);
      EXPECT_FALSE(run.ended.has_value());
    } else {
      ASSERT_TRUE(run.ended.has_value());
      EXPECT_EQ(run.ended->code, 100);
      EXPECT_EQ(run.ended->message, c.message);
    }
  }
}

}  // namespace
}  // namespace iq
