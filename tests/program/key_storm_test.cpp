// A storm of half a million keys in the middle of a session (a key held down
// on a repeating keyboard, a stuck key, a program typing): the keyboard
// buffer never holds more than its fifteen strokes, and once the storm is
// over the program answers at most those fifteen by itself, so that ESC and
// A end it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fixtures/run/run_files.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

constexpr int kStormKeys = 500'000;
constexpr int kKeysPerHandOver = 100;
constexpr int16_t kStormQuestion = 3;  // the storm starts in this question

class KeyStormTest : public test::MachineTest {};

TEST_F(KeyStormTest, KeysBeyondTheBufferAreDroppedAndEscStillEndsTheProgram) {
  test::WriteRunFiles();
  test::CorrectAnswers correct{};
  correct.fill(2);
  test::WriteQuestionFiles(correct);

  int pushed = 0;
  std::size_t most_pending = 0;
  int16_t question_after_storm = 0;
  int64_t storm_end_us = 0;
  int after_keys = 0;  // ESC, then A, once the buffer is empty after the storm
  host.SetWatcher([&](int64_t now_us, bool waiting) {
    most_pending = std::max(most_pending, PendingKeyBytes());
    if (state.questionNumber < kStormQuestion) {
      if (waiting && PendingKeyBytes() == 0) PushKeyByte(kKeyEnter);
      return;
    }
    if (pushed < kStormKeys) {
      for (int i = 0; i < kKeysPerHandOver; ++i, ++pushed) PushKeyByte(kKeyEnter);
      if (pushed == kStormKeys) {
        question_after_storm = state.questionNumber;
        storm_end_us = now_us;
      }
      return;
    }
    if (waiting && PendingKeyBytes() == 0 && after_keys < 2) {
      PushKeyByte(after_keys++ == 0 ? kKeyEsc : 'A');
    }
  });
  int code = -1;
  const test::RunResult run = Run([&] { code = RunProgram(host); }, 600'000);

  ASSERT_TRUE(run.returned) << "the program did not end";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(pushed, kStormKeys);
  EXPECT_EQ(most_pending, kKeyBufferStrokes);
  EXPECT_EQ(after_keys, 2);
  // The fifteen strokes left in the buffer answer at most fifteen more
  // questions, about a second and a half each.
  EXPECT_LE(state.questionNumber - question_after_storm, static_cast<int>(kKeyBufferStrokes));
  EXPECT_LT(run.virtual_us - storm_end_us, 40'000'000);
}

}  // namespace
}  // namespace iq
