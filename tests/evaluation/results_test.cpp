// The result screens: category bands, what the summary, the category table
// and the final menu draw, their blink rhythms in passes and in virtual
// time, and the keys they act on.
#include "evaluation/results.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/run/input_script.h"
#include "fixtures/run/run_files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

using Runs = std::vector<std::pair<bool, int>>;

TEST(IqCategoryTest, BandsAtTheirEdges) {
  const struct {
    int iq;
    int category;
  } kEdges[] = {{510, 1}, {141, 1}, {140, 2}, {131, 2}, {130, 3}, {121, 3}, {120, 4}, {111, 4},
                {110, 5}, {101, 5}, {100, 6}, {91, 6},  {90, 7},  {81, 7},  {80, 8},  {71, 8},
                {70, 9},  {51, 9},  {50, 10}, {21, 10}, {20, 11}, {1, 11},  {0, 11}};
  for (const auto& e : kEdges) EXPECT_EQ(IqCategoryOf(e.iq), e.category) << "iq " << e.iq;
}

class ResultsTest : public test::MachineTest {
 protected:
  // Age 18 reads column 12 without correction, so the IQ is the table value.
  void Prepare(int table_value, int16_t driver = kVga) {
    state = ProgramState{};
    ClearKeyBuffer();
    test::WriteBytes("tabvys.iqc", test::ScoreTableBytes([&](int, int) { return table_value; }));
    state.score = 45;
    state.ageText = "18.0";
    StartGraphics(driver);
  }

  // The summary discards one waiting key and the table screen another, so
  // keys pushed before the run go: 2 to leave the summary at its first
  // pass, 4 to reach the menu.
  static void PushEnters(int count) {
    for (int i = 0; i < count; ++i) PushKeyByte(kKeyEnter);
  }

  static Runs FirstRuns(const test::PassRecorder& recorder, std::size_t count) {
    Runs runs = recorder.Runs();
    if (runs.size() > count) runs.resize(count);
    return runs;
  }

  // Virtual time from the start of the `first` lit run to the next lit run.
  static int64_t CycleUs(const test::PassRecorder& recorder, const Runs& runs, std::size_t first) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < first; ++i) start += static_cast<std::size_t>(runs[i].second);
    const std::size_t next = start + static_cast<std::size_t>(runs[first].second) +
                             static_cast<std::size_t>(runs[first + 1].second);
    return recorder.Samples()[next].at_us - recorder.Samples()[start].at_us;
  }

  int Count(int x1, int y1, int x2, int y2, int colour, const std::vector<uint8_t>& pixels) const {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        count += pixels[static_cast<std::size_t>(y * 640 + x)] == colour;
    return count;
  }
};

struct Box {
  int x1, y1, x2, y2;
};
// Where the four values of the summary lie (their text's cells).
constexpr Box kValueBoxes[] = {
    {130, 155, 169, 162},  // ageText "18.0"
    {268, 175, 291, 182},  // iqText
    {268, 115, 283, 122},  // errorsText
    {210, 135, 225, 142},  // correctText
};

// Samples: the discard's poll, the first pass's poll, then one per pass
// showing the pass before: the values are hidden 9 passes, shown 61,
// hidden 19, shown 61.
TEST_F(ResultsTest, SummaryValuesBlinkInTheirBlankRuns) {
  for (const int16_t driver : {kVga, kEgaMono}) {
    SCOPED_TRACE(driver);
    Prepare(113, driver);
    const bool colour = state.colorDisplay == 1;
    const int value_colour = colour ? 10 : 15;
    test::PassRecorder recorder(host,
                                [&] { return CountColor(130, 155, 169, 162, value_colour) > 0; });
    recorder.StartWhen([] { return !state.iqText.empty(); });
    std::vector<uint8_t> shown, hidden;
    recorder.AtPass(40, [&] { shown = Snapshot(); });
    recorder.AtPass(80, [&] { hidden = Snapshot(); });
    recorder.AtPass(200, [] { PushKeyByte(kKeyEnter); });
    const test::RunResult result = Run(ShowResults, 8'000);
    ASSERT_TRUE(result.timed_out) << "waits on the table screen";
    ASSERT_NE(state.IqCategory, 0) << "ENTER led on to the table";

    const Runs runs = FirstRuns(recorder, 4);
    EXPECT_EQ(runs, (Runs{{false, 11}, {true, 61}, {false, 19}, {true, 61}}));
    const int64_t cycle_us = CycleUs(recorder, runs, 1);
    EXPECT_GE(cycle_us, 500'000);
    EXPECT_LE(cycle_us, 2'000'000);

    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(hidden.empty());
    if (colour) {
      // Light green only in the four blank runs, and in each of them.
      int in_boxes = 0;
      for (const Box& b : kValueBoxes) {
        const int n = Count(b.x1, b.y1, b.x2, b.y2, 10, shown);
        EXPECT_GT(n, 0) << b.x1 << "," << b.y1;
        in_boxes += n;
      }
      EXPECT_EQ(Count(0, 0, 639, 349, 10, shown), in_boxes);
      EXPECT_EQ(Count(0, 0, 639, 349, 10, hidden), 0);
    } else {
      for (const Box& b : kValueBoxes) EXPECT_EQ(Count(b.x1, b.y1, b.x2, b.y2, 15, hidden), 0);
    }
    const int text_colour = colour ? 14 : 15;
    for (const int y : {95, 115, 135, 155, 175}) {
      EXPECT_GT(Count(130, y, 401, y + 7, text_colour, hidden), 0) << "line at " << y;
    }
    EXPECT_GT(Count(306, 175, 313, 182, text_colour, hidden), 0) << "the full stop";
    EXPECT_EQ(Count(170, 155, 185, 162, text_colour, hidden), 0) << "blanks of the age";
    // The panel: white faces, black front, dots around it.
    EXPECT_EQ(hidden[70 * 640 + 140], 15);
    EXPECT_EQ(hidden[150 * 640 + 510], 15);
    EXPECT_EQ(hidden[190 * 640 + 300], 0);
    EXPECT_EQ(hidden[0], colour ? 9 : 15);
    EXPECT_EQ(hidden[1], 0);
  }
}

struct CategoryCase {
  int iq;
  int category;
};

// Samples: the discard's poll, the first pass's poll, then one per pass:
// the numeral is hidden 59 passes and shown 61.
TEST_F(ResultsTest, CategoryTableBlinksTheNumeralOfTheCategory) {
  for (const CategoryCase c : {CategoryCase{150, 1}, CategoryCase{100, 6}, CategoryCase{20, 11}}) {
    SCOPED_TRACE(c.iq);
    Prepare(c.iq);
    PushEnters(2);
    const int label_y = 18 + 12 * c.category;
    test::PassRecorder recorder(host,
                                [&] { return CountColor(50, label_y, 89, label_y + 7, 14) > 0; });
    recorder.StartWhen([] { return !state.categoryLabel.empty(); });
    std::vector<uint8_t> shown;
    recorder.AtPass(90, [&] { shown = Snapshot(); });
    recorder.AtPass(300, [] { PushKeyByte(kKeyEnter); });
    const test::RunResult result = Run(ShowResults, 10'000);
    ASSERT_TRUE(result.timed_out) << "waits on the menu";
    EXPECT_EQ(state.menuChoice, 1);
    EXPECT_EQ(state.IqCategory, c.category);

    const Runs runs = FirstRuns(recorder, 4);
    EXPECT_EQ(runs, (Runs{{false, 61}, {true, 61}, {false, 59}, {true, 61}}));
    const int64_t cycle_us = CycleUs(recorder, runs, 1);
    EXPECT_GE(cycle_us, 500'000);
    EXPECT_LE(cycle_us, 2'000'000);

    ASSERT_FALSE(shown.empty());
    const int yellow = Count(50, label_y, 89, label_y + 7, 14, shown);
    EXPECT_GT(yellow, 0);
    EXPECT_EQ(Count(0, 0, 639, 349, 14, shown), yellow) << "only the person's numeral blinks";
    EXPECT_GT(Count(50, 17, 585, 24, 12, shown), 0) << "header";
    EXPECT_GT(Count(50, 90, 569, 97, 10, shown), 0) << "row VI";
    EXPECT_GT(Count(10, 336, 625, 343, 10, shown), 0) << "last description";
    // Grid lines of both panels, and none between two lines of a category.
    for (const auto& [x, y] : {std::pair{300, 28},
                               {300, 160},
                               {45, 100},
                               {600, 100},
                               {98, 100},
                               {170, 100},
                               {530, 100},
                               {300, 166},
                               {300, 214},
                               {300, 334},
                               {54, 250},
                               {630, 300} /* right face */}) {
      EXPECT_EQ(shown[static_cast<std::size_t>(y * 640 + x)], 15) << x << "," << y;
    }
    EXPECT_EQ(shown[202 * 640 + 300], 0);
  }
}

struct MenuCase {
  const char* name;
  std::vector<std::pair<std::size_t, uint8_t>> keys;  // pass, key byte
  int item;                                           // whose frame is probed
  Runs runs;
  int menuChoice;
};

// Samples: one per pass from the first pass's poll on; the frame is hidden
// for 30 passes and shown for 30. A move hides it at the new item in the
// same pass and 4 further ones, then shows it for 31.
TEST_F(ResultsTest, MenuFrameRhythmAndMoves) {
  const Runs kPlain = {{false, 31}, {true, 30}, {false, 30}, {true, 30}, {false, 30}};
  const Runs kMovedAt45 = {{false, 50}, {true, 31}, {false, 30}, {true, 30}, {false, 30}};
  const MenuCase kCases[] = {
      {"no key", {}, 1, kPlain, 1},
      {"up on item 1 changes nothing", {{45, kScanUp}}, 1, kPlain, 1},
      {"down", {{45, kScanDown}}, 2, kMovedAt45, 2},
      {"down on item 2 changes nothing", {{45, kScanDown}, {100, kScanDown}}, 2, kMovedAt45, 2},
      {"typed P moves down", {{45, 'P'}}, 2, kMovedAt45, 2},
      {"typed H moves up",
       {{45, 'P'}, {100, 'H'}},
       1,
       {{false, 31}, {true, 14}, {false, 60}, {true, 31}, {false, 30}},
       1},
      {"a leading 0 does nothing", {{45, 0}}, 1, kPlain, 1},
  };
  for (const MenuCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Prepare(100);
    PushEnters(4);
    const int frame_y = 123 + 20 * (c.item - 1);
    test::PassRecorder recorder(host, [&] { return GetPixel(187, frame_y) == 10; });
    recorder.StartWhen([] { return state.menuChoice == 1; });
    for (const auto& [pass, key] : c.keys) {
      recorder.AtPass(pass, [key = key] { PushKeyByte(key); });
    }
    recorder.AtPass(250, [] { PushKeyByte(kKeyEnter); });
    const test::RunResult result = Run(ShowResults, 20'000);
    ASSERT_TRUE(result.returned);
    EXPECT_EQ(state.menuChoice, c.menuChoice);
    EXPECT_EQ(FirstRuns(recorder, c.runs.size()), c.runs);
    if (c.keys.empty()) {
      const Runs runs = recorder.Runs();
      const int64_t cycle_us = CycleUs(recorder, runs, 1);
      EXPECT_GE(cycle_us, 500'000);
      EXPECT_LE(cycle_us, 2'000'000);
    }
  }
}

TEST_F(ResultsTest, MenuDrawsItsItemsInThePanel) {
  Prepare(100);
  PushEnters(4);
  test::PassRecorder recorder(host, [] { return false; });
  recorder.StartWhen([] { return state.menuChoice == 1; });
  std::vector<uint8_t> shown;
  recorder.AtPass(40, [&] { shown = Snapshot(); });
  recorder.AtPass(41, [] { PushKeyByte(kKeyEnter); });
  ASSERT_TRUE(Run(ShowResults).returned);
  ASSERT_FALSE(shown.empty());
  EXPECT_GT(Count(246, 125, 325, 132, 14, shown), 0) << "Znovu test";
  EXPECT_EQ(Count(190, 125, 245, 132, 14, shown), 0) << "its leading blanks";
  EXPECT_GT(Count(190, 145, 397, 152, 14, shown), 0) << "second item";
  EXPECT_EQ(Count(187, 123, 400, 123, 10, shown), 400 - 187 + 1) << "frame's top edge";
  EXPECT_EQ(Count(187, 135, 400, 135, 10, shown), 400 - 187 + 1) << "frame's bottom edge";
  EXPECT_EQ(Count(187, 143, 400, 143, 10, shown), 0) << "item 2 has no frame";
  EXPECT_EQ(shown[0], 9);
}

// Keys by the script: each reaches the next screen that polls.
TEST_F(ResultsTest, KeysOnTheThreeScreens) {
  const struct {
    const char* name;
    std::vector<uint8_t> keys;
    int menuChoice;
  } kCases[] = {
      {"ENTER on each", {kKeyEnter, kKeyEnter, kKeyEnter}, 1},
      {"down and ENTER ends", {kKeyEnter, kKeyEnter, 0, kScanDown, kKeyEnter}, 2},
      {"down twice stays on 2", {kKeyEnter, kKeyEnter, 'P', 'P', kKeyEnter}, 2},
      {"other keys do nothing", {'x', kKeyEnter, ' ', kKeyEnter, 'x', kKeyEnter}, 1},
      {"ESC and N on the summary", {kKeyEsc, 'N', kKeyEnter, kKeyEnter, kKeyEnter}, 1},
      {"ESC and n on the table", {kKeyEnter, kKeyEsc, 'n', kKeyEnter, kKeyEnter}, 1},
      {"ESC and N on the menu", {kKeyEnter, kKeyEnter, 'P', kKeyEsc, 'N', kKeyEnter}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Prepare(100);
    test::InputScript script(host);
    for (const uint8_t key : c.keys) script.Key(key);
    ASSERT_TRUE(Run(ShowResults, 60'000).returned);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(state.menuChoice, c.menuChoice);
  }
}

// A key other than ENTER leaves the summary up.
TEST_F(ResultsTest, OtherKeyKeepsTheSummary) {
  Prepare(100);
  bool still_on_summary = false;
  test::InputScript script(host);
  script.Key('x').Then(nullptr, [&] {
    still_on_summary = state.IqCategory == 0;
    PushKeyByte(kKeyEnter);
  });
  script.Keys({kKeyEnter, kKeyEnter});
  ASSERT_TRUE(Run(ShowResults).returned);
  EXPECT_TRUE(still_on_summary);
}

// The menu discards nothing: a second ENTER typed right after the one that
// closed the table is read by the menu's first pass and chooses item 1.
TEST_F(ResultsTest, QuickSecondEnterChoosesItemOne) {
  Prepare(100);
  test::InputScript script(host);
  script.Key(kKeyEnter).Then(nullptr, [] {
    PushKeyByte(kKeyEnter);
    PushKeyByte(kKeyEnter);
  });
  ASSERT_TRUE(Run(ShowResults).returned);
  EXPECT_EQ(state.menuChoice, 1);
}

TEST_F(ResultsTest, EscAEndsTheProgramOnEachScreen) {
  for (const int enters : {0, 1, 2}) {
    SCOPED_TRACE(enters);
    Prepare(100);
    test::InputScript script(host);
    for (int i = 0; i < enters; ++i) script.Key(kKeyEnter);
    script.Keys({kKeyEsc, 'a'});
    const test::RunResult result = Run(ShowResults);
    ASSERT_TRUE(result.ended.has_value());
    EXPECT_EQ(result.ended->code, 0);
    EXPECT_TRUE(InTextMode());
    EXPECT_EQ(state.IqCategory != 0, enters >= 1);
    EXPECT_EQ(state.menuChoice, enters == 2 ? 1 : 0);
  }
}

}  // namespace
}  // namespace iq
