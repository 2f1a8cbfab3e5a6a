// The age entry: its step rules, its text, the panel it draws, the blink
// cycle of its frame and the keys it reads.
#include "evaluation/age_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/run/input_script.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

// Every age the entry can reach: 8.0, 8.5, ..., 14.0, then 15, 16, ..., 150.
std::vector<double> ReachableAges() {
  std::vector<double> ages;
  for (double a = 8.0; a <= 14.0; a += 0.5) ages.push_back(a);
  for (double a = 15.0; a <= 150.0; a += 1.0) ages.push_back(a);
  return ages;
}

struct StepRow {
  uint8_t key;
  double from_lo, from_hi;  // inclusive range of the starting age
  double change;
};
// The table of steps, row by row.
constexpr StepRow kStepRows[] = {
    {kScanDown, 8.0, 8.0, 0.0}, {kScanDown, 8.5, 14.0, -0.5}, {kScanDown, 15.0, 150.0, -1.0},
    {kScanUp, 8.0, 13.5, +0.5}, {kScanUp, 14.0, 149.0, +1.0}, {kScanUp, 150.0, 150.0, 0.0},
};

TEST(AgeStepTest, EveryReachableAgeStepsByTheTable) {
  for (const double age : ReachableAges()) {
    for (const uint8_t key : {kScanDown, kScanUp}) {
      int rows = 0;
      for (const StepRow& row : kStepRows) {
        if (row.key != key || age < row.from_lo || age > row.from_hi) continue;
        ++rows;
        EXPECT_EQ(StepAge(age, key), age + row.change) << "age " << age << " key " << int{key};
      }
      EXPECT_EQ(rows, 1) << "age " << age;
    }
  }
  EXPECT_EQ(StepAge(15.0, kScanDown), 14.0);
  EXPECT_EQ(StepAge(14.0, kScanUp), 15.0);
}

TEST(AgeStepTest, OtherBytesChangeNothing) {
  for (int b = 0; b < 256; ++b) {
    if (b == kScanUp || b == kScanDown) continue;
    for (const double age : {8.0, 13.5, 14.0, 18.0, 150.0}) {
      EXPECT_EQ(StepAge(age, static_cast<uint8_t>(b)), age) << "byte " << b;
    }
  }
}

TEST(AgeStepTest, TextHasWidthThreeAndOneDecimal) {
  const struct {
    double age;
    const char* text;
  } kTexts[] = {{8.0, "8.0"},   {8.5, "8.5"},   {13.5, "13.5"},  {14.0, "14.0"},
                {15.0, "15.0"}, {18.0, "18.0"}, {150.0, "150.0"}};
  for (const auto& t : kTexts) EXPECT_EQ(AgeText(t.age), t.text);
}

class AgeEntryTest : public test::MachineTest {
 protected:
  // Virtual time the panel takes to draw before the loop starts (the dotted
  // background is a flood fill of most of the screen), measured by a run
  // that ENTER ends in its first pass.
  int64_t PanelDrawMs() {
    StartGraphics();
    PushKeyByte(kKeyEnter);
    const int64_t start_us = VirtualNow_us();
    EXPECT_TRUE(Run(AgeEntry).returned);
    return (VirtualNow_us() - start_us) / 1000;
  }

  // Keys at 40 ms intervals from the loop's start on: each reaches a pass of its own.
  void KeysEvery40ms(const std::vector<uint8_t>& keys) {
    int64_t at_ms = panel_ms_ + 40;
    for (const uint8_t key : keys) {
      KeyAt(at_ms, key);
      at_ms += 40;
    }
    KeyAt(at_ms, kKeyEnter);
  }
  void SetUp() override {
    MachineTest::SetUp();
    panel_ms_ = PanelDrawMs();
  }
  static std::vector<uint8_t> Repeat(uint8_t key, int times) {
    return std::vector<uint8_t>(static_cast<std::size_t>(times), key);
  }

  int64_t panel_ms_ = 0;
};

TEST_F(AgeEntryTest, KeySequencesStepTheAge) {
  const struct {
    const char* name;
    std::vector<uint8_t> keys;
    const char* ageText;
  } kCases[] = {
      {"ENTER at once", {}, "18.0"},
      {"down to 14", Repeat('P', 4), "14.0"},
      {"down past 14 in half years", Repeat('P', 5), "13.5"},
      {"down stops at 8", Repeat('P', 25), "8.0"},
      {"up from 13.5", {'P', 'P', 'P', 'P', 'P', 'H'}, "14.0"},
      {"up from 14 to 15", {'P', 'P', 'P', 'P', 'H'}, "15.0"},
      {"down from 15 to 14", {'P', 'P', 'P', 'P', 'H', 'P'}, "14.0"},
      {"up to 149", Repeat('H', 131), "149.0"},
      {"up to 150", Repeat('H', 132), "150.0"},
      {"up stops at 150", Repeat('H', 140), "150.0"},
      {"extended arrows, the 0 does nothing", {0, kScanDown, 0, kScanDown, 0, kScanUp}, "17.0"},
      {"other keys change nothing", {'x', ' ', 'K', 'M', 0}, "18.0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StartGraphics();
    KeysEvery40ms(c.keys);
    ASSERT_TRUE(Run(AgeEntry).returned);
    EXPECT_EQ(state.ageText, c.ageText);
    EXPECT_EQ(state.age, std::stod(c.ageText));
    EXPECT_EQ(PendingKeyBytes(), 0u);
  }
}

// A key already waiting is the entry's first key; with two waiting, the
// first pass's read replaces the first one before it acts.
TEST_F(AgeEntryTest, AWaitingKeyIsTheFirstKey) {
  StartGraphics();
  PushKeyByte(kKeyEnter);
  const int64_t start_us = VirtualNow_us();
  const test::RunResult result = Run(AgeEntry);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(state.ageText, "18.0");
  EXPECT_LT(result.virtual_us - start_us, (panel_ms_ + 40) * 1000) << "accepted in the first pass";

  StartGraphics();
  PushExtendedKey(kScanDown);
  KeyAt(panel_ms_ + 200, kKeyEnter);
  ASSERT_TRUE(Run(AgeEntry).returned);
  EXPECT_EQ(state.ageText, "17.0");
}

TEST_F(AgeEntryTest, EscThenNGoesOnWithTheSameAge) {
  StartGraphics();
  const int64_t t = panel_ms_;
  KeyAt(t + 40, 'P');
  KeyAt(t + 80, kKeyEsc);
  KeyAt(t + 300, 'n');
  KeyAt(t + 400, 'P');
  KeyAt(t + 440, kKeyEnter);
  ASSERT_TRUE(Run(AgeEntry).returned);
  EXPECT_EQ(state.ageText, "16.0");
}

TEST_F(AgeEntryTest, EscThenAEndsTheProgram) {
  StartGraphics();
  KeyAt(panel_ms_ + 40, kKeyEsc);
  KeyAt(panel_ms_ + 300, 'A');
  const test::RunResult result = Run(AgeEntry);
  ASSERT_TRUE(result.ended.has_value());
  EXPECT_EQ(result.ended->code, 0);
  EXPECT_TRUE(InTextMode());
}

struct PanelProbe {
  int x, y;
  int colour;  // colour display
  int mono;
};
constexpr PanelProbe kPanelProbes[] = {
    {40, 290, 15, 15},   // front face outline
    {520, 305, 0, 0},    // black front face
    {60, 288, 15, 15},   // top face
    {542, 300, 15, 15},  // right face
    {180, 304, 14, 15},  // up arrow shaft
    {183, 303, 14, 15},  // up arrow head
    {205, 304, 14, 15},  // down arrow shaft
    {208, 305, 14, 15},  // down arrow head
    {0, 0, 9, 15},       // close dots: the pattern's first pixel
    {1, 0, 0, 0},
};

TEST_F(AgeEntryTest, DrawsThePanelPromptAndArrows) {
  for (const int16_t driver : {kVga, kEga64}) {
    SCOPED_TRACE(driver);
    StartGraphics(driver);
    KeyAt(40, kKeyEnter);
    ASSERT_TRUE(Run(AgeEntry).returned);
    const bool colour = state.colorDisplay == 1;
    for (const PanelProbe& p : kPanelProbes) {
      EXPECT_EQ(Pixel(p.x, p.y), colour ? p.colour : p.mono) << p.x << "," << p.y;
    }
    // The prompt in white from x 50, the blanks at 154..249 left for the arrows.
    EXPECT_GT(CountColor(50, 300, 153, 307, 15), 0);
    EXPECT_EQ(CountColor(186, 300, 199, 307, 15), 0);
    EXPECT_GT(CountColor(250, 300, 385, 307, 15), 0);
    // Neither dots nor text between the prompt and the number.
    EXPECT_EQ(CountColor(390, 291, 440, 314, 0), 51 * 24);
  }
}

// The number is drawn once more after the loop in the colour of the last
// pass: yellow when the frame was drawn, light green when it was erased.
TEST_F(AgeEntryTest, FinalNumberTakesTheFramesPhaseColour) {
  for (const int enter_ms : {40, 200, 500, 900}) {
    SCOPED_TRACE(enter_ms);
    StartGraphics();
    KeyAt(enter_ms, kKeyEnter);
    ASSERT_TRUE(Run(AgeEntry).returned);
    const bool frame_drawn = Pixel(446, 294) == 14;
    const int number_colour = frame_drawn ? 14 : 10;
    EXPECT_GT(CountColor(450, 300, 481, 307, number_colour), 0);
    EXPECT_EQ(CountColor(450, 300, 538, 312, frame_drawn ? 10 : 14), 0);
    EXPECT_EQ(Pixel(445, 293), frame_drawn ? 14 : 0);
  }
}

// Frame drawn in the first 10 passes, erased in 31, then 30 drawn and 31
// erased over and over; one cycle lasts 0.6 to 2 s.
TEST_F(AgeEntryTest, FrameBlinksTenThenThirtyOneThirtyPasses) {
  StartGraphics();
  test::PassRecorder recorder(host, [] { return GetPixel(446, 294) == 14; });
  recorder.StartWhen([] { return true; });
  recorder.AtPass(250, [] { PushKeyByte(kKeyEnter); });
  ASSERT_TRUE(Run(AgeEntry).returned);
  // Samples 1 and 2 (before the loop and at the first pass's poll) show no frame.
  const auto runs = recorder.Runs();
  ASSERT_GE(runs.size(), 6u);
  EXPECT_EQ(runs[0], std::make_pair(false, 2));
  EXPECT_EQ(runs[1], std::make_pair(true, 10));
  EXPECT_EQ(runs[2], std::make_pair(false, 31));
  EXPECT_EQ(runs[3], std::make_pair(true, 30));
  EXPECT_EQ(runs[4], std::make_pair(false, 31));
  EXPECT_EQ(runs[5], std::make_pair(true, 30));
  const auto& samples = recorder.Samples();
  const int64_t cycle_us = samples[2 + 10 + 31 + 30 + 31].at_us - samples[2 + 10 + 31].at_us;
  EXPECT_GE(cycle_us, 600'000);
  EXPECT_LE(cycle_us, 2'000'000);
}

}  // namespace
}  // namespace iq
