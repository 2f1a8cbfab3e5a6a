// Keyboard buffer, mouse driver count, time of day, busy wait and the file
// channels' period semantics.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/costs.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;
using test::RunResult;

class InputTest : public MachineTest {};

// KeyPressed is still true between the 0 and the scan code: the two bytes need two reads, and the
// key is not used up until the second.
TEST_F(InputTest, ExtendedKeysArriveAsZeroThenScanCode) {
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
  // Tells the loop in KeyBufferHoldsFifteenStrokesAndDropsTheRest which call to make and how to
  // read `expect`. The read and pending steps ignore `value`; the tables put 0 there.
  enum Kind { kPush, kPushExtended, kRead, kPending } kind;
  uint8_t value;  // the byte or scan code pushed
  int expect;     // push: 1 taken, 0 dropped; read: the byte; pending: the count
};

// `count` pushes of ordinary keys 'a', 'b', ..., each expected to be taken
// while fewer than 15 strokes wait.
std::vector<KeyStep> Fill(int count, int already = 0, bool extended = false) {
  std::vector<KeyStep> steps;
  for (int i = 0; i < count; ++i) {
    // `already` counts strokes waiting, not bytes. Fill(20) expects pushes 0 to 14 taken and 15 to
    // 19 dropped; Fill(5, 15) expects none taken, since 15 + 0 is not below 15; Fill(1, 14)
    // expects its one push taken.
    const int taken = already + i < static_cast<int>(kKeyBufferStrokes) ? 1 : 0;
    // The letters start again at 'a' on each call and after 'z', whatever `already` says. With
    // `extended` set, the same values serve as scan codes.
    steps.push_back({extended ? KeyStep::kPushExtended : KeyStep::kPush,
                     static_cast<uint8_t>('a' + i % 26), taken});
  }
  return steps;
}

// Keeps the parts in the order given, which matters because each step's expectation depends on
// what the steps before it left in the buffer.
std::vector<KeyStep> Join(std::initializer_list<std::vector<KeyStep>> parts) {
  std::vector<KeyStep> steps;
  for (const std::vector<KeyStep>& part : parts)
    steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

TEST_F(InputTest, KeyBufferHoldsFifteenStrokesAndDropsTheRest) {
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
    // All cases run in one test on one machine, and some end with strokes still waiting; without
    // this they would take up places the next case counts on.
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
          // On an empty buffer ReadKey waits for a key, so a case must have pushed a byte for each
          // of its read steps.
          EXPECT_EQ(ReadKey(), step.expect) << "step " << i;
          break;
        case KeyStep::kPending:
          // Bytes are compared here, not strokes: fifteen extended keys give 30, and 29 once the
          // first 0 is read, although only fourteen strokes then count against the limit.
          EXPECT_EQ(PendingKeyBytes(), static_cast<std::size_t>(step.expect)) << "step " << i;
          break;
      }
    }
  }
}

TEST_F(InputTest, KeyBytesPairAZeroWithTheByteAfterIt) {
  // Four bytes but three strokes: 0 with the scan code, 'a', and the last 0, which has no byte
  // after it to pair with. That leaves 15 - 3 = 12 places, which the loop of 'z' fills exactly.
  const uint8_t bytes[] = {0, kScanUp, 'a', 0};  // an arrow, a letter, a lone 0
  PushKeyBytes(bytes);
  EXPECT_EQ(PendingKeyBytes(), 4u);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(PushKeyByte('z'));
  EXPECT_FALSE(PushKeyByte('z'));  // three strokes and twelve more: full
  for (const uint8_t expected : {uint8_t{0}, uint8_t{kScanUp}, uint8_t{'a'}, uint8_t{0}}) {
    EXPECT_EQ(ReadKey(), expected);
  }
}

TEST_F(InputTest, ReadKeyWaitsInVirtualTimeForAKey) {
  // The key is due at 250 ms, so ReadKey may not return before 250'000 us and must notice the key
  // within one more millisecond.
  KeyAt(250, kKeyEnter);
  const RunResult run = Run([] { EXPECT_EQ(ReadKey(), kKeyEnter); }, 1000);
  EXPECT_TRUE(run.returned);
  EXPECT_GE(run.virtual_us, 250'000);
  EXPECT_LT(run.virtual_us, 251'000);
}

TEST_F(InputTest, PollsChargeVirtualTime) {
  const int64_t before = VirtualNow_us();
  for (int i = 0; i < 10; ++i) KeyPressed();
  EXPECT_EQ(VirtualNow_us() - before, 10 * cost::kKeyPoll_us);
}

TEST_F(InputTest, MouseVisibilityCountsLikeTheDriver) {
  // Counting from -1 after a reset, the first show gives 0 and the second leaves it there; one
  // hide gives -1 and two more -3. Two shows then reach only -1, still hidden, and the third
  // reaches 0.
  EXPECT_FALSE(Pointer().Visible());  // hidden after reset
  MouseShow();
  EXPECT_TRUE(Pointer().Visible());
  MouseShow();  // a show while visible changes nothing
  MouseHide();
  EXPECT_FALSE(Pointer().Visible());
  MouseHide();
  MouseHide();
  MouseShow();
  MouseShow();
  EXPECT_FALSE(Pointer().Visible());  // hidden three times needs three shows
  MouseShow();
  EXPECT_TRUE(Pointer().Visible());
}

TEST_F(InputTest, MouseStartsAtTheCentreAndReportsButtons) {
  EXPECT_EQ(MouseX(), 320);
  EXPECT_EQ(MouseY(), 175);
  SetMousePosition(700, -5);  // clamped to the screen
  SetMouseButtons(3);
  EXPECT_EQ(MouseX(), 639);
  EXPECT_EQ(MouseY(), 0);
  EXPECT_EQ(MouseButtons(), 3);
}

TEST_F(InputTest, WithoutAMouseNoButtonsAreReported) {
  SetMouseButtons(1);
  // The button is set first, so the 0 read below comes from the missing mouse and not from a
  // button that was never pressed.
  SetMousePresent(false);
  EXPECT_EQ(MouseButtons(), 0);
}

TEST_F(InputTest, TimeOfDayFollowsVirtualTimeAndWrapsAtMidnight) {
  host.options().start = TimeOfDay{23, 59, 58, 0};
  uint16_t h = 0, m = 0, s = 0, cs = 0;
  GetTime(h, m, s, cs);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(s, 58);
  // 23:59:58 plus 3 s carries through seconds, minutes and hours to 00:00:01. The wait's length
  // follows from cost::kBusyDecrement_us, so a change of that cost moves the expected second.
  BusyWait(200'000);  // 3 s of virtual time
  GetTime(h, m, s, cs);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(s, 1);
}

TEST_F(InputTest, BusyWaitChargesEveryDecrement) {
  const int64_t before = VirtualNow_us();
  BusyWait(9999);
  EXPECT_EQ(VirtualNow_us() - before, 9999 * cost::kBusyDecrement_us);
}

class FileChannelTest : public MachineTest {};

TEST_F(FileChannelTest, DeliversEveryByteAndEndsWithTwentySix) {
  // The 26 stands in the middle on purpose: Eof is true before it, yet ReadByte passes it and goes
  // on to 227 and 255. A loop that reads until Eof would stop after the first byte.
  WriteFile("f.bin", std::vector<uint8_t>{0, 26, 227, 255});
  FileChannel& channel = QuestionChannel();
  channel.Open("f.bin");
  EXPECT_FALSE(channel.Eof());
  EXPECT_EQ(channel.ReadByte(), 0);
  EXPECT_TRUE(channel.Eof());  // before a byte 26
  EXPECT_EQ(channel.ReadByte(), 26);
  EXPECT_FALSE(channel.Eof());
  EXPECT_EQ(channel.ReadByte(), 227);
  EXPECT_EQ(channel.ReadByte(), 255);
  EXPECT_TRUE(channel.Eof());
  // ReadByte's result alone cannot tell the end from a stored 26, and Eof is true before both.
  EXPECT_EQ(channel.ReadByte(), 26);  // past the end: 26, no error
  EXPECT_EQ(channel.ReadByte(), 26);
  channel.Close();
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(FileChannelTest, EmptyFileIsAtItsEnd) {
  WriteFile("empty", std::string());
  // Eof holds straight after Open, before any read.
  PictureChannel().Open("empty");
  EXPECT_TRUE(PictureChannel().Eof());
}

TEST_F(FileChannelTest, FailuresEndTheProgramWithTheRuntimeErrorReport) {
  // Sets up two of the three failures: a directory where a file is wanted gives 5, and a path
  // leading through the ordinary file `plain` gives 3. The name 17.iqc is never created, which
  // gives 2.
  std::filesystem::create_directory(temp_dir / "dir.iqc");
  WriteFile("plain", std::string("x"));
  struct Case {
    const char* name;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"17.iqc", 2, "Runtime error 002 at open 17.iqc."},
      {"dir.iqc", 5, "Runtime error 005 at open dir.iqc."},
      {"plain/x", 3, "Runtime error 003 at open plain/x."},
  };
  for (const Case& c : cases) {
    // Run catches the program's end and hands it back in `ended`, so the loop can go on to the
    // next name.
    const RunResult run = Run([&] { QuestionChannel().Open(c.name); });
    ASSERT_TRUE(run.ended.has_value()) << c.name;
    EXPECT_EQ(run.ended->code, c.code) << c.name;
    EXPECT_EQ(run.ended->message, c.message);
    EXPECT_EQ(run.ended->stream, ProgramEnd::Stream::kStderr);
  }
}

TEST_F(FileChannelTest, ReadingAClosedChannelIsErrorFileNotOpen) {
  const RunResult run = Run([] { QuestionChannel().ReadByte(); });
  ASSERT_TRUE(run.ended.has_value());
  EXPECT_EQ(run.ended->code, 103);
}

}  // namespace
}  // namespace iq
