// Long runs in one process on the virtual clock: a hundred runs of the test
// one after the other (the final menu's first item each time) with the heap
// in use measured at the start of each run, and a thousand quit dialogs
// opened and declined. Neither may leave anything behind: no heap growth,
// no drift of the pointer's visibility count, no pixel changed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/run/input_script.h"
#include "fixtures/run/run_files.h"
#include "longrun/heap_in_use.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq::test {
namespace {

constexpr int kRuns = 100;
constexpr int kDialogs = 1000;
// Heap growth allowed while the machine's containers settle (a few runs),
// and over the last fifty runs or the thousand dialogs: less than one
// leaked block for every ten runs, far less than one per dialog.
constexpr std::size_t kSettling_bytes = 8192;
constexpr std::size_t kLeakSlack_bytes = 512;
constexpr int64_t kLimit_ms = 6LL * 3600 * 1000;

// Right answers: cell 1 for every third question, so that a run that
// confirms cell 1 throughout scores 20.
CorrectAnswers EveryThirdIsCellOne() {
  CorrectAnswers correct{};
  for (int q = 1; q <= kQuestionCount; ++q) correct[q - 1] = q % 3 == 0 ? 1 : 2;
  return correct;
}
constexpr int kScoreConfirmingCellOne = 20;

class LongRunTest : public MachineTest {
 protected:
  // One whole run up to the menu: title, age, sixty answers (cell 1), the
  // summary and the category table.
  void RunUpToTheMenu(InputScript& script) {
    script.Key(kKeyEnter).Key(kKeyEnter);
    for (int q = 1; q <= kQuestionCount; ++q) script.Key(kKeyEnter);
    script.Key(kKeyEnter).Key(kKeyEnter);
  }

  // The program's exit code, or -1 when it did not end by itself.
  int RunWholeProgram() {
    int code = -1;
    const RunResult result = Run([&] { code = RunProgram(host); }, kLimit_ms);
    EXPECT_TRUE(result.returned) << "timed out: " << result.timed_out;
    return code;
  }
};

TEST_F(LongRunTest, AHundredRunsLeaveTheHeapAsItWas) {
  WriteRunFiles();
  WriteQuestionFiles(EveryThirdIsCellOne());
  std::vector<std::size_t> heap_at_start;  // of each run
  std::vector<int> scores;                 // of each run, read at its menu
  // Reserved now, so that the measurement itself takes nothing during the runs.
  heap_at_start.reserve(kRuns);
  scores.reserve(kRuns);
  InputScript script(host);
  for (int run = 1; run <= kRuns; ++run) {
    script.Then([] { return state.questionNumber == 1; },
                [&] { heap_at_start.push_back(HeapInUse()); });
    RunUpToTheMenu(script);
    script.Then(nullptr, [&] {
      scores.push_back(state.score);
      if (static_cast<int>(scores.size()) == kRuns) {
        PushExtendedKey(kScanDown);  // the last run ends with item 2
      } else {
        PushKeyByte(kKeyEnter);
      }
    });
  }
  script.Key(kKeyEnter);

  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_TRUE(script.Done()) << script.StepsDone();
  ASSERT_EQ(heap_at_start.size(), static_cast<std::size_t>(kRuns));
  EXPECT_EQ(scores, std::vector<int>(kRuns, kScoreConfirmingCellOne));
  // The first run makes what the program keeps for good (its texts, the
  // fonts); the containers behind the machine (the keyboard buffer, say)
  // settle their capacity over the next runs. From the middle on, a leak of
  // even one small block per run would show.
  const std::size_t first = heap_at_start[0], second = heap_at_start[1];
  const std::size_t middle = heap_at_start[kRuns / 2 - 1], last = heap_at_start.back();
  std::printf(
      "heap in use at the start of run 1: %zu bytes, run 2: %zu, run %d: %zu, run %d: %zu\n", first,
      second, kRuns / 2, middle, kRuns, last);
  RecordProperty("heap_run_1_bytes", std::to_string(first));
  RecordProperty("heap_run_2_bytes", std::to_string(second));
  RecordProperty("heap_run_50_bytes", std::to_string(middle));
  RecordProperty("heap_run_100_bytes", std::to_string(last));
  EXPECT_LE(last, second + kSettling_bytes);
  EXPECT_LE(last, middle + kLeakSlack_bytes);
}

TEST_F(LongRunTest, AThousandDeclinedQuitDialogsLeaveNoTrace) {
  // No title picture: the title goes straight to its wait, whose screen
  // stands still, so every declined dialog must leave it as it was.
  WriteRunFiles(/*title_rows=*/0);
  WriteQuestionFiles(EveryThirdIsCellOne());
  std::vector<uint8_t> screen;
  std::size_t heap_after_first = 0;
  int pointer_count = 0;
  int dialogs = 0, restored = 0, seen_open = 0;
  InputScript script(host);
  script.Then(nullptr, [&] {
    screen = Snapshot();
    pointer_count = Pointer().visibility;
    PushKeyByte(kKeyEsc);
  });
  for (int i = 1; i <= kDialogs; ++i) {
    script.Then(nullptr, [&, i] {
      // The dialog is up: its outer frame in light red.
      seen_open += Pixel(221, 161) == 12;
      PushKeyByte(i % 2 ? 'N' : 'n');
    });
    script.Then(nullptr, [&] {
      ++dialogs;
      restored += Snapshot() == screen;
      // The first dialog makes what the dialog keeps for good (its texts).
      if (dialogs == 1) heap_after_first = HeapInUse();
      if (dialogs < kDialogs) PushKeyByte(kKeyEsc);
    });
  }
  script.Then(nullptr, [&] {
    const std::size_t heap_now = HeapInUse();
    std::printf("heap in use after dialog 1: %zu bytes, after dialog %d: %zu\n", heap_after_first,
                kDialogs, heap_now);
    EXPECT_LE(heap_now, heap_after_first + kLeakSlack_bytes);
    EXPECT_EQ(Pointer().visibility, pointer_count);
    PushKeyByte(kKeyEsc);
  });
  script.Key('A');

  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_TRUE(script.Done()) << script.StepsDone();
  EXPECT_EQ(seen_open, kDialogs);
  EXPECT_EQ(dialogs, kDialogs);
  EXPECT_EQ(restored, kDialogs);
  EXPECT_TRUE(InTextMode());
}

// The whole scripted session that the sanitizer build also runs with leak
// checking: sixty questions and the results, the menu's first item, a
// second run with a hundred declined dialogs spread over every kind of
// waiting loop, and the menu's second item.
TEST_F(LongRunTest, TwoRunsWithAHundredDeclinedDialogs) {
  WriteRunFiles(/*title_rows=*/0);
  WriteQuestionFiles(EveryThirdIsCellOne());
  int dialogs_seen = 0;
  std::vector<int> scores;
  InputScript script(host);
  const auto decline = [&](int times) {
    for (int i = 0; i < times; ++i) {
      script.Key(kKeyEsc);
      script.Then(nullptr, [&] {
        dialogs_seen += Pixel(221, 161) == 12;
        PushKeyByte('N');
      });
    }
  };
  const auto menu = [&](bool again) {
    script.Then(nullptr, [&, again] {
      scores.push_back(state.score);
      again ? PushKeyByte(kKeyEnter) : PushExtendedKey(kScanDown);
    });
  };
  // First run: straight through, test again.
  RunUpToTheMenu(script);
  menu(true);
  // Second run: 10 dialogs on the title, 10 on the age entry, one on each
  // question, 10 on the summary, 5 on the table, 5 on the menu.
  decline(10);
  script.Key(kKeyEnter);
  decline(10);
  script.Key(kKeyEnter);
  for (int q = 1; q <= kQuestionCount; ++q) {
    decline(1);
    script.Key(kKeyEnter);
  }
  decline(10);
  script.Key(kKeyEnter);
  decline(5);
  script.Key(kKeyEnter);
  decline(5);
  menu(false);
  script.Key(kKeyEnter);

  EXPECT_EQ(RunWholeProgram(), 0);
  EXPECT_TRUE(script.Done()) << script.StepsDone();
  EXPECT_EQ(dialogs_seen, 100);
  EXPECT_EQ(scores, (std::vector<int>{kScoreConfirmingCellOne, kScoreConfirmingCellOne}));
  EXPECT_TRUE(InTextMode());
  EXPECT_EQ(host.text_mode_entries(), 1);
}

}  // namespace
}  // namespace iq::test
