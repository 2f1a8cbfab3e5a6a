// The ESC dialog: save, draw, blink, A ends the program, N restores.
#include "screens/quit_dialog.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "state/program_state.h"
#include "support/harness.h"

// Lets a test make the heap refuse the dialog's buffer.
std::atomic<bool> refuse_nothrow_arrays{false};

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse_nothrow_arrays) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace iq {
namespace {

class QuitDialogTest : public test::MachineTest {
 protected:
  void Start(int16_t driver) {
    StartGraphics(driver);
    state.quitSaveSize = ImageSize(220, 160, 420, 200);
  }

  // Something under the dialog worth restoring: every colour in bands.
  void BusyScreen() {
    for (int y = 0; y < 350; ++y) {
      SetColor(y % 16);
      Line(0, y, 639, y);
    }
    SetFillStyle(9, 14);
    Bar(230, 150, 410, 210);
    SetColor(15);
  }
};

TEST_F(QuitDialogTest, EscThenNRestoresTheScreenPixelForPixel) {
  for (const int16_t driver : {kVga, kEgaMono}) {
    SCOPED_TRACE(driver);
    Start(driver);
    BusyScreen();
    const std::vector<uint8_t> before = Snapshot();
    MouseShow();
    KeyAt(1500, 'N');
    state.lastKey = 77;
    const test::RunResult run = Run(ConfirmQuit, 5000);
    ASSERT_TRUE(run.returned);
    EXPECT_GE(run.virtual_us, 1'500'000);  // it waited for the key
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Pointer().Visible());
    EXPECT_EQ(state.lastKey, 0);
    EXPECT_EQ(state.lastByte, 'N');
    MouseHide();
  }
}

TEST_F(QuitDialogTest, PointerKeepsTheVisibilityItHadOnEntry) {
  Start(kVga);
  ASSERT_FALSE(Pointer().Visible());
  PushKeyByte('n');
  ASSERT_TRUE(Run(ConfirmQuit, 1000).returned);
  EXPECT_EQ(Pointer().visibility, -1);
  MouseShow();
  PushKeyByte('n');
  ASSERT_TRUE(Run(ConfirmQuit, 1000).returned);
  EXPECT_EQ(Pointer().visibility, 0);
}

TEST_F(QuitDialogTest, DrawsItsBoxFramesAndTextsInEachRendition) {
  struct Case {
    int16_t driver;
    int outer, lit;
  };
  for (const Case c : {Case{kVga, 12, 14}, Case{kEgaMono, 15, 15}}) {
    SCOPED_TRACE(c.driver);
    Start(c.driver);
    BusyScreen();
    std::vector<uint8_t> during;
    host.At(VirtualNow_us() + 700'000, [&] { during = Snapshot(); });
    KeyAt(1000, 'n');
    ASSERT_TRUE(Run(ConfirmQuit, 3000).returned);
    ASSERT_FALSE(during.empty());
    const auto at = [&](int x, int y) { return during[static_cast<size_t>(y * 640 + x)]; };
    EXPECT_EQ(at(220, 160), 0);  // the box's own edge is cleared
    EXPECT_EQ(at(221, 180), c.outer);
    EXPECT_EQ(at(222, 180), c.outer);
    EXPECT_EQ(at(223, 180), 0);
    EXPECT_EQ(at(418, 198), c.outer);
    // The caron of "skončit" (c = 354) in the text colour or dark.
    const int caron = at(347, 170);
    EXPECT_TRUE(caron == c.lit || caron == 0) << caron;
  }
}

TEST_F(QuitDialogTest, InnerFrameBlinksFourDarkAndSixLitPassesPerPeriod) {
  Start(kVga);
  const int64_t start_us = VirtualNow_us();
  // A pass draws the inner frame first: the virtual times at which its
  // pixel turns lit and turns dark mark the phases.
  std::vector<int64_t> lit_onsets_us, dark_onsets_us;
  int previous = -1;
  host.SetWatcher([&](int64_t now_us, bool) {
    const int p = Pixel(225, 180);
    if (p == 14 && previous != 14) lit_onsets_us.push_back(now_us);
    if (p == 0 && previous == 14) dark_onsets_us.push_back(now_us);
    previous = p;
  });
  const test::RunResult run = Run(ConfirmQuit, 5000);
  host.SetWatcher(nullptr);
  ASSERT_TRUE(run.timed_out);  // no key: it keeps blinking
  ASSERT_GE(lit_onsets_us.size(), 3u);
  ASSERT_GE(dark_onsets_us.size(), 2u);
  const int64_t period_us = lit_onsets_us[2] - lit_onsets_us[1];
  EXPECT_GE(period_us, 400'000);
  EXPECT_LE(period_us, 1'200'000);
  RecordProperty("quit_blink_period_us", static_cast<int>(period_us));
  // The first four passes are dark; then six lit passes of ten.
  EXPECT_GE(lit_onsets_us[0] - start_us, period_us * 4 / 10);
  const int64_t lit_us = dark_onsets_us[1] - lit_onsets_us[1];
  EXPECT_NEAR(static_cast<double>(lit_us) / static_cast<double>(period_us), 0.6, 0.05);
}

TEST_F(QuitDialogTest, AOrAEndsTheProgramThroughTheShutdown) {
  struct Case {
    bool extended;
    uint8_t byte;
  };
  // F7 arrives as 0 and 65, and 65 is "A".
  for (const Case c : {Case{false, 'A'}, Case{false, 'a'}, Case{true, 65}}) {
    SCOPED_TRACE(c.byte);
    Start(kVga);
    if (c.extended) {
      ExtendedKeyAt(300, c.byte);
    } else {
      KeyAt(300, c.byte);
    }
    const int text_modes = host.text_mode_entries();
    const test::RunResult run = Run(ConfirmQuit, 3000);
    ASSERT_TRUE(run.ended.has_value());
    EXPECT_EQ(run.ended->code, 0);
    EXPECT_FALSE(GraphicsActive());
    EXPECT_TRUE(InTextMode());
    EXPECT_EQ(host.text_mode_entries(), text_modes + 1);
  }
}

TEST_F(QuitDialogTest, OtherKeysAreReadAndIgnored) {
  Start(kVga);
  for (const uint8_t key : std::vector<uint8_t>{'x', 'Y', 13, 27, 0, 72}) PushKeyByte(key);
  KeyAt(2000, 'n');
  const test::RunResult run = Run(ConfirmQuit, 4000);
  ASSERT_TRUE(run.returned);
  EXPECT_GE(run.virtual_us, 2'000'000);
}

TEST_F(QuitDialogTest, AWaitingNClosesAtOnceAndOneFurtherKeyIsDiscarded) {
  Start(kVga);
  for (const uint8_t key : {'n', 'q', 'r'}) PushKeyByte(key);
  const int64_t start_us = VirtualNow_us();
  const test::RunResult run = Run(ConfirmQuit, 4000);
  ASSERT_TRUE(run.returned);
  EXPECT_LT(run.virtual_us - start_us, 200'000);  // one pass
  ASSERT_EQ(PendingKeyBytes(), 1u);
  EXPECT_EQ(ReadKey(), 'r');
  EXPECT_EQ(state.lastKey, 0);
}

TEST_F(QuitDialogTest, LeavesTheWholeScreenViewportAndTheEmptyFill) {
  Start(kVga);
  SetViewPort(100, 100, 200, 200, true);
  PushKeyByte('N');
  ASSERT_TRUE(Run(ConfirmQuit, 1000).returned);
  SetColor(12);
  PutPixel(5, 5, 12);
  EXPECT_EQ(Pixel(5, 5), 12);  // not at (105, 105)
  SetBkColor(0);
  PutPixel(600, 300, 14);
  Bar(590, 290, 610, 310);  // empty pattern: background colour
  EXPECT_EQ(Pixel(600, 300), 0);
}

TEST_F(QuitDialogTest, WorksWhenTheSaveSizeWasNeverComputed) {
  StartGraphics(kVga);
  state.quitSaveSize = 0;
  BusyScreen();
  const std::vector<uint8_t> before = Snapshot();
  KeyAt(200, 'N');
  ASSERT_TRUE(Run(ConfirmQuit, 2000).returned);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(QuitDialogTest, AHundredDialogsDoNotGrowTheHeap) {
  Start(kVga);
  const auto run_dialog = [&] {
    PushKeyByte('N');
    ASSERT_TRUE(Run(ConfirmQuit, 1000).returned);
  };
  run_dialog();  // first use: static texts and lazy buffers settle
  const size_t in_use = mallinfo2().uordblks;
  for (int i = 0; i < 100; ++i) run_dialog();
  EXPECT_LE(mallinfo2().uordblks, in_use + 1024);
}

TEST_F(QuitDialogTest, AHeapThatCannotSupplyTheBufferIsRunTimeError203) {
  Start(kVga);
  const std::vector<uint8_t> before = Snapshot();
  PushKeyByte('N');
  refuse_nothrow_arrays = true;
  const test::RunResult run = Run(ConfirmQuit, 1000);
  refuse_nothrow_arrays = false;
  ASSERT_TRUE(run.ended.has_value());
  EXPECT_EQ(run.ended->code, 203);
  EXPECT_EQ(run.ended->message.rfind("Runtime error 203 at ", 0), 0u) << run.ended->message;
  EXPECT_EQ(Snapshot(), before);  // nothing drawn
}

}  // namespace
}  // namespace iq
