// The keyboard: extended keys, the fifteen-stroke buffer, reads that wait
// in virtual time and the time polls charge.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/costs.h"
#include "platform/machine.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;
using test::RunResult;

class ConsoleTest : public MachineTest {};

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
  PushKeyByte('a');
  PushExtendedKey(kScanUp);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), kScanUp);
  EXPECT_FALSE(KeyPressed());
}

// The keyboard buffer, step by step: pushes with whether the stroke was
// taken, reads with the byte they give, and the bytes still to read.
struct KeyStep {
  enum Kind { kPush, kPushExtended, kRead, kPending } kind;
  uint8_t value;  // the byte or scan code pushed
  int expect;     // push: 1 taken, 0 dropped; read: the byte; pending: the count
};

// `count` pushes of ordinary keys 'a', 'b', ..., each expected to be taken
// while fewer than 15 strokes wait.
std::vector<KeyStep> Fill(int count, int already = 0, bool extended = false) {
  std::vector<KeyStep> steps;
  for (int i = 0; i < count; ++i) {
    const int taken = already + i < static_cast<int>(kKeyBufferStrokes) ? 1 : 0;
    steps.push_back({extended ? KeyStep::kPushExtended : KeyStep::kPush,
                     static_cast<uint8_t>('a' + i % 26), taken});
  }
  return steps;
}

std::vector<KeyStep> Join(std::initializer_list<std::vector<KeyStep>> parts) {
  std::vector<KeyStep> steps;
  for (const std::vector<KeyStep>& part : parts)
    steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

TEST_F(ConsoleTest, KeyBufferHoldsFifteenStrokesAndDropsTheRest) {
  using K = KeyStep;
  const struct {
    const char* what;
    std::vector<KeyStep> steps;
  } kCases[] = {
      {"fifteen keys fit, the sixteenth and more are dropped", Join({Fill(15),
                                                                     {{K::kPending, 0, 15}},
                                                                     Fill(5, 15),
                                                                     {{K::kPending, 0, 15}},
                                                                     {{K::kRead, 0, 'a'}},
                                                                     Fill(1, 14),
                                                                     {{K::kPush, '!', 0}}})},
      {"an extended key is one stroke of two bytes",
       Join({Fill(15, 0, true), {{K::kPending, 0, 30}, {K::kPush, '!', 0}}})},
      {"the dropped keys are the last ones: the first fifteen are read in order",
       Join({Fill(20), {{K::kRead, 0, 'a'}, {K::kRead, 0, 'b'}}, {{K::kPending, 0, 13}}})},
      {"reading an extended key's 0 frees its place; its scan code is kept",
       Join({Fill(15, 0, true),
             {{K::kRead, 0, 0},
              {K::kPending, 0, 29},
              {K::kPush, '!', 1},
              {K::kPush, '?', 0},
              {K::kRead, 0, 'a'},
              {K::kRead, 0, 0},
              {K::kRead, 0, 'b'}}})},
      {"an empty buffer takes a key again",
       {{K::kPush, 'x', 1}, {K::kRead, 0, 'x'}, {K::kPending, 0, 0}, {K::kPush, 'y', 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ClearKeyBuffer();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const KeyStep& step = c.steps[i];
      switch (step.kind) {
        case KeyStep::kPush:
          EXPECT_EQ(PushKeyByte(step.value), step.expect == 1) << "step " << i;
          break;
        case KeyStep::kPushExtended:
          EXPECT_EQ(PushExtendedKey(step.value), step.expect == 1) << "step " << i;
          break;
        case KeyStep::kRead:
          EXPECT_EQ(ReadKey(), step.expect) << "step " << i;
          break;
        case KeyStep::kPending:
          EXPECT_EQ(PendingKeyBytes(), static_cast<std::size_t>(step.expect)) << "step " << i;
          break;
      }
    }
  }
}

TEST_F(ConsoleTest, KeyBytesPairAZeroWithTheByteAfterIt) {
  const uint8_t bytes[] = {0, kScanUp, 'a', 0};  // an arrow, a letter, a lone 0
  PushKeyBytes(bytes);
  EXPECT_EQ(PendingKeyBytes(), 4u);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(PushKeyByte('z'));
  EXPECT_FALSE(PushKeyByte('z'));  // three strokes and twelve more: full
  for (const uint8_t expected : {uint8_t{0}, uint8_t{kScanUp}, uint8_t{'a'}, uint8_t{0}}) {
    EXPECT_EQ(ReadKey(), expected);
  }
}

TEST_F(ConsoleTest, ReadKeyWaitsInVirtualTimeForAKey) {
  KeyAt(250, kKeyEnter);
  const RunResult run = Run([] { EXPECT_EQ(ReadKey(), kKeyEnter); }, 1000);
  EXPECT_TRUE(run.returned);
  EXPECT_GE(run.virtual_us, 250'000);
  EXPECT_LT(run.virtual_us, 251'000);
}

TEST_F(ConsoleTest, PollsChargeVirtualTime) {
  const int64_t before = VirtualNow_us();
  for (int i = 0; i < 10; ++i) KeyPressed();
  EXPECT_EQ(VirtualNow_us() - before, 10 * cost::kKeyPoll_us);
}

}  // namespace
}  // namespace iq
