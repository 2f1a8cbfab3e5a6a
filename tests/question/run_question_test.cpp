// Whole question files through RunQuestion: where the command stream ends
// (a 255 as opcode or as last operand, the physical end of a file without
// its 255) and that a byte 26 inside the file is an ignored opcode like any
// other, not the end of the file.
#include "question/run_question.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "question_fixture.h"

namespace iq {
namespace {

using test::Bytes;

class RunQuestionTest : public test::QuestionTest {
 protected:
  // Runs the file as question 9 and confirms cell 1 with ENTER at 3 s.
  test::RunResult RunFile(const Bytes& file) {
    WriteQuestion("9", file);
    state.quitSaveSize = ImageSize(220, 160, 420, 200);
    KeyAt(3000, kKeyEnter);
    return Run(RunQuestion, 10'000);
  }

  // What the screen shows in the picture area and the screen frame.
  bool FrameDrawn() const { return Pixel(1, 1) == 15 && Pixel(639, 347) == 15; }
  bool MarkedFrameOne() const { return Pixel(17, 15) == 15 && Pixel(15, 15) == 15; }
  // Design 3's first vertical band at x 22 to 24.
  bool VerticalBands() const { return Pixel(23, 100) == 15; }
};

TEST_F(RunQuestionTest, WhereTheCommandStreamEnds) {
  struct Case {
    const char* name;
    Bytes file;
    int last_code;  // after the commands; -1: our choice, not checked
    bool frame, marked_one, bands;
  };
  const Case cases[] = {
      {"a 255 opcode", {1, 6, 7, 2, 1, 255, 7, 1, 3}, 255, true, true, false},
      {"a 255 as the layout's byte", {1, 6, 7, 2, 255, 7, 1, 3}, 255, true, false, false},
      {"a 255 as the background number", {1, 6, 7, 1, 255, 7, 2, 1}, 255, true, false, false},
      {"a 255 as last operand", {1, 6, 7, 2, 1, 5, 255, 7, 1, 3}, 255, true, true, false},
      {"a 255 as an operand before the last",
       {1, 6, 7, 2, 1, 3, 255, 1, 1, 1, 255},
       255,
       true,
       true,
       false},
      {"a 255 answerCount: no commands", {1, 255, 7, 2, 1}, 255, false, false, false},
      {"physical end after a command", {1, 6, 7, 1, 3}, -1, true, false, true},
      {"physical end after the header", {1, 6}, -1, false, false, false},
      {"physical end inside a command", {1, 6, 7, 2, 1, 3, 10}, -1, true, true, false},
      {"an empty file", {}, -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScreen();
    const test::RunResult r = RunFile(c.file);
    ASSERT_TRUE(r.returned);
    if (c.last_code >= 0) {
      EXPECT_EQ(state.lastCode, c.last_code);
    }
    EXPECT_EQ(FrameDrawn(), c.frame);
    EXPECT_EQ(MarkedFrameOne(), c.marked_one);
    EXPECT_EQ(VerticalBands(), c.bands);
    EXPECT_EQ(state.AnswerCursor.column, 1);
  }
}

// A byte 26 stands in the file like any other value; at an opcode's place
// it is skipped like 0 and 9..254.
TEST_F(RunQuestionTest, AByte26InsideTheFileIsAnIgnoredOpcodeNotTheEnd) {
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"one 26 before the layout", {1, 6, 26, 7, 2, 1, 255}},
      {"three 26 before the layout", {1, 6, 26, 26, 26, 7, 2, 1, 255}},
      {"26 among other ignored bytes", {1, 6, 0, 26, 9, 26, 254, 7, 2, 1, 255}},
      {"26 as the answer count, then commands", {1, 26, 7, 2, 1, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScreen();
    const test::RunResult r = RunFile(c.file);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(state.lastCode, 255);
    EXPECT_TRUE(FrameDrawn());
    EXPECT_TRUE(MarkedFrameOne());
  }
}

TEST_F(RunQuestionTest, HeaderBytesPassThroughTheReaderToo) {
  struct Case {
    Bytes file;
    int16_t correct, count;
  };
  const Case cases[] = {
      {{227, 6, 255}, 27, 6},
      {{1, 227, 255}, 1, 27},
      {{8, 8, 255}, 8, 8},
      {{0, 6, 255}, 0, 6},
  };
  for (const Case& c : cases) {
    ResetScreen();
    state.score = 0;
    ASSERT_TRUE(RunFile(c.file).returned);
    EXPECT_EQ(state.correctAnswer, c.correct);
    EXPECT_EQ(state.answerCount, c.count);
    EXPECT_EQ(state.score, c.correct == 1 ? 1 : 0);  // cell 1 confirmed
  }
}

// A file without its 255 hands over to the answer selection at once: the
// reads past the end take no noticeable time.
TEST_F(RunQuestionTest, AFileWithoutItsEndHandsOverPromptly) {
  WriteQuestion("9", Bytes{1, 6, 5, 9});
  int64_t selection_started_us = -1;
  host.SetWatcher([&](int64_t now, bool) {
    if (selection_started_us < 0 && Pointer().visibility == 0) selection_started_us = now;
  });
  const int64_t t0 = VirtualNow_us();
  KeyAt(3000, kKeyEnter);
  ASSERT_TRUE(Run(RunQuestion, 10'000).returned);
  host.SetWatcher(nullptr);
  ASSERT_GE(selection_started_us, 0);
  EXPECT_LT(selection_started_us - t0, 200'000);
}

}  // namespace
}  // namespace iq
